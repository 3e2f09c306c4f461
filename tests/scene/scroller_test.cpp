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

// The frames where the phases meet, as the round's table gives them: which
// strip columns land from which screen column on. Column 0 is never shown.
TEST_F(ScrollerTest, DrawsTheVisibleColumnsOnEighteenRowsFromTheTopRow) {
  struct Frame {
    int n, firstColumn, lastColumn, screenColumn;
  };
  for (const Frame& f : {Frame{1, 1, 1, 319}, Frame{320, 1, 320, 0}, Frame{321, 2, 321, 0}, Frame{640, 321, 640, 0},
                         Frame{641, 322, 640, 0}, Frame{959, 640, 640, 0}}) {
    ScrollState state = ScrollStateAtFrame(f.n);
    std::memset(Window(), kUntouched, 0x10000);
    DrawScrollStrip(uint16_t(state.x), kTop, uint16_t(state.width), uint16_t(state.column));
    std::vector<uint8_t> expected(0x10000, kUntouched);
    for (int r = 1; r <= 18; ++r)
      for (int c = f.firstColumn; c <= f.lastColumn; ++c)
        expected[(kTop + r - 1) * 320 + f.screenColumn + c - f.firstColumn] = StripPixel(r, c);
    ASSERT_TRUE(WindowMatches(expected, "scroller frame " + std::to_string(f.n)));
  }
}

}  // namespace
