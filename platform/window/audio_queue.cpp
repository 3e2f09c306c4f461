/*
 * Plans how each batch of sound joins the device's queue and shapes its samples. Plan turns the
 * timing error into restart, silence and stretch; the other functions work on interleaved stereo
 * frames. Averaged error and owed frames persist between batches.
 */
#include "platform/window/audio_queue.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kFadeFrames = 64;  // about 1.3 ms

int16_t Mean(int16_t a, int16_t b) { return static_cast<int16_t>((a + b) / 2); }

void AppendMean(const int16_t* a, const int16_t* b, std::vector<int16_t>& out) {
  out.push_back(Mean(a[0], b[0]));
  out.push_back(Mean(a[1], b[1]));
}

}  // namespace

QueuePlan AudioQueuePolicy::Plan(double queued, double batch, double lead) {
  QueuePlan plan;
  double error = queued + batch - lead - kLatency;  // > 0: the batch would play late
  if (error > kStale) {
    plan.restart = true;
    // The dropped queue no longer delays the batch; if that makes it early, the silence below
    // fills the gap.
    error -= queued;
    queued = 0;
  }
  if (queued <= 0 || error < -kRunDry) {
    plan.silence = std::max(0.0, -error);
    error += plan.silence;
  }
  averageError_ += (error - averageError_) * std::min(1.0, batch / kAveraging);
  // An average of 5 ms late gives -0.02, the limit: one frame in fifty left out.
  plan.stretch = std::clamp(-averageError_ * kCorrection, -kLargestStretch, kLargestStretch);
  return plan;
}

void AppendSilence(const int16_t last[2], size_t frames, std::vector<int16_t>& out) {
  // With 64 frames or more, the fade runs from 63/64 of last down to 0.
  size_t fade = std::min(frames, kFadeFrames);
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < 2; ++c)
      out.push_back(i < fade ? static_cast<int16_t>(last[c] * static_cast<long>(fade - 1 - i) / static_cast<long>(fade)) : 0);
}

void FadeIn(int16_t* frames, size_t count) {
  size_t fade = std::min(count, kFadeFrames);
  for (size_t i = 0; i < fade; ++i)
    for (int c = 0; c < 2; ++c) frames[i * 2 + c] = static_cast<int16_t>(frames[i * 2 + c] * static_cast<long>(i) / static_cast<long>(fade));
}

void FrameStretcher::Append(const int16_t* frames, size_t count, double stretch, std::vector<int16_t>& out) {
  for (size_t i = 0; i < count; ++i) {
    const int16_t* frame = &frames[i * 2];
    due_ += std::abs(stretch);
    // A batch's last frame has no neighbour here, so a frame due there stays owed to the next
    // batch.
    bool due = due_ >= 1 && i + 1 < count;
    if (due && stretch < 0) {
      AppendMean(frame, frame + 2, out);
      ++i;
    } else {
      out.insert(out.end(), frame, frame + 2);
      if (due) AppendMean(frame, frame + 2, out);
    }
    if (due) due_ -= 1;
  }
}
