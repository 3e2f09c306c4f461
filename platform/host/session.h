// The scripted side of a run of `intro` on the emulated PC, shared by the
// headless and the window front end: keystrokes and Ctrl-Breaks at given
// retraces, machine-state dumps, the trace file, the WAV recording and the
// retrace limit.
#pragma once
#include <stdint.h>

#include <cstdio>
#include <string>

#include "platform/host/options.h"
#include "platform/machine/machine.h"

typedef struct sf_private_tag SNDFILE;

class Session : public MachineObserver {
 public:
  explicit Session(const IntroOptions& options);
  ~Session() override;
  // False when the trace file cannot be opened; message says why.
  bool Open(std::string& message);

  void RetraceBegins(uint32_t retrace) override;
  void Trace(const TraceEvent& event) override;
  void ProgramEnds(uint8_t exitCode) override;
  void FmSamples(const int16_t* frames, size_t count) override;
  bool WantsFmSamples() const override { return wav_ != nullptr; }

 private:
  void WriteDumps(bool atExit, uint32_t retrace);

  const IntroOptions& options_;
  FILE* trace_ = nullptr;
  SNDFILE* wav_ = nullptr;  // the FM card's stream from power-on, with --wav
};
