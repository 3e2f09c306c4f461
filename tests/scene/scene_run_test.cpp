// The whole scene run in-process, checked at the start of every retrace:
// preparation, the frame loop with its band, pulse and scroller, and the
// close. Relative retrace j counts from the call of RunScene.
#include "scene/scene.h"

#include <algorithm>
#include <cstring>

#include "assets.h"
#include "scene/scene_state.h"
#include "scene/wobble_band.h"
#include "scene_fixture.h"
#include "scene_pictures.h"
#include "tables.h"
#include "tests/support/frame_check.h"
#include "tests/support/machine_fixture.h"
#include "vga/vga.h"

namespace {

// Three fades of 63 retraces each (largest component 62) before the first pass.
constexpr int kPreparation = 189;
// The cross-fade's 33 steps and the collapse's 100 frames after the last pass.
constexpr int kClose = 133;

const Palette kColours = SceneColours();

std::vector<uint8_t> LogoImage() {
  std::vector<uint8_t> image(0x10000, 0);
  std::memcpy(image.data(), LogoPixels(), 64000);
  return image;
}

// Component k after `steps` pulse steps: down to black over 64, up over 64.
uint8_t PulseComponent(int k, int steps) {
  const int full = kColours.components[k];
  const int u = steps % 128;
  if (steps > 0 && u == 0) return uint8_t(full);
  if (u <= 64) return uint8_t(std::max(full - u, 0));
  return uint8_t(std::min(u - 64, full));
}

// The frame while pass k waits: black but for the title and this pass's band
// lines, with the scroller as the pass before drew it on rows 170..187.
std::vector<uint8_t> PassImage(int k) {
  std::vector<uint8_t> image(0x10000, 0);
  std::memcpy(image.data(), LogoPixels(), 30 * 320);
  PutTitle(image);
  PutBandLines(image, 34, 45, 256, 94, (k - 1) % 320 + 1, RotatedWave(k - 1));
  return image;
}

class SceneRunTest : public SceneMachineTest {
 protected:
  void SetUp() override {
    SceneMachineTest::SetUp();
    PulseFrame = 0;
  }
  // Runs the scene with keys stored at the given relative retraces and
  // `each` called at every retrace; returns the retraces the run took.
  uint32_t Run(const std::vector<std::pair<uint32_t, uint8_t>>& keys, const std::function<void(uint32_t)>& each) {
    for (auto [retrace, character] : keys) observer.StoreKeyAt(retrace, character);
    return RunWatched(RunScene, each);
  }
};

TEST_F(SceneRunTest, LogoFadesInAndOutThenReturnsWithTheTitle) {
  const std::vector<uint8_t> logo = LogoImage();
  std::vector<uint8_t> titled = logo;
  PutTitle(titled);
  Run({{kPreparation + 1, ' '}}, [&](uint32_t j) {
    if (HasFailure()) return;  // one report, not one a retrace
    if (j > kPreparation) return;
    const int pass = j <= 63 ? j : j <= 126 ? j - 63 : j - 126;
    const bool fadingOut = j > 63 && j <= 126;
    Palette expected = MakePalette([&](int i, int c) {
      int full = kColours.components[3 * i + c];
      return uint8_t(fadingOut ? std::max(full - pass, 0) : std::min(full, pass));
    });
    ASSERT_TRUE(DacMatches(expected, 0, 255, "retrace " + std::to_string(j)));
    if (j == 1 || j == 126) {
      ASSERT_TRUE(RowsMatch(logo, 0, 199, "logo at retrace " + std::to_string(j)));
    }
    if (j == 127 || j == kPreparation) {
      ASSERT_TRUE(RowsMatch(titled, 0, 199, "title at retrace " + std::to_string(j)));
    }
  });
}

TEST_F(SceneRunTest, EveryPassDrawsOnlyItsBandTitleAndScrollerAndPulsesEntriesOneToEight) {
  constexpr int kPasses = 1100;
  int passesSeen = 0;
  Run({{kPreparation + kPasses, ' '}}, [&](uint32_t j) {
    if (HasFailure()) return;  // one report, not one a retrace
    const int k = int(j) - kPreparation;
    if (k < 1 || k > kPasses) return;
    ++passesSeen;
    const std::string when = "pass " + std::to_string(k);
    std::vector<uint8_t> expected = PassImage(k);
    ASSERT_TRUE(RowsMatch(expected, 0, 169, when));
    if (k > 1) {
      const ScrollState scroll = ScrollStateAtFrame((k - 2) % 959 + 1);
      PutScrollLine(expected, 170, scroll);
      for (int y = 170; y < 188; ++y)
        ASSERT_TRUE(OffsetsMatch(expected, y * 320 + scroll.x, y * 320 + scroll.x + scroll.width, when + ", scroller"));
    }
    ASSERT_TRUE(RowsMatch(expected, 188, 199, when));
    Palette pulse = kColours;
    for (int c = 3; c < 27; ++c) pulse.components[c] = PulseComponent(c, k - 1);
    ASSERT_TRUE(DacMatches(pulse, 0, 255, when));
  });
  EXPECT_EQ(passesSeen, kPasses);
}

// What the viewer sees at one retrace start of the close.
struct Seen {
  Palette dac;
  std::vector<uint8_t> window;
};

Palette CrossFadeStep(int t) {
  return MakePalette([&](int i, int c) { return uint8_t((kColours.components[3 * i + c] * (32 - t) + 63 * t) / 32); });
}

TEST_F(SceneRunTest, KeyInTheLastPulseFrameEndsThePassThenFlashesAndCollapses) {
  constexpr int kPasses = 64;
  std::vector<Seen> close;  // from the retrace the last pass waits for
  Run({{kPreparation + kPasses, 'x'}}, [&](uint32_t j) {
    if (j < uint32_t(kPreparation + kPasses)) return;
    Seen seen;
    std::memcpy(seen.dac.components, Dac(), 768);
    seen.window = WindowImage();
    close.push_back(seen);
  });
  EXPECT_EQ(BandPhase, kPasses + 1) << "passes run";
  EXPECT_FALSE(KeyWaiting());
  // close[0]: the last pass; then the cross-fade, one step a retrace.
  size_t at = 1;
  for (int t = 0; t <= 32; ++t, ++at) {
    ASSERT_LT(at, close.size());
    ASSERT_TRUE(std::equal(close[at].dac.components, close[at].dac.components + 768, CrossFadeStep(t).components)) << "step " << t;
  }
  ASSERT_EQ(close.size(), at + 100) << "then one retrace a collapse frame";
  for (int frame = 1; frame <= 100; ++frame, ++at) {
    const uint8_t* dac = close[at].dac.components;
    const uint8_t level = uint8_t(std::max(0, 63 - std::max(0, frame - 35)));
    ASSERT_TRUE(dac[0] == 0 && dac[1] == 0 && dac[2] == 0) << "frame " << frame;
    ASSERT_TRUE(dac[3] == level && dac[4] == level && dac[5] == level) << "entry 1 in collapse frame " << frame;
  }
  // Collapse frame 1 on the white screen: row 0 and column 0 black.
  const std::vector<uint8_t>& first = close[at - 100].window;
  for (int offset = 0; offset < 64000; ++offset)
    ASSERT_EQ(first[offset], offset < 320 || offset % 320 == 0 ? 0 : 1) << "x=" << offset % 320 << " y=" << offset / 320;
  // At the end only the dash of index 1 on row 100 is left, in black.
  for (int offset = 0; offset < 64000; ++offset)
    ASSERT_EQ(Window()[offset], offset / 320 == 100 && offset % 320 >= 156 && offset % 320 <= 165 ? 1 : 0)
        << "x=" << offset % 320 << " y=" << offset / 320;
}

TEST_F(SceneRunTest, TwoKeysInOnePassTakeOnlyTheFirst) {
  constexpr int kPasses = 5;
  uint32_t retraces = Run({{kPreparation + kPasses, 'a'}, {kPreparation + kPasses, 'b'}}, nullptr);
  EXPECT_EQ(retraces, uint32_t(kPreparation + kPasses + kClose));
  EXPECT_EQ(BandPhase, kPasses + 1) << "passes run";
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadBufferedKey(), 'b');
  EXPECT_FALSE(KeyWaiting());
}

}  // namespace
