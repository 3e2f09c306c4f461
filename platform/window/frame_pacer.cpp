/*
 * Maps virtual to wall time; a lag of exactly 100 ms still keeps the origin.
 */
#include "platform/window/frame_pacer.h"

FramePacer::Clock::time_point FramePacer::DueTime(uint64_t virtualNs, Clock::time_point now) {
  Clock::time_point due = WallTimeOf(virtualNs);
  if (now - due > kLargestCatchUp) {
    origin_ = now - std::chrono::nanoseconds(virtualNs);
    due = now;
  }
  return due;
}
