#include "platform/machine/clock.h"

namespace {

constexpr uint64_t kNsPerSecond = 1'000'000'000;
constexpr uint64_t kPitHz = 1'193'182;
constexpr uint64_t kTickDivisor = 65536;

// Time of a point `line` lines into frame `frame`; exact to the nanosecond,
// computed from the frame rate so that no rounding accumulates over a run.
uint64_t FrameLineTime(const VirtualClock& clock, uint64_t frame, uint64_t line) {
  unsigned __int128 lines = static_cast<unsigned __int128>(frame) * kLinesPerFrame + line;
  return static_cast<uint64_t>(lines * kNsPerSecond * 1000 /
                               (static_cast<unsigned __int128>(clock.frameRateMilliHz) * kLinesPerFrame));
}

// The frame that contains `time`, consistent with FrameLineTime's rounding.
uint64_t FrameOf(const VirtualClock& clock, uint64_t time) {
  unsigned __int128 scaled = static_cast<unsigned __int128>(time) * clock.frameRateMilliHz;
  uint64_t frame = static_cast<uint64_t>(scaled / (kNsPerSecond * 1000));
  if (time >= FrameLineTime(clock, frame + 1, 0)) return frame + 1;
  if (frame > 0 && time < FrameLineTime(clock, frame, 0)) return frame - 1;
  return frame;
}

}  // namespace

uint64_t RetraceStartTime(const VirtualClock& clock, uint32_t n) {
  return FrameLineTime(clock, n - 1, kLinesPerFrame - kRetraceLines);
}

uint64_t RetraceEndTime(const VirtualClock& clock, uint32_t n) { return FrameLineTime(clock, n, 0); }

uint64_t TimerTickTime(uint32_t n) {
  return static_cast<uint64_t>(static_cast<unsigned __int128>(n) * kTickDivisor * kNsPerSecond / kPitHz);
}

bool InVerticalRetrace(const VirtualClock& clock) {
  uint64_t frame = FrameOf(clock, clock.now);
  return clock.now >= RetraceStartTime(clock, static_cast<uint32_t>(frame + 1));
}

uint64_t NextRetraceEdge(const VirtualClock& clock) {
  uint32_t frame = static_cast<uint32_t>(FrameOf(clock, clock.now));
  if (InVerticalRetrace(clock)) return RetraceEndTime(clock, frame + 1);
  return RetraceStartTime(clock, frame + 1);
}
