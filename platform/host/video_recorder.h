// A video file of what the viewer sees and hears (--video, and the window's
// recording key), written with FFmpeg's libraries on an encoder thread of
// its own, so that neither the window nor the recording loses a frame: one
// frame per retrace at its virtual time, 1600 x 1200 (the 320 x 200 screen
// scaled 5 across and 6 down, the 720 x 400 text screen by nearest
// neighbour into the same 4:3 frame), and the FM card's sound. The file's
// extension chooses what it holds:
//   .mkv  for archives: lossless FFV1 in RGB, FLAC at the chip's 49716 Hz;
//   .mp4  for sharing: H.264 in 4:2:0 at a fast preset, AAC at 48 kHz.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>

#include "platform/host/viewer_picture.h"
#include "platform/host/wav_recorder.h"

constexpr int kVideoWidth = 1600, kVideoHeight = 1200;

// True for the names a video can be written to: .mkv or .mp4.
bool IsVideoFileName(const std::string& path);

class VideoRecorder {
 public:
  VideoRecorder();
  ~VideoRecorder();
  VideoRecorder(const VideoRecorder&) = delete;
  VideoRecorder& operator=(const VideoRecorder&) = delete;

  // Creates the file and starts the encoder. startNs: the virtual time the
  // recording begins at, time 0 of the file; frameRateMilliHz: the rate of
  // the retraces, which the file states as its frame rate.
  CreateResult Create(const std::string& path, uint64_t startNs, uint32_t frameRateMilliHz, std::string& reason);
  // The picture of the retrace that begins at virtual time timeNs, made
  // into the encoder's frame here. Waits while the encoder is far behind,
  // so that no frame is lost.
  void AddPicture(const ViewerPicture& picture, uint64_t timeNs);
  // Sound that follows what has been added, interleaved stereo at 49716 Hz.
  void AddSound(const int16_t* frames, size_t count);
  // True once a write has failed; reason says why. The recorder then drops
  // what it is given and is to be abandoned.
  bool Failed(std::string& reason) const;
  // Encodes what is left, writes the file's index and closes it.
  bool Close(std::string& reason);
  // Stops the encoder and leaves the file as it is, after a failure.
  void Abandon();

  bool IsOpen() const { return encoder_ != nullptr; }
  const std::string& Path() const { return path_; }
  // Seconds of virtual time from the start to the latest picture.
  double Seconds() const { return static_cast<double>(latestNs_ - startNs_) / 1e9; }

 private:
  struct Encoder;
  std::unique_ptr<Encoder> encoder_;
  std::string path_;
  uint64_t startNs_ = 0, latestNs_ = 0;
};
