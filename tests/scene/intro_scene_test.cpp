// The scene inside the real `intro` run headless: its timing from the mode
// switch on, and that the intro ends with the collapse's last picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene_pictures.h"
#include "tests/support/frame_check.h"
#include "tests/support/run_intro.h"

namespace {

constexpr int kPreparation = 189;  // three fades of 63 retraces

// The retraces of the run's video-mode events, in order, with their modes.
std::vector<std::pair<uint32_t, uint32_t>> ModeSwitches(const IntroRun& run) {
  std::vector<std::pair<uint32_t, uint32_t>> switches;
  for (const TraceEvent& e : run.trace)
    if (e.kind == TraceKind::VideoMode) switches.emplace_back(e.retrace, e.fields[0]);
  return switches;
}

TEST(IntroScene, RunsFromTheModeSwitchToTheCollapseAndHandsBackTheTextScreen) {
  const std::vector<std::string> options = {"--no-fm", "--key", "700"};
  IntroRun timing = RunIntro(options);
  ASSERT_EQ(timing.exitCode, 0) << timing.output;
  std::vector<std::pair<uint32_t, uint32_t>> switches = ModeSwitches(timing);
  ASSERT_EQ(switches.size(), 2u);
  ASSERT_EQ(switches[0].second, 0x13u);
  ASSERT_EQ(switches[1].second, 0x03u);
  // The scene starts in the frame of the mode switch; the first fade's pass
  // p shows at the start of retrace start + p.
  const uint32_t start = switches[0].first;
  const uint32_t logoFull = start + 62, logoBlack = start + 125, titled = start + kPreparation, firstPass = titled + 1;
  const uint32_t lastGraphics = switches[1].first - 1;
  std::vector<std::string> points;
  for (uint32_t retrace : {logoFull, logoBlack, titled, firstPass, lastGraphics})
    points.push_back(std::to_string(retrace));
  IntroRun run = RunIntro(options, points);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const MachineDump &full = run.dumps[0], &black = run.dumps[1], &withTitle = run.dumps[2], &pass = run.dumps[3],
                    &last = run.dumps[4];

  const Palette colours = SceneColours();
  std::vector<uint8_t> logo(LogoPixels(), LogoPixels() + 64000);
  EXPECT_EQ(full.mode, 0x13);
  EXPECT_TRUE(DacMatches(full, colours, 0, 255, "logo faded in"));
  EXPECT_TRUE(RowsMatch(full, logo, 0, 199, "logo faded in"));

  EXPECT_EQ(black.dac, std::vector<uint8_t>(768, 0)) << "logo faded out";

  std::vector<uint8_t> title = logo;
  title.resize(0x10000);
  PutTitle(title);
  EXPECT_TRUE(DacMatches(withTitle, colours, 0, 255, "logo and title faded in"));
  EXPECT_TRUE(RowsMatch(withTitle, title, 0, 199, "logo and title faded in"));

  std::vector<uint8_t> firstPassImage(0x10000, 0);
  std::copy(title.begin(), title.begin() + 30 * 320, firstPassImage.begin());
  PutBandLines(firstPassImage, 34, 45, 256, 94, 1, WaveOffsets());
  EXPECT_TRUE(RowsMatch(pass, firstPassImage, 0, 169, "first pass"));

  EXPECT_EQ(last.mode, 0x13);
  EXPECT_EQ(last.dac[3], 0) << "entry 1 faded to black";
  std::vector<uint8_t> dash(0x10000, 0);
  for (int x = 156; x <= 165; ++x) dash[100 * 320 + x] = 1;
  EXPECT_TRUE(RowsMatch(last, dash, 0, 199, "the collapse's dash"));
}

}  // namespace
