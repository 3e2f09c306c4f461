/*
 * Runs a module on the emulated machine while an observer collects the FM samples, then returns
 * them with the time of the first row and the row length, both taken from the timer. The helpers
 * after it cut a stretch out of a rendering or subtract one rendering from another.
 */
#include "tools/listen/song_render.h"

#include <algorithm>

#include "platform/api/hsc_player.h"
#include "platform/machine/clock.h"
#include "platform/machine/machine.h"

namespace {

constexpr int kTicksPerRow = 2;

class SoundKeeper : public MachineObserver {
 public:
  void RetraceBegins(uint32_t) override {}
  bool WantsFmSamples() const override { return true; }
  void FmSamples(const int16_t* frames, size_t count) override {
    // Frames are left and right interleaved, and the left one is kept.
    for (size_t i = 0; i < count; ++i) samples.push_back(frames[2 * i] / 32768.0f);
  }
  std::vector<float> samples;
};

// Empties every event of the other channels: their notes, key-offs,
// effects and instrument changes.
std::vector<uint8_t> Solo(std::vector<uint8_t> module, int channel) {
  // An event is two bytes and the channels take turns within a row, so the event's index modulo
  // kHscChannels is its channel. `module` is a copy, so the caller's song stays whole.
  for (size_t at = kHscPatterns; at + 1 < module.size(); at += 2)
    if (int((at - kHscPatterns) / 2 % kHscChannels) != channel) module[at] = module[at + 1] = 0;
  return module;
}

double Seconds(uint64_t ns) { return double(ns) / 1e9; }

}  // namespace

Rendering RenderSong(const std::vector<uint8_t>& module, double seconds, int solo) {
  std::vector<uint8_t> buffer = solo >= 0 ? Solo(module, solo) : module;
  buffer.resize(std::max<size_t>(buffer.size(), kHscBufferBytes), 0);
  SoundKeeper keeper;
  SetMachineObserver(&keeper);
  ResetMachine(MachineConfig{});
  const uint32_t ticksBeforeStart = TheMachine().clock.ticksDue;
  HscPlayer(kHscStart, buffer.data(), 0, 0);
  // Waits only for what is left of `seconds` since power-on. `seconds` must exceed the time
  // already spent, because the subtraction is unsigned.
  MachineBusyWait(uint64_t(seconds * 1e9) - TheMachine().clock.now);
  HscPlayer(kHscStop, nullptr, 0, 0);
  // The keeper is a local, so the machine must let go of it before this function returns.
  SetMachineObserver(nullptr);
  const uint32_t firstTick = ticksBeforeStart + 1;
  const double first = Seconds(TimerTickTime(firstTick));
  const double row = Seconds(TimerTickTime(firstTick + kTicksPerRow)) - first;
  keeper.samples.resize(std::min(keeper.samples.size(), size_t(seconds * kSampleRate)));
  return {std::move(keeper.samples), first, row};
}

Stretch Between(const Rendering& r, double from, double to) {
  // Both ends are cut to the samples there are, so a range that is reversed or past the end comes
  // out empty. The stretch points into `r`, which must outlive it.
  const size_t a = std::min(r.samples.size(), size_t(std::max(0.0, from) * kSampleRate));
  const size_t b = std::min(r.samples.size(), size_t(std::max(0.0, to) * kSampleRate));
  return {r.samples.data() + a, b > a ? b - a : 0};
}

Rendering Without(const Rendering& mix, const Rendering& solo) {
  Rendering rest = mix;
  for (size_t i = 0; i < rest.samples.size() && i < solo.samples.size(); ++i) rest.samples[i] -= solo.samples[i];
  return rest;
}
