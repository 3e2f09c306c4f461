// The machine's virtual clock. Time is counted in nanoseconds since power-on
// and moves only when the machine spends it: 1 us per port access, the length
// of a delay, or a skip to the next change while a program polls.
//
// Two periodic signals run on it:
// - the display frame: 449 lines, the last 2 of them the vertical retrace;
//   70.086 Hz on VGA and MCGA, 60 Hz on the other adapters;
// - the BIOS timer tick: every 65536 / 1193182 s (PIT channel 0 at its
//   power-on divisor).
// Not emulated: horizontal timing within a line, drift between the two
// oscillators.
#pragma once
#include <stdint.h>

struct VirtualClock {
  uint64_t now = 0;              // ns since power-on
  uint32_t frameRateMilliHz = 70086;
  uint32_t retracesBegun = 0;    // retraces whose start lies at or before now
  uint32_t ticksDue = 0;         // timer ticks whose time lies at or before now
};

constexpr uint32_t kLinesPerFrame = 449;
constexpr uint32_t kRetraceLines = 2;

// Start time of retrace number n (1-based): the last two lines of frame n - 1.
uint64_t RetraceStartTime(const VirtualClock& clock, uint32_t n);
// End of retrace n, which is the start of frame n.
uint64_t RetraceEndTime(const VirtualClock& clock, uint32_t n);
// Due time of timer tick number n (1-based).
uint64_t TimerTickTime(uint32_t n);
// True while a vertical retrace is in progress at the clock's present time.
bool InVerticalRetrace(const VirtualClock& clock);
// The next time after now at which the retrace signal changes.
uint64_t NextRetraceEdge(const VirtualClock& clock);
