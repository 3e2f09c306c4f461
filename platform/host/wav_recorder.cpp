#include "platform/host/wav_recorder.h"

#include <fcntl.h>
#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/host/output_failures.h"
#include "platform/machine/fm_chip.h"

namespace {

// libsndfile writes straight to the descriptor, so errno still holds the
// failed call's error when it returns; its own text covers the rest.
std::string LastError(SNDFILE* file) { return errno ? ErrorText(errno) : sf_strerror(file); }

bool EndsWith(const std::string& text, const char* suffix) {
  size_t n = std::strlen(suffix);
  return text.size() > n && text.compare(text.size() - n, n, suffix) == 0;
}

// RF64 and Wave64 have 64-bit sizes; every other name is a plain WAV.
int FileFormat(const std::string& path) {
  if (EndsWith(path, ".rf64")) return SF_FORMAT_RF64;
  if (EndsWith(path, ".w64")) return SF_FORMAT_W64;
  return SF_FORMAT_WAV;
}

constexpr uint64_t kBytesPerFrame = 4;  // 16-bit stereo

// A plain WAV's sizes are 32-bit: its RIFF size, 36 bytes more than the
// sound's, must fit. INTRO_WAV_LIMIT_BYTES puts the limit lower, so that
// the tests can reach it.
uint64_t WavLimitFrames() {
  uint64_t bytes = UINT32_MAX - 36;
  if (const char* injected = std::getenv("INTRO_WAV_LIMIT_BYTES")) bytes = std::strtoull(injected, nullptr, 10);
  return bytes / kBytesPerFrame;
}

}  // namespace

CreateResult WavRecorder::Create(const std::string& path, std::string& reason) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    reason = ErrorText(errno);
    return CreateResult::NotCreated;
  }
  SF_INFO format = {};
  format.samplerate = kFmSampleRate;
  format.channels = 2;
  format.format = FileFormat(path) | SF_FORMAT_PCM_16;
  errno = 0;
  file_ = sf_open_fd(fd, SFM_WRITE, &format, SF_TRUE);
  if (!file_) {
    reason = LastError(nullptr);  // libsndfile has closed the descriptor
    return CreateResult::NotWritten;
  }
  path_ = path;
  frames_ = framesAtHeader_ = 0;
  limitFrames_ = FileFormat(path) == SF_FORMAT_WAV ? WavLimitFrames() : UINT64_MAX;
  return CreateResult::Created;
}

bool WavRecorder::Write(const int16_t* frames, size_t count, std::string& reason) {
  uint64_t room = limitFrames_ - frames_;
  sf_count_t wanted = static_cast<sf_count_t>(std::min<uint64_t>(count, room));
  errno = 0;
  sf_count_t written = sf_writef_short(file_, frames, wanted);
  frames_ += static_cast<uint64_t>(written);
  if (written != wanted) return reason = LastError(file_), false;
  if (wanted < static_cast<sf_count_t>(count)) {
    reason = "a WAV file ends at 4 GiB, 6 h of sound; name it .rf64 for longer";
    Close(reason);  // whole up to the limit
    return false;
  }
  // A header that is right up to the last second, should the process be killed.
  if (frames_ - framesAtHeader_ >= kFmSampleRate) {
    sf_command(file_, SFC_UPDATE_HEADER_NOW, nullptr, 0);
    framesAtHeader_ = frames_;
  }
  return true;
}

bool WavRecorder::Close(std::string& reason) {
  errno = 0;
  int error = sf_error(file_);
  if (error) reason = LastError(file_);
  int closed = sf_close(file_);
  file_ = nullptr;
  if (!error && closed) reason = sf_error_number(closed);
  return !error && !closed;
}

void WavRecorder::Abandon() {
  if (file_) sf_close(file_);
  file_ = nullptr;
}
