// A WAV file of the FM card's stream (--wav, and the window's recording
// key): 16-bit stereo at the chip's 49716 Hz, its header brought up to date
// each second of sound and made final when it is closed. A name that ends
// in .rf64 or .w64 is written in that format, which has no 4 GiB limit.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>

typedef struct sf_private_tag SNDFILE;

enum class CreateResult { Created, NotCreated, NotWritten };

class WavRecorder {
 public:
  WavRecorder() = default;
  ~WavRecorder() { Abandon(); }
  WavRecorder(const WavRecorder&) = delete;
  WavRecorder& operator=(const WavRecorder&) = delete;

  // NotCreated: the file cannot be made (no folder, no permission);
  // NotWritten: its header cannot be written. reason says why.
  CreateResult Create(const std::string& path, std::string& reason);
  // False when the samples could not all be written. A plain WAV that
  // reaches its 4 GiB is closed there, whole, and reported as not written.
  bool Write(const int16_t* frames, size_t count, std::string& reason);
  // Writes the final header and closes the file.
  bool Close(std::string& reason);
  // Gives the file up as it is, after a failure.
  void Abandon();
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }
  uint64_t Frames() const { return frames_; }

 private:
  SNDFILE* file_ = nullptr;
  std::string path_;
  uint64_t frames_ = 0, framesAtHeader_ = 0, limitFrames_ = 0;
};
