// How the FM card's sound is kept flowing to the host's audio device.
//
// Each batch of chip samples covers a stretch of virtual time that ends at
// the machine's present, and should finish playing a fixed latency after the
// wall time of that end. The plan for a batch compares where the device's
// queue would put it with where it belongs:
// - much too early (the device ran dry, or the chip sent nothing for a while):
//   silence first, faded from the last sample so that nothing clicks;
// - much too late (after a stall of the host): the queue starts afresh;
// - off on average (the device's crystal runs a little fast or slow against
//   the wall clock): the stream is lengthened or shortened in proportion to
//   the average error, a frame at a time, so that the device's rate is
//   matched and the error stays within a few milliseconds.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "platform/machine/fm_chip.h"

struct QueuePlan {
  bool restart = false;  // drop what the device still has queued
  double silence = 0;    // seconds of silence before the batch
  double stretch = 0;    // frames to add (> 0) or leave out (< 0) per frame of the batch
};

class AudioQueuePolicy {
 public:
  // The device's own buffer, which it takes a period at a time. Each period
  // wakes the host's audio thread, so it is not made shorter than the sound
  // needs: about 21 ms at the chip's rate.
  static constexpr int kDevicePeriodFrames = 1024;
  static constexpr double kDevicePeriod = static_cast<double>(kDevicePeriodFrames) / kFmSampleRate;
  // Kept queued ahead of the device's own buffer: more than the longest gap
  // between batches (one emulated frame, at most 1/60 s) plus the device's
  // period.
  static constexpr double kLatency = 1 / 60.0 + kDevicePeriod + 0.003;
  // A single batch's error swings by a period as the device takes its sound;
  // only errors well beyond that are real.
  static constexpr double kRunDry = kDevicePeriod + 0.015;
  static constexpr double kStale = kDevicePeriod + 0.015;
  static constexpr double kAveraging = 0.25;    // seconds of sound the error is averaged over
  static constexpr double kCorrection = 4.0;    // stretch per second of average error
  static constexpr double kLargestStretch = 0.02;

  // queued: seconds the device has yet to play; batch: the batch's length in
  // seconds; lead: how far the batch's end lies ahead of the wall clock.
  QueuePlan Plan(double queued, double batch, double lead);

 private:
  double averageError_ = 0;
};

// Appends `frames` stereo frames of silence that start with a short fade
// from `last`, the last frame sent, so that the wave does not jump to zero.
void AppendSilence(const int16_t last[2], size_t frames, std::vector<int16_t>& out);
// Fades the first frames of a stream that resumes after silence in from zero.
void FadeIn(int16_t* frames, size_t count);

// Lengthens or shortens a stream by `stretch` frames per frame, a frame at
// a time: an extra frame halfway between two neighbours, or two neighbours
// merged into their mean. Fractions carry over from batch to batch.
class FrameStretcher {
 public:
  void Append(const int16_t* frames, size_t count, double stretch, std::vector<int16_t>& out);

 private:
  double due_ = 0;  // frames owed to the stretch so far
};
