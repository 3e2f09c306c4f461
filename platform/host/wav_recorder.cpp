#include "platform/host/wav_recorder.h"

#include <fcntl.h>
#include <sndfile.h>

#include <cerrno>

#include "platform/host/output_failures.h"
#include "platform/machine/fm_chip.h"

namespace {

// libsndfile writes straight to the descriptor, so errno still holds the
// failed call's error when it returns; its own text covers the rest.
std::string LastError(SNDFILE* file) { return errno ? ErrorText(errno) : sf_strerror(file); }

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
  format.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  errno = 0;
  file_ = sf_open_fd(fd, SFM_WRITE, &format, SF_TRUE);
  if (!file_) {
    reason = LastError(nullptr);  // libsndfile has closed the descriptor
    return CreateResult::NotWritten;
  }
  path_ = path;
  frames_ = 0;
  return CreateResult::Created;
}

bool WavRecorder::Write(const int16_t* frames, size_t count, std::string& reason) {
  errno = 0;
  sf_count_t written = sf_writef_short(file_, frames, static_cast<sf_count_t>(count));
  frames_ += static_cast<uint64_t>(written);
  if (written == static_cast<sf_count_t>(count)) return true;
  reason = LastError(file_);
  return false;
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
