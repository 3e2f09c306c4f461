// The real `intro` binary, run headless with --wav: the recording covers the
// run from power-on, is silent until the song starts, plays at a comfortable
// level during the scene, falls during the fade and is silent after the stop.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/api/fm_registers.h"
#include "platform/api/interrupts.h"
#include "tests/support/run_intro.h"

namespace {

struct Recording {
  int rate = 0, channels = 0, format = 0;
  std::vector<int16_t> left;
};

Recording ReadWav(const std::string& path) {
  Recording r;
  SF_INFO info = {};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return r;
  r.rate = info.samplerate;
  r.channels = info.channels;
  r.format = info.format;
  std::vector<int16_t> frames(static_cast<size_t>(info.frames) * info.channels);
  sf_readf_short(file, frames.data(), info.frames);
  sf_close(file);
  for (size_t i = 0; i < frames.size(); i += info.channels) r.left.push_back(frames[i]);
  return r;
}

// The vector event's action field.
constexpr uint32_t kVectorSet = 0, kVectorRestored = 1;

double Seconds(const TraceEvent& event) { return event.timeUs / 1e6; }

// Time in seconds of the first trace event of that kind whose first fields
// are these; -1 when there is none.
double EventTime(const IntroRun& run, TraceKind kind, std::initializer_list<uint32_t> fields = {}) {
  for (const TraceEvent& e : run.trace)
    if (e.kind == kind && std::equal(fields.begin(), fields.end(), e.fields)) return Seconds(e);
  return -1;
}

// The fade's first tick: the player then writes the carrier attenuation of
// every channel in turn, so channel 0's (43h) is followed at once by channel
// 1's (44h), which no row of the song does (the start, before the vector is
// set, zeroes the registers in that order too).
double FadeStart(const IntroRun& run) {
  constexpr uint32_t kChannel0Carrier = kFmOperatorLevel + 0x03, kChannel1Carrier = kFmOperatorLevel + 0x04;
  const TraceEvent* previous = nullptr;
  bool started = false;
  for (const TraceEvent& e : run.trace) {
    started = started || e.kind == TraceKind::Vector;
    if (!started || e.kind != TraceKind::FmWrite) continue;
    if (previous && previous->fields[0] == kChannel0Carrier && e.fields[0] == kChannel1Carrier)
      return Seconds(*previous);
    previous = &e;
  }
  return -1;
}

double RmsDb(const Recording& r, double from, double to) {
  size_t a = static_cast<size_t>(from * r.rate), b = std::min(r.left.size(), static_cast<size_t>(to * r.rate));
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += double(r.left[i]) * r.left[i];
  return 10 * std::log10(sum / (b - a) / (32768.0 * 32768.0) + 1e-30);
}

int Peak(const Recording& r, double from, double to) {
  size_t a = static_cast<size_t>(from * r.rate), b = std::min(r.left.size(), static_cast<size_t>(to * r.rate));
  int peak = 0;
  for (size_t i = a; i < b; ++i) peak = std::max(peak, std::abs(int(r.left[i])));
  return peak;
}

// A headless run recorded into OUTPUT_DIR/<name>.wav, kept for listening.
IntroRun RunRecorded(const std::string& name, std::vector<std::string> options, Recording& recording) {
  const std::string wav = std::string(OUTPUT_DIR) + "/" + name + ".wav";
  options.insert(options.end(), {"--wav", wav});
  IntroRun run = RunIntro(options);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  recording = ReadWav(wav);
  return run;
}

TEST(WavRecording, FollowsTheSongThroughSceneFadeAndStop) {
  Recording r;
  // The key comes late enough that the scene holds one whole loop of the
  // song: its level is the loop's, its quiet intro and loud chorus together.
  IntroRun run = RunRecorded("wav_recording", {"--key", "35s"}, r);
  ASSERT_EQ(r.rate, 49716);
  ASSERT_EQ(r.channels, 2);
  EXPECT_EQ(r.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  double start = EventTime(run, TraceKind::Vector, {kTimerTickVector, kVectorSet});
  double sceneEnd = FadeStart(run);
  double stop = EventTime(run, TraceKind::Vector, {kTimerTickVector, kVectorRestored});
  double exit = EventTime(run, TraceKind::Exit);
  ASSERT_TRUE(start > 0 && start < sceneEnd && sceneEnd < stop && stop < exit);
  EXPECT_NEAR(r.left.size() / 49716.0, exit, 0.001) << "the stream runs from power-on to the exit";

  EXPECT_EQ(Peak(r, 0, start), 0) << "silence until the song starts";
  double scene = RmsDb(r, start + 0.5, sceneEnd);
  EXPECT_GT(scene, -24);
  EXPECT_LT(scene, -12);
  EXPECT_LT(Peak(r, start, stop), 32767) << "no clipping";

  // The fade, in quarters: each quieter than the one before, the last far
  // below the scene. It lasts as long as the intro waits before the stop.
  double quarter = (stop - sceneEnd) / 4;
  double previous = RmsDb(r, sceneEnd - quarter, sceneEnd);
  for (int q = 0; q < 4; ++q) {
    double level = RmsDb(r, sceneEnd + q * quarter, sceneEnd + (q + 1) * quarter);
    EXPECT_LT(level, previous) << "quarter " << q;
    previous = level;
  }
  EXPECT_LT(previous, scene - 15);

  EXPECT_LE(Peak(r, stop + 0.05, exit), 8) << "silent after the stop";
}

TEST(WavRecording, WithoutTheCardTheRecordingIsSilenceOfTheRunsLength) {
  Recording r;
  IntroRun run = RunRecorded("wav_no_fm", {"--no-fm", "--key", "200"}, r);
  ASSERT_EQ(r.rate, 49716);
  double exit = EventTime(run, TraceKind::Exit);
  EXPECT_GT(exit, 2.0);
  EXPECT_NEAR(r.left.size() / 49716.0, exit, 0.001);
  EXPECT_EQ(Peak(r, 0, exit), 0);
}

}  // namespace
