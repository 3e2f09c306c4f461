// Keeps the machine's virtual clock in step with the wall clock: virtual
// time t falls due at wall time origin + t, the origin being the wall time of
// power-on. The front end sleeps until a retrace falls due, which is the
// machine's only wait. When the host has fallen far behind (stopped in a
// debugger, suspended), the origin moves up so the machine carries on from
// the present instead of racing through the time it missed.
#pragma once
#include <stdint.h>

#include <chrono>

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // A lag the machine makes up by itself: later retraces simply wait less.
  static constexpr std::chrono::milliseconds kLargestCatchUp{100};

  explicit FramePacer(Clock::time_point powerOn) : origin_(powerOn) {}

  // The wall time at which virtual time virtualNs falls due, now being the
  // present wall time; moves the origin first when that lies too far back.
  Clock::time_point DueTime(uint64_t virtualNs, Clock::time_point now);
  // The wall time of virtual time virtualNs under the present origin.
  Clock::time_point WallTimeOf(uint64_t virtualNs) const { return origin_ + std::chrono::nanoseconds(virtualNs); }

 private:
  Clock::time_point origin_;
};
