// The FM card's output on the host's audio device, queued after the plan of
// AudioQueuePolicy, so that the sound stays continuous and close behind the
// picture. The device is asked for the chip's own rate; one that runs at
// another gets the stream resampled by an SDL audio stream.
#pragma once
#include <SDL_audio.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/machine/fm_chip.h"
#include "platform/window/audio_queue.h"

class SoundOutput {
 public:
  // Nothing, with the reason, when the host has no audio device: the intro
  // then runs silent. volume: per cent of the chip's level.
  static std::unique_ptr<SoundOutput> Open(int volume, std::string& reason);
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // frames: interleaved stereo at kFmSampleRate; lead: seconds by which the end
  // of the batch lies ahead of the wall clock.
  void Queue(const int16_t* frames, size_t count, double lead);
  // Fades the sound out from where it is, for a pause; the next batch
  // fades in again after the silence.
  void Hush();

 private:
  SoundOutput(SDL_AudioDeviceID device, int deviceRate, SDL_AudioStream* stream, int volume);
  double QueuedSeconds() const;
  void PutChipFrames();
  void SendToDevice();

  SDL_AudioDeviceID device_;
  int deviceRate_;
  SDL_AudioStream* stream_;  // none when the device runs at the chip's rate
  int volume_;
  AudioQueuePolicy policy_;
  FrameStretcher stretcher_;
  int16_t last_[2] = {0, 0};
  std::vector<int16_t> chipFrames_;
  std::vector<uint8_t> deviceBytes_;
};
