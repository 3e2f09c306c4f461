#include "platform/host/session.h"

#include <sndfile.h>

#include <cstdlib>

#include "platform/host/machine_dump.h"
#include "platform/host/trace_file.h"

Session::Session(const IntroOptions& options) : options_(options) {}

Session::~Session() {
  if (trace_) std::fclose(trace_);
  if (wav_) sf_close(wav_);
}

bool Session::Open(std::string& message) {
  if (!options_.wavFile.empty()) {
    SF_INFO format = {};
    format.samplerate = kFmSampleRate;
    format.channels = 2;
    format.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    wav_ = sf_open(options_.wavFile.c_str(), SFM_WRITE, &format);
    if (!wav_) {
      message = "cannot write WAV file '" + options_.wavFile + "'";
      return false;
    }
  }
  if (options_.traceFile.empty()) return true;
  trace_ = std::fopen(options_.traceFile.c_str(), "w");
  if (!trace_) message = "cannot write trace file '" + options_.traceFile + "'";
  return trace_ != nullptr;
}

void Session::RetraceBegins(uint32_t retrace) {
  WriteDumps(false, retrace);
  if (options_.maxRetraces != 0 && retrace >= options_.maxRetraces) {
    std::fprintf(stderr, "intro: the program had not ended by retrace %u\n", retrace);
    std::fflush(nullptr);
    std::exit(124);
  }
  for (const ScriptedKey& key : options_.keys)
    if (key.retrace == retrace) MachineStoreKeystroke(key.character, key.scan);
  for (uint32_t at : options_.breaks)
    if (at == retrace) MachineCtrlBreak();
}

void Session::Trace(const TraceEvent& event) {
  if (trace_) WriteTraceLine(trace_, event);
}

void Session::ProgramEnds(uint8_t) {
  WriteDumps(true, 0);
  if (!wav_) return;
  // The process ends without destructors: the stream up to the exit goes in
  // and the header gets its final length here.
  Machine& m = TheMachine();
  FmCatchUp(m.fm, m.clock.now, this);
  sf_close(wav_);
  wav_ = nullptr;
}

void Session::FmSamples(const int16_t* frames, size_t count) {
  if (wav_) sf_writef_short(wav_, frames, static_cast<sf_count_t>(count));
}

void Session::WriteDumps(bool atExit, uint32_t retrace) {
  for (const ScheduledDump& dump : options_.dumps) {
    if (dump.atExit != atExit || (!atExit && dump.retrace != retrace)) continue;
    if (!WriteMachineDump(TheMachine(), dump.file)) std::fprintf(stderr, "intro: cannot write dump '%s'\n", dump.file.c_str());
  }
}
