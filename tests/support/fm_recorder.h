// The observer of the FM tests: besides the trace, records each FM write with
// the timer tick it fell in, and the sound stream.
#pragma once
#include <stdint.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine/clock.h"
#include "platform/machine/machine.h"
#include "tests/support/machine_fixture.h"

struct FmWriteEvent {
  uint32_t tick;     // the machine's count of due ticks at the write
  bool inHandler;
  uint8_t reg;
  uint8_t value;
  uint64_t timeNs;
};

class FmRecorder : public ScriptedObserver {
 public:
  void Trace(const TraceEvent& event) override {
    ScriptedObserver::Trace(event);
    const Machine& m = TheMachine();
    if (event.kind == TraceKind::FmWrite)
      writes.push_back({m.clock.ticksDue, m.inTickHandler, static_cast<uint8_t>(event.fields[0]),
                        static_cast<uint8_t>(event.fields[1]), m.clock.now});
  }
  void FmSamples(const int16_t* frames, size_t count) override { samples.insert(samples.end(), frames, frames + 2 * count); }
  bool WantsFmSamples() const override { return true; }

  // The writes made by the tick handler on tick number `tick`.
  std::vector<std::pair<uint8_t, uint8_t>> WritesInTick(uint32_t tick) const {
    std::vector<std::pair<uint8_t, uint8_t>> result;
    for (const FmWriteEvent& w : writes)
      if (w.inHandler && w.tick == tick) result.emplace_back(w.reg, w.value);
    return result;
  }
  // The ticks on which the handler wrote `reg` with a value that has all of `bits`.
  std::vector<uint32_t> TicksWriting(uint8_t reg, uint8_t bits = 0) const {
    std::vector<uint32_t> result;
    for (const FmWriteEvent& w : writes)
      if (w.inHandler && w.reg == reg && (w.value & bits) == bits) result.push_back(w.tick);
    return result;
  }

  // The interrupt vectors written: number, and whether it was put back.
  std::vector<std::pair<uint32_t, bool>> VectorWrites() const {
    std::vector<std::pair<uint32_t, bool>> result;
    for (const TraceEvent& event : events)
      if (event.kind == TraceKind::Vector) result.emplace_back(event.fields[0], event.fields[1] != 0);
    return result;
  }

  std::vector<FmWriteEvent> writes;
  std::vector<int16_t> samples;  // interleaved stereo
};

// Runs the machine on until timer tick number now + count has been delivered.
inline void RunTicks(uint32_t count) {
  Machine& m = TheMachine();
  MachineBusyWait(TimerTickTime(m.clock.ticksDue + count) - m.clock.now);
}
