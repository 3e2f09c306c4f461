/*
 * Carries out what the options ask for while the machine runs, driven by the machine's callbacks.
 * Open comes first: it installs the signal handling and creates the files. Then each retrace
 * checks for failures and stop signals, writes dumps, records a picture and delivers scripted
 * keys, while sound samples and trace events go to their files as they arrive. The run's own
 * recordings and those started by keys share the same code, told apart by the recorder's address.
 * A failure of the former is kept in failures_ and ends the run; one of the latter is just
 * reported.
 */
#include "platform/host/session.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/host/machine_dump.h"
#include "platform/host/one_line.h"
#include "platform/host/trace_file.h"

namespace {

// Written by the signal handler and read by EndIfStopped; 0 means that no signal has come. The
// handler does nothing but store the number, since little else is allowed inside one.
volatile sig_atomic_t gStopSignal = 0;

void NoteStopSignal(int signal) { gStopSignal = signal; }

constexpr std::chrono::milliseconds kProgressPeriod{500};

// "47:33" or "6:20:00".
std::string Clock(double seconds) {
  // Fractions of a second are dropped. 22800 s gives 22800 / 3600 = 6 hours, 380 % 60 = 20 minutes
  // and 0 seconds, so "6:20:00".
  unsigned whole = static_cast<unsigned>(seconds);
  char text[32];
  if (whole >= 3600) std::snprintf(text, sizeof text, "%u:%02u:%02u", whole / 3600, whole / 60 % 60, whole % 60);
  else std::snprintf(text, sizeof text, "%u:%02u", whole / 60, whole % 60);
  return text;
}

double Megabytes(const std::string& path) {
  // A file whose size cannot be read counts as 0, so the progress line can add up both recordings
  // even when only one was asked for.
  std::error_code error;
  uintmax_t bytes = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<double>(bytes) / 1e6;
}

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

// intro_001.png, intro_002.png and on: the first of that kind not yet there.
std::string NextCaptureName(const char* extension) {
  // The search starts at 1 on each call, so a gap is filled first: with 001 and 003 present the
  // result is 002.
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "intro_%03d.%s", n, extension);
    std::error_code error;
    if (!std::filesystem::exists(name, error) && !error) return name;
  }
}

}  // namespace

// Only a reference to the options is kept, so they must outlive the session.
Session::Session(const IntroOptions& options) : options_(options) {}

bool Session::Open(std::string& message) {
  HandleSignals();
  showsProgress_ = options_.headless && isatty(STDERR_FILENO) && !(options_.wavFile.empty() && options_.videoFile.empty());
  startedAt_ = std::chrono::steady_clock::now();
  // Set one period back so that the first retrace shows progress at once.
  progressShownAt_ = startedAt_ - kProgressPeriod;
  if (!options_.traceFile.empty()) {
    trace_ = std::fopen(options_.traceFile.c_str(), "w");
    if (!trace_) {
      message = "cannot create the trace file '" + options_.traceFile + "': " + ErrorText(errno);
      return false;
    }
  }
  std::string reason;
  // A WAV file that was not asked for counts as created, which lets the checks below pass.
  CreateResult wav = options_.wavFile.empty() ? CreateResult::Created : wav_.Create(options_.wavFile, reason);
  if (wav == CreateResult::NotWritten) failures_.Report(options_.wavFile, reason);
  if (wav == CreateResult::NotCreated) {
    message = "cannot create the WAV file '" + options_.wavFile + "': " + reason;
    return false;
  }
  if (options_.videoFile.empty()) return true;
  // This recording counts time from 0 and takes its rate from the chosen adapter;
  // ToggleVideoCapture takes both from the running machine's clock instead.
  CreateResult video = video_.Create(options_.videoFile, 0, FrameRateMilliHz(options_.machine.adapter), reason);
  if (video == CreateResult::NotWritten) failures_.Report(options_.videoFile, reason);
  if (video != CreateResult::NotCreated) return true;
  message = "cannot create the video file '" + options_.videoFile + "': " + reason;
  return false;
}

