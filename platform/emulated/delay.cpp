// The millisecond delay on the emulated PC: a busy wait on the virtual clock,
// in which the timer ticks that fall due are delivered.
#include "platform/api/text_output.h"
#include "platform/machine/machine.h"

namespace {

constexpr uint64_t kNsPerMs = 1'000'000;

}  // namespace

void Delay(uint16_t milliseconds) {
  EnterCall();
  MachineBusyWait(milliseconds * kNsPerMs);
}
