// What a front end learns from the machine as the program runs, in the
// order it happens: retrace starts, trace events, the sound, the end.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "platform/machine/trace.h"

class MachineObserver {
 public:
  virtual ~MachineObserver() = default;
  // At the start of every vertical retrace, before the program runs on. The
  // front end stores its keystrokes, presents the frame, or writes dumps here.
  virtual void RetraceBegins(uint32_t retrace) = 0;
  // One thing the program did, as it happens.
  virtual void Trace(const TraceEvent& event) { (void)event; }
  // The program is ending with this exit code, after its last output.
  virtual void ProgramEnds(uint8_t exitCode) { (void)exitCode; }
  // Sound the FM card has made, in time order: interleaved stereo frames of
  // 16-bit samples at the chip's own rate of 49716 Hz.
  virtual void FmSamples(const int16_t* frames, size_t count) { (void)frames, (void)count; }
  // True when the front end uses that sound (a recording, a sound device);
  // otherwise the chip saves the work of rendering it.
  virtual bool WantsFmSamples() const { return false; }
};
