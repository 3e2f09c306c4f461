/*
 * Answers the two sound card ports by splitting the registers: the timer registers are worked out
 * here from the virtual clock, the others go to the sound core. Nothing runs in the background;
 * SettleTimers and FmCatchUp bring flags and sound up to a given time when they are called. A
 * register write therefore catches up first and changes state afterwards. framesRendered ties the
 * sound stream to the clock.
 */
#include "platform/machine/fm_chip.h"

#include <adplug/nemuopl.h>

#include <algorithm>

#include "platform/api/fm_registers.h"
#include "platform/api/ports.h"
#include "platform/machine/machine.h"
#include "platform/machine/observer.h"

namespace {

constexpr uint64_t kNsPerSecond = 1'000'000'000;
constexpr uint64_t kTimerUnitNs[2] = {80'000, 320'000};
constexpr uint8_t kMaskBits[2] = {kFmMaskTimer1, kFmMaskTimer2};
constexpr uint8_t kStartBits[2] = {kFmStartTimer1, kFmStartTimer2};
constexpr uint8_t kStatusFlags[2] = {kFmStatusTimer1, kFmStatusTimer2};
constexpr size_t kRenderChunk = 512;

// Ranges from one unit at value 255 to 256 units at value 0 (20.48 ms for timer 1), so
// SettleTimers never divides by zero.
uint64_t TimerPeriod(const FmTimer& timer, int which) { return (256u - timer.value) * kTimerUnitNs[which]; }

// Brings the timers' flags up to now: a running timer that overflowed since
// the last look sets its flag unless masked, and moves on to its next period.
void SettleTimers(FmChip& fm, uint64_t now) {
  for (int i = 0; i < 2; ++i) {
    FmTimer& timer = fm.timers[i];
    if (!timer.running || timer.nextOverflow > now) continue;
    if (!(fm.timerControl & kMaskBits[i])) timer.overflowed = true;
    uint64_t period = TimerPeriod(timer, i);
    // Skips all periods that have passed in one step and lands after now. With a period of 80 us,
    // an overflow due at 100 us and now at 270 us, 170 / 80 + 1 = 3 periods lead to 340 us.
    timer.nextOverflow += ((now - timer.nextOverflow) / period + 1) * period;
  }
}

uint8_t read_p388(Machine& m) {
  FmChip& fm = m.fm;
  SettleTimers(fm, m.clock.now);
  uint8_t status = 0;
  for (int i = 0; i < 2; ++i)
    if (fm.timers[i].overflowed) status |= kFmStatusIrq | kStatusFlags[i];
  return status;
}

void WriteTimerControl(FmChip& fm, uint8_t value, uint64_t now) {
  // Overflows up to now must be judged by the old mask, and a flag reset must clear them as well,
  // so this comes before either.
  SettleTimers(fm, now);
  if (value & kFmResetFlags) {
    for (FmTimer& timer : fm.timers) timer.overflowed = false;
    return;
  }
  fm.timerControl = value;
  for (int i = 0; i < 2; ++i) {
    FmTimer& timer = fm.timers[i];
    bool start = value & kStartBits[i];
    // A new count begins only when the start bit goes from 0 to 1; writing 1 again leaves the
    // period under way alone.
    if (start && !timer.running) timer.nextOverflow = now + TimerPeriod(timer, i);
    timer.running = start;
  }
}

void write_p388(Machine& m, uint8_t value) { m.fm.index = value; }

void write_p389(Machine& m, uint8_t value) {
  FmChip& fm = m.fm;
  uint8_t reg = fm.index;
  uint64_t now = m.clock.now;
  MachineTrace(m, TraceKind::FmWrite, 2, reg, value);
  FmCatchUp(fm, now, m.observer);
  switch (reg) {
    // Overflows before the write ran on the old value, so they are counted first.
    case kFmTimer1Count: SettleTimers(fm, now); fm.timers[0].value = value; break;
    case kFmTimer2Count: SettleTimers(fm, now); fm.timers[1].value = value; break;
    case kFmTimerControl: WriteTimerControl(fm, value, now); break;
    default: fm.core->write(reg, value); break;
  }
}

}  // namespace

// Defined here because delete needs the complete CNemuopl, which the header only declares.
void FmSoundCoreDeleter::operator()(CNemuopl* core) const { delete core; }

void ResetFmChip(FmChip& fm, bool present) {
  fm = FmChip{};
  fm.present = present;
  if (!present) return;
  fm.core.reset(new CNemuopl(kFmSampleRate));
  fm.core->init();
}

void MapFmPorts(PortMap& ports) {
  ports[kFmIndexPort] = {read_p388, write_p388};
  ports[kFmDataPort] = {ReadNothing, write_p389};
}

void FmCatchUp(FmChip& fm, uint64_t now, MachineObserver* observer) {
  // Counting from power-on keeps rounding from piling up: 1 ms gives 49 frames, 1 s exactly 49716.
  // The product needs 128 bits, as 64 would overflow after about four days.
  uint64_t due = static_cast<uint64_t>(static_cast<unsigned __int128>(now) * kFmSampleRate / kNsPerSecond);
  if (!observer || !observer->WantsFmSamples()) {
    // Time that nobody hears counts as rendered, so an observer attached later gets no backlog.
    fm.framesRendered = std::max(fm.framesRendered, due);
    return;
  }
  int16_t frames[kRenderChunk * 2];
  while (fm.framesRendered < due) {
    size_t count = static_cast<size_t>(std::min<uint64_t>(due - fm.framesRendered, kRenderChunk));
    if (fm.present) {
      fm.core->update(frames, static_cast<int>(count));
      for (size_t i = 0; i < count; ++i) {
        // The sum is formed in int, so two loud samples cannot overflow before the halving.
        int16_t mono = static_cast<int16_t>((frames[2 * i] + frames[2 * i + 1]) / 2);
        frames[2 * i] = frames[2 * i + 1] = mono;
      }
    } else {
      std::fill(frames, frames + 2 * count, int16_t{0});
    }
    fm.framesRendered += count;
    observer->FmSamples(frames, count);
  }
}
