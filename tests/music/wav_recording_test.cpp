// The real `intro` binary, run headless with --wav: the recording covers the
// run from power-on, is silent until the song starts, plays at a comfortable
// level during the scene, falls during the fade and is silent after the stop.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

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

// Time in seconds of the first trace event whose line contains every text.
double EventTime(const std::string& trace, std::initializer_list<const char*> texts) {
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    bool all = true;
    for (const char* t : texts) all = all && line.find(t) != std::string::npos;
    unsigned long long us = 0;
    if (all && std::sscanf(line.c_str(), "{\"t_us\":%llu", &us) == 1) return us / 1e6;
  }
  return -1;
}

// The fade's first tick: the player then writes the carrier attenuation of
// every channel in turn, so channel 0's (43h) is followed at once by channel
// 1's (44h), which no row of the song does (the start, before the vector is
// set, zeroes the registers in that order too).
double FadeStart(const std::string& trace) {
  std::ifstream in(trace);
  unsigned long long previousUs = 0;
  bool previousWas43 = false, started = false;
  for (std::string line; std::getline(in, line);) {
    started = started || line.find("\"vector\"") != std::string::npos;
    if (!started || line.find("\"fm_write\"") == std::string::npos) continue;
    unsigned long long us = 0;
    std::sscanf(line.c_str(), "{\"t_us\":%llu", &us);
    if (previousWas43 && line.find("\"reg\":68,") != std::string::npos) return previousUs / 1e6;
    previousWas43 = line.find("\"reg\":67,") != std::string::npos;
    previousUs = us;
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

std::string RunIntro(const std::string& name, const std::string& options) {
  std::string base = std::string(OUTPUT_DIR) + "/" + name;
  std::string command = std::string(INTRO_BINARY) + " --headless " + options + " --wav " + base + ".wav --trace " + base +
                        ".jsonl >" + base + ".out 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return base;
}

TEST(WavRecording, FollowsTheSongThroughSceneFadeAndStop) {
  std::string base = RunIntro("wav_recording", "--key 700");
  Recording r = ReadWav(base + ".wav");
  ASSERT_EQ(r.rate, 49716);
  ASSERT_EQ(r.channels, 2);
  EXPECT_EQ(r.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  std::string trace = base + ".jsonl";
  double start = EventTime(trace, {"\"vector\"", "\"set\""});
  double sceneEnd = FadeStart(trace);
  double stop = EventTime(trace, {"\"vector\"", "\"restored\""});
  double exit = EventTime(trace, {"\"exit\""});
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
  std::string base = RunIntro("wav_no_fm", "--no-fm --key 200");
  Recording r = ReadWav(base + ".wav");
  ASSERT_EQ(r.rate, 49716);
  double exit = EventTime(base + ".jsonl", {"\"exit\""});
  EXPECT_GT(exit, 2.0);
  EXPECT_NEAR(r.left.size() / 49716.0, exit, 0.001);
  EXPECT_EQ(Peak(r, 0, exit), 0);
}

}  // namespace
