// The millisecond delay on DOS, from the timer chip's counter.
#include "platform/api/text_output.h"
#include "platform/dos/real_mode.h"

namespace {

// The timer chip's channel 0 counts down at 1193182 Hz from 65536. In the
// BIOS's square-wave mode 3 it counts by two, in mode 2 by one.
constexpr uint16_t kTimerControlPort = 0x43;
constexpr uint16_t kTimerChannel0Port = 0x40;
constexpr uint8_t kReadBackChannel0Status = 0xE2;
constexpr uint8_t kLatchChannel0 = 0x00;
constexpr uint16_t kClocksPerMs = 1193;
constexpr uint16_t kClockThousandthsPerMs = 182;  // 1193.182 clocks a millisecond

uint16_t ReadTimerCounter() {
  uint32_t flags;
  asm volatile("pushfl\n\tpopl %0\n\tcli" : "=r"(flags) : : "memory");
  OutByte(kTimerControlPort, kLatchChannel0);
  uint8_t low = InByte(kTimerChannel0Port);
  uint8_t high = InByte(kTimerChannel0Port);
  asm volatile("pushl %0\n\tpopfl" : : "r"(flags) : "memory", "cc");
  return static_cast<uint16_t>(high << 8 | low);
}

uint8_t CounterStepsPerClock() {
  OutByte(kTimerControlPort, kReadBackChannel0Status);
  uint8_t mode = (InByte(kTimerChannel0Port) >> 1) & 0x07;
  return mode == 3 || mode == 7 ? 2 : 1;
}

}  // namespace

// Counts the timer chip's clocks: the BIOS wait service ticks in steps of
// about a millisecond on real machines, and the BIOS tick in 55 ms.
void Delay(uint16_t milliseconds) {
  uint32_t wanted = static_cast<uint32_t>(milliseconds) * kClocksPerMs +
                    static_cast<uint32_t>(milliseconds) * kClockThousandthsPerMs / 1000;
  uint8_t steps = CounterStepsPerClock();
  uint32_t elapsed = 0;
  uint16_t last = ReadTimerCounter();
  while (elapsed < wanted) {
    uint16_t now = ReadTimerCounter();
    elapsed += static_cast<uint16_t>(last - now) / steps;
    last = now;
  }
}
