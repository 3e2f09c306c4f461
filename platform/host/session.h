// The scripted side of a run of `intro` on the emulated PC, shared by the
// headless and the window front end: keystrokes and Ctrl-Breaks at given
// retraces, machine-state dumps, the trace file, the recordings and the
// retrace limit, and the window's capture keys. Every way the run ends goes
// through EndRun, which finalises what the run writes.
#pragma once
#include <stdint.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/host/options.h"
#include "platform/host/output_failures.h"
#include "platform/host/video_recorder.h"
#include "platform/host/wav_recorder.h"
#include "platform/machine/machine.h"

class Session : public MachineObserver {
 public:
  explicit Session(const IntroOptions& options);
  // Creates the run's files before it starts; false with the one-line
  // reason when one cannot be created (a usage error). A file that is
  // created but cannot be written is an output failure: the run then ends
  // at its first retrace.
  bool Open(std::string& message);

  void RetraceBegins(uint32_t retrace) override;
  void Trace(const TraceEvent& event) override;
  [[noreturn]] void ProgramEnds(uint8_t exitCode) override;
  void FmSamples(const int16_t* frames, size_t count) override;
  bool WantsFmSamples() const override;

 protected:
  // Writes the exit dumps, finalises the trace and the recordings and ends
  // the process: with exitCode, or 1 when an output failed.
  [[noreturn]] void EndRun(int exitCode);

  // Ends the run when an output has failed or a stop signal has come.
  void EndIfStopped();

  // The capture keys: a numbered file in the current folder, and a line on
  // standard error that says what was written. A capture that cannot be
  // written says why in its line and the run goes on.
  void WriteScreenshot();
  void ToggleVideoCapture();
  void ToggleWavCapture();

  // What the window's title shows of the captures: the running time of the
  // key's video recording (none when it is not recording), whether the
  // key's WAV recording runs, and the latest capture's outcome ("wrote
  // intro_001.png", "cannot write intro_001.png"), empty once taken.
  std::optional<double> KeyVideoSeconds() const;
  bool RecordingWavByKey() const { return keyWav_.IsOpen(); }
  std::string TakeCaptureNote();

 private:
  void FinishOutputs();
  void RecordPicture(uint32_t retrace);
  void WriteDumps(bool atExit, uint32_t retrace);
  void WarnOfDumpsNotReached();
  void CloseTrace();
  void CloseWav(WavRecorder& wav);
  void CloseVideo(VideoRecorder& video);
  void ShowRecordingProgress();
  void RecordingWritten(const std::string& path, double seconds, bool capture);
  // An output's failure: the end of the run for the run's own outputs, a
  // line and a note for a capture of a key.
  void ReportFailure(const std::string& file, const std::string& reason, bool capture);

  const IntroOptions& options_;
  OutputFailures failures_;
  FILE* trace_ = nullptr;
  // The recordings from power-on (--wav, --video) and those of the keys.
  WavRecorder wav_, keyWav_;
  VideoRecorder video_, keyVideo_;
  // A headless recording shows its progress when standard error is a
  // terminal, and says what it wrote at the end.
  bool showsProgress_ = false;
  std::chrono::steady_clock::time_point startedAt_, progressShownAt_;
  std::string captureNote_;
};