// The order matters: dumps and the picture show the machine before this retrace's keys are stored,
// and the second check catches a dump that has just failed. At the retrace limit EndRun does not
// return, so keys due at that same retrace are not delivered.
void Session::RetraceBegins(uint32_t retrace) {
  EndIfStopped();
  WriteDumps(false, retrace);
  RecordPicture(retrace);
  EndIfStopped();
  if (showsProgress_) ShowRecordingProgress();
  if (options_.maxRetraces != 0 && retrace >= options_.maxRetraces) {
    Say("the program had not ended by retrace %u", retrace);
    EndRun(124);
  }
  for (const ScriptedKey& key : options_.keys)
    if (key.retrace == retrace) MachineStoreKeystroke(key.character, key.scan);
  for (uint32_t at : options_.breaks)
    if (at == retrace) MachineCtrlBreak();
}

void Session::Trace(const TraceEvent& event) {
  if (!trace_ || WriteTraceLine(trace_, event)) return;
  // Reporting the failure makes the next EndIfStopped end the run; clearing trace_ makes the
  // events until then pass unrecorded.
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

// A failed WAV write shows here at once and the recorder is abandoned, so it is reported once.
// Video only queues the sound for its encoder thread, whose errors EndIfStopped picks up later.
void Session::FmSamples(const int16_t* frames, size_t count) {
  for (WavRecorder* wav : {&wav_, &keyWav_}) {
    std::string reason;
    if (!wav->IsOpen() || wav->Write(frames, count, reason)) continue;
    ReportFailure(wav->Path(), reason, wav == &keyWav_);
    wav->Abandon();
  }
  for (VideoRecorder* video : {&video_, &keyVideo_})
    if (video->IsOpen()) video->AddSound(frames, count);
}

bool Session::WantsFmSamples() const {
  return wav_.IsOpen() || keyWav_.IsOpen() || video_.IsOpen() || keyVideo_.IsOpen();
}

void Session::EndRun(int exitCode) {
  FinishOutputs();
  // Checked after FinishOutputs, because closing the files can itself add failures.
  std::exit(failures_.Any() ? 1 : exitCode);
}

void Session::WriteScreenshot() {
  std::string name = NextCaptureName("png"), reason;
  if (!WriteMachineDump(TheMachine(), name, reason)) return ReportFailure(name, reason, true);
  Say("wrote %s", name.c_str());
  captureNote_ = "wrote " + name;
}

void Session::ToggleVideoCapture() {
  if (keyVideo_.IsOpen()) return CloseVideo(keyVideo_);
  std::string name = NextCaptureName("mp4"), reason;
  const Machine& m = TheMachine();
  // Starting at the clock's present time makes the capture's own times begin at 0.
  CreateResult result = keyVideo_.Create(name, m.clock.now, m.clock.frameRateMilliHz, reason);
  if (result != CreateResult::Created) return ReportFailure(name, reason, true);
  Say("recording %s", name.c_str());
}

void Session::ToggleWavCapture() {
  if (keyWav_.IsOpen()) return CloseWav(keyWav_);
  std::string name = NextCaptureName("wav"), reason;
  if (keyWav_.Create(name, reason) != CreateResult::Created) return ReportFailure(name, reason, true);
  Say("recording %s", name.c_str());
}

std::optional<double> Session::KeyVideoSeconds() const {
  if (!keyVideo_.IsOpen()) return std::nullopt;
  return keyVideo_.Seconds();
}

std::string Session::TakeCaptureNote() { return std::exchange(captureNote_, {}); }

void Session::ReportFailure(const std::string& file, const std::string& reason, bool capture) {
  if (!capture) return failures_.Report(file, reason);
  ReportCaptureFailure(file, reason);
  captureNote_ = "cannot write " + file;
}

void Session::FinishOutputs() {
  WriteDumps(true, 0);
  WarnOfDumpsNotReached();
  for (VideoRecorder* video : {&video_, &keyVideo_}) CloseVideo(*video);
  for (WavRecorder* wav : {&wav_, &keyWav_}) CloseWav(*wav);
  CloseTrace();
  // Flushes all open output streams, which matters when EndIfStopped raises a signal next: death
  // by signal skips the flushing that exit does.
  std::fflush(nullptr);
}

// A failed output or a stop signal ends the run at a retrace, where the
// machine and the sound stream are complete up to the same moment.
void Session::EndIfStopped() {
  for (VideoRecorder* video : {&video_, &keyVideo_}) {
    std::string reason;
    // False for a recorder that is not open, so both can be asked at any time. Abandoning a failed
    // one below keeps it from being reported again at the next retrace.
    if (!video->Failed(reason)) continue;
    ReportFailure(video->Path(), reason, video == &keyVideo_);
    video->Abandon();
  }
  if (failures_.Any()) EndRun(1);
  int signal = gStopSignal;
  if (signal == 0) return;
  // The files are finalised while the handler is still in place. Restoring the default action and
  // raising the signal again then lets the parent process see that the signal ended the run.
  FinishOutputs();
  ::signal(signal, SIG_DFL);
  raise(signal);
  // Reached only if the raised signal did not end the process; SIGINT, number 2, then gives 130.
  std::exit(128 + signal);
}

void Session::RecordPicture(uint32_t retrace) {
  if (!video_.IsOpen() && !keyVideo_.IsOpen()) return;
  const Machine& m = TheMachine();
  // Taken once and given to both recorders, with the blink state worked out from the retrace
  // number.
  ViewerPicture picture = TakeViewerPicture(m, BlinkOnAt(retrace));
  for (VideoRecorder* video : {&video_, &keyVideo_})
    if (video->IsOpen()) video->AddPicture(picture, m.clock.now);
}

void Session::WriteDumps(bool atExit, uint32_t retrace) {
  for (const ScheduledDump& dump : options_.dumps) {
    // At exit the retrace number is ignored and only exit dumps are written; otherwise only those
    // due at exactly this retrace.
    if (dump.atExit != atExit || (!atExit && dump.retrace != retrace)) continue;
    std::string reason;
    if (!WriteMachineDump(TheMachine(), dump.file, reason)) failures_.Report(dump.file, reason);
  }
}

void Session::WarnOfDumpsNotReached() {
  uint32_t last = TheMachine().clock.retracesBegun;
  for (const ScheduledDump& dump : options_.dumps)
    if (!dump.atExit && dump.retrace > last)
      Say("no dump written to '%s': the run ended at retrace %u, before retrace %u",
                   OneLine(dump.file).c_str(), last, dump.retrace);
}

void Session::CloseTrace() {
  if (!trace_) return;
  // Lines still buffered are written here, so a full disk may show only now. The stream is gone
  // even when fclose fails, hence trace_ is cleared either way.
  if (std::fclose(trace_) != 0) failures_.Report(options_.traceFile, errno);
  trace_ = nullptr;
}

void Session::CloseWav(WavRecorder& wav) {
  if (!wav.IsOpen()) return;
  // Path and length are read while the recorder is still open, before Close ends the recording.
  std::string path = wav.Path(), reason;
  double seconds = static_cast<double>(wav.Frames()) / kFmSampleRate;
  bool capture = &wav == &keyWav_;
  if (!wav.Close(reason)) return ReportFailure(path, reason, capture);
  RecordingWritten(path, seconds, capture);
}

void Session::CloseVideo(VideoRecorder& video) {
  if (!video.IsOpen()) return;
  std::string path = video.Path(), reason;
  double seconds = video.Seconds();
  bool capture = &video == &keyVideo_;
  // Waits until the encoder thread has worked through its queue and finished the file, so this can
  // take a while.
  if (!video.Close(reason)) return ReportFailure(path, reason, capture);
  RecordingWritten(path, seconds, capture);
}

// A key's recording is reported in a line and the title; the run's own only
// where a headless recording shows its progress.
void Session::RecordingWritten(const std::string& path, double seconds, bool capture) {
  if (capture) captureNote_ = "wrote " + path;
  if (capture || showsProgress_) Say("wrote %s (%.1f s, %.1f MB)", OneLine(path).c_str(), seconds, Megabytes(path));
}

// "recording 1:23 of 47:33 at most, 9.8x real time, 12.3 MB": the virtual
// time reached, the retrace limit's, the speed and the files' size.
void Session::ShowRecordingProgress() {
  auto now = std::chrono::steady_clock::now();
  if (now - progressShownAt_ < kProgressPeriod) return;
  progressShownAt_ = now;
  const VirtualClock& clock = TheMachine().clock;
  // The clock counts nanoseconds. 60 s of virtual time reached after 10 s of wall time shows as
  // 6.0x.
  double reached = static_cast<double>(clock.now) / 1e9;
  double end = static_cast<double>(RetraceStartTime(clock, options_.maxRetraces)) / 1e9;
  double wall = std::chrono::duration<double>(now - startedAt_).count();
  double size = Megabytes(options_.wavFile) + Megabytes(options_.videoFile);
  ShowProgress("recording %s of %s at most, %.1fx real time, %.1f MB", Clock(reached).c_str(), Clock(end).c_str(),
               wall > 0 ? reached / wall : 0.0, size);
}
