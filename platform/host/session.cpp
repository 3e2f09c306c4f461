#include "platform/host/session.h"

#include <signal.h>

#include <cerrno>
#include <cstdlib>

#include "platform/host/machine_dump.h"
#include "platform/host/one_line.h"
#include "platform/host/trace_file.h"

namespace {

volatile sig_atomic_t gStopSignal = 0;

void NoteStopSignal(int signal) { gStopSignal = signal; }

// Interrupting, hanging up and terminating end the run at the next retrace,
// with the recordings finalised; a file-size limit makes writes fail, which
// the failure report covers, instead of killing the process.
void HandleSignals() {
  struct sigaction stop = {};
  stop.sa_handler = NoteStopSignal;
  sigemptyset(&stop.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &stop, nullptr);
  ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

Session::Session(const IntroOptions& options) : options_(options) {}

bool Session::Open(std::string& message) {
  HandleSignals();
  if (!options_.traceFile.empty()) {
    trace_ = std::fopen(options_.traceFile.c_str(), "w");
    if (!trace_) {
      message = "cannot create the trace file '" + options_.traceFile + "': " + ErrorText(errno);
      return false;
    }
  }
  if (options_.wavFile.empty()) return true;
  std::string reason;
  switch (wav_.Create(options_.wavFile, reason)) {
    case CreateResult::Created: return true;
    case CreateResult::NotWritten: failures_.Report(options_.wavFile, reason); return true;
    case CreateResult::NotCreated: break;
  }
  message = "cannot create the WAV file '" + options_.wavFile + "': " + reason;
  return false;
}

void Session::RetraceBegins(uint32_t retrace) {
  EndIfStopped();
  WriteDumps(false, retrace);
  EndIfStopped();
  if (options_.maxRetraces != 0 && retrace >= options_.maxRetraces) {
    std::fprintf(stderr, "intro: the program had not ended by retrace %u\n", retrace);
    EndRun(124);
  }
  for (const ScriptedKey& key : options_.keys)
    if (key.retrace == retrace) MachineStoreKeystroke(key.character, key.scan);
  for (uint32_t at : options_.breaks)
    if (at == retrace) MachineCtrlBreak();
}

void Session::Trace(const TraceEvent& event) {
  if (!trace_ || WriteTraceLine(trace_, event)) return;
  failures_.Report(options_.traceFile, errno);
  std::fclose(trace_);
  trace_ = nullptr;
}

void Session::ProgramEnds(uint8_t exitCode) {
  // The stream up to the exit goes into the recordings.
  Machine& m = TheMachine();
  FmCatchUp(m.fm, m.clock.now, this);
  EndRun(exitCode);
}

void Session::FmSamples(const int16_t* frames, size_t count) {
  std::string reason;
  if (!wav_.IsOpen() || wav_.Write(frames, count, reason)) return;
  failures_.Report(wav_.Path(), reason);
  wav_.Abandon();
}

void Session::EndRun(int exitCode) {
  FinishOutputs();
  std::exit(failures_.Any() ? 1 : exitCode);
}

void Session::FinishOutputs() {
  WriteDumps(true, 0);
  WarnOfDumpsNotReached();
  CloseWav();
  CloseTrace();
  std::fflush(nullptr);
}

// A failed output or a stop signal ends the run at a retrace, where the
// machine and the sound stream are complete up to the same moment.
void Session::EndIfStopped() {
  if (failures_.Any()) EndRun(1);
  int signal = gStopSignal;
  if (signal == 0) return;
  FinishOutputs();
  ::signal(signal, SIG_DFL);
  raise(signal);
  std::exit(128 + signal);
}

void Session::WriteDumps(bool atExit, uint32_t retrace) {
  for (const ScheduledDump& dump : options_.dumps) {
    if (dump.atExit != atExit || (!atExit && dump.retrace != retrace)) continue;
    std::string reason;
    if (!WriteMachineDump(TheMachine(), dump.file, reason)) failures_.Report(dump.file, reason);
  }
}

void Session::WarnOfDumpsNotReached() {
  uint32_t last = TheMachine().clock.retracesBegun;
  for (const ScheduledDump& dump : options_.dumps)
    if (!dump.atExit && dump.retrace > last)
      std::fprintf(stderr, "intro: no dump written to '%s': the run ended at retrace %u, before retrace %u\n",
                   OneLine(dump.file).c_str(), last, dump.retrace);
}

void Session::CloseTrace() {
  if (!trace_) return;
  if (std::fclose(trace_) != 0) failures_.Report(options_.traceFile, errno);
  trace_ = nullptr;
}

void Session::CloseWav() {
  std::string reason;
  if (wav_.IsOpen() && !wav_.Close(reason)) failures_.Report(wav_.Path(), reason);
}
