/*
 * Plays batches of chip frames by pushing them onto SDL's audio queue. Queue asks the policy how a
 * batch fits what is still queued, builds any silence and the stretched frames in chipFrames_, and
 * PutChipFrames applies the volume and sends them on, through the resampling stream when the
 * device runs at another rate. last_ carries the final frame from one batch to the next, so that a
 * fade starts where the sound left off.
 */
#include "platform/window/sound_output.h"

#include <SDL.h>

namespace {

constexpr int kBytesPerFrame = 4;         // stereo, 16 bits
constexpr double kHushSeconds = 0.02;     // the fade to silence at a pause

}  // namespace

std::unique_ptr<SoundOutput> SoundOutput::Open(int volume, std::string& reason) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec wanted{};
  // At the chip's own rate when the device takes it: no resampling here.
  wanted.freq = kFmSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = AudioQueuePolicy::kDevicePeriodFrames;
  SDL_AudioSpec obtained{};
  // Only the rate may come back different; SDL converts format and channel count itself, so
  // kBytesPerFrame holds for the queue on any device.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_AudioStream* stream = nullptr;
  if (obtained.freq != kFmSampleRate) stream = SDL_NewAudioStream(AUDIO_S16SYS, 2, kFmSampleRate, AUDIO_S16SYS, 2, obtained.freq);
  if (obtained.freq != kFmSampleRate && !stream) {
    reason = SDL_GetError();
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<SoundOutput>(new SoundOutput(device, obtained.freq, stream, volume));
}

SoundOutput::SoundOutput(SDL_AudioDeviceID device, int deviceRate, SDL_AudioStream* stream, int volume)
    : device_(device), deviceRate_(deviceRate), stream_(stream), volume_(volume) {}

// The device closes before the subsystem quits, which balances the SDL_InitSubSystem in Open.
SoundOutput::~SoundOutput() {
  SDL_CloseAudioDevice(device_);
  if (stream_) SDL_FreeAudioStream(stream_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundOutput::Queue(const int16_t* frames, size_t count, double lead) {
  if (count == 0) return;
  QueuePlan plan = policy_.Plan(QueuedSeconds(), static_cast<double>(count) / kFmSampleRate, lead);
  if (plan.restart) SDL_ClearQueuedAudio(device_);
  chipFrames_.clear();
  if (plan.silence > 0) AppendSilence(last_, static_cast<size_t>(plan.silence * kFmSampleRate), chipFrames_);
  size_t resumeAt = chipFrames_.size();
  stretcher_.Append(frames, count, plan.stretch, chipFrames_);
  if (plan.silence > 0) FadeIn(&chipFrames_[resumeAt], (chipFrames_.size() - resumeAt) / 2);
  // Taken before PutChipFrames scales the buffer in place; otherwise the next fade would start
  // from a level that had the volume applied twice.
  last_[0] = chipFrames_[chipFrames_.size() - 2];
  last_[1] = chipFrames_.back();
  PutChipFrames();
}

void SoundOutput::Hush() {
  chipFrames_.clear();
  AppendSilence(last_, static_cast<size_t>(kHushSeconds * kFmSampleRate), chipFrames_);
  last_[0] = last_[1] = 0;
  PutChipFrames();
}

// The volume is applied last, to the device's copy only: the recordings
// keep the chip's own level.
void SoundOutput::PutChipFrames() {
  if (volume_ != 100)
    for (int16_t& sample : chipFrames_) sample = static_cast<int16_t>(sample * volume_ / 100);
  if (!stream_) {
    SDL_QueueAudio(device_, chipFrames_.data(), static_cast<Uint32>(chipFrames_.size() * sizeof(int16_t)));
    return;
  }
  SDL_AudioStreamPut(stream_, chipFrames_.data(), static_cast<int>(chipFrames_.size() * sizeof(int16_t)));
  SendToDevice();
}

double SoundOutput::QueuedSeconds() const {
  // The queue holds frames at the device's rate, not the chip's: at 48000 Hz, 19200 bytes are
  // 19200 / 192000 = 0.1 s.
  return static_cast<double>(SDL_GetQueuedAudioSize(device_)) / (static_cast<double>(deviceRate_) * kBytesPerFrame);
}

void SoundOutput::SendToDevice() {
  int available = SDL_AudioStreamAvailable(stream_);
  // The resampler may hold back samples until more input arrives; they then come out with a later
  // batch.
  if (available <= 0) return;
  deviceBytes_.resize(static_cast<size_t>(available));
  int got = SDL_AudioStreamGet(stream_, deviceBytes_.data(), available);
  if (got > 0) SDL_QueueAudio(device_, deviceBytes_.data(), static_cast<Uint32>(got));
}
