// The scroller: its state over a whole round and what it draws at the turns.
#include "scene/scroller.h"

#include <cstring>

#include "assets.h"
#include "scene_pictures.h"
#include "tests/support/frame_check.h"
#include "tests/support/machine_fixture.h"

namespace {

constexpr uint8_t kUntouched = 0xEE;
constexpr int kTop = 170;

class ScrollerTest : public GraphicsMachineTest {
 protected:
  void SetUp() override {
    GraphicsMachineTest::SetUp();
    ResetScroller();
    LoadScrollStrip();
  }
};

TEST_F(ScrollerTest, RoundEntersCrossesAndLeavesThenStartsAgain) {
  for (int round = 0; round < 2; ++round)
    for (int n = 1; n <= 959; ++n) {
      ScrollState want = ScrollStateAtFrame(n);
      ASSERT_EQ(ScrollX, want.x) << "frame " << n << " of round " << round + 1;
      ASSERT_EQ(ScrollWidth, want.width) << "frame " << n << " of round " << round + 1;
      ASSERT_EQ(ScrollColumn, want.column) << "frame " << n << " of round " << round + 1;
      AdvanceScroller();
    }
  EXPECT_EQ(ScrollX, 319);
}

TEST_F(ScrollerTest, DrawsTheVisibleColumnsOnEighteenRowsFromTheTopRow) {
  for (int n : {1, 320, 321, 640, 641, 959}) {
    ScrollState state = ScrollStateAtFrame(n);
    std::memset(Window(), kUntouched, 0x10000);
    DrawScrollStrip(uint16_t(state.x), kTop, uint16_t(state.width), uint16_t(state.column));
    std::vector<uint8_t> expected(0x10000, kUntouched);
    PutScrollLine(expected, kTop, state);
    ASSERT_TRUE(WindowMatches(expected, "scroller frame " + std::to_string(n)));
  }
}

}  // namespace
