// The wobbling band: the line table, its rotation, and where each line lands.
#include "scene/wobble_band.h"

#include <cstring>

#include "assets.h"
#include "scene_pictures.h"
#include "screen_check.h"
#include "tables.h"

namespace {

constexpr uint8_t kUntouched = 0xEE;

// The window after lines 0..lastLine are copied with these offsets and phase.
std::vector<uint8_t> BandImage(int left, int top, int width, int lastLine, int phase, const std::vector<int>& offsets) {
  std::vector<uint8_t> image(0x10000, kUntouched);
  PutBandLines(image, left, top, width, lastLine, phase, offsets);
  return image;
}

class WobbleBandTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    std::memcpy(saved_, WobbleTable, sizeof saved_);
    std::memset(Window(), kUntouched, 0x10000);
  }
  void TearDown() override {
    std::memcpy(WobbleTable, saved_, sizeof saved_);
    ScreenTest::TearDown();
  }
  static std::vector<int> Table() { return std::vector<int>(WobbleTable, WobbleTable + 126); }
  // First column of `row` written by the band (untouched before it).
  static int FirstWritten(int row) {
    for (int x = 0; x < 320; ++x)
      if (Window()[row * 320 + x] != kUntouched) return x;
    return -1;
  }

 private:
  int8_t saved_[126];
};

TEST_F(WobbleBandTest, TableHoldsTwoPeriodsOfTheWave) { EXPECT_EQ(Table(), WaveOffsets()); }

TEST_F(WobbleBandTest, RotationMovesLinesDownAndSixtyThreeRestoreTheTable) {
  RotateWobbleTable();
  std::vector<int> wave = WaveOffsets(), once = Table();
  EXPECT_EQ(once[0], wave[125]);
  for (int k = 1; k < 126; ++k) EXPECT_EQ(once[k], wave[k - 1]) << "entry " << k;
  for (int n = 1; n < 63; ++n) RotateWobbleTable();
  EXPECT_EQ(Table(), wave);
}

TEST_F(WobbleBandTest, FirstAndSecondPassesShiftEachLineByItsOffsetAndThePhase) {
  BandPhase = 1;
  DrawWobbleBand(34, 45, 256, 94);
  EXPECT_TRUE(WindowMatches(BandImage(34, 45, 256, 94, 1, WaveOffsets()), "first pass"));
  EXPECT_EQ(FirstWritten(45), 35);
  EXPECT_EQ(FirstWritten(57), 42);

  RotateWobbleTable();
  BandPhase = 2;
  std::memset(Window(), kUntouched, 0x10000);
  DrawWobbleBand(34, 45, 256, 94);
  EXPECT_TRUE(WindowMatches(BandImage(34, 45, 256, 94, 2, RotatedWave(1)), "second pass"));
  EXPECT_EQ(FirstWritten(45), 35);
  EXPECT_EQ(FirstWritten(58), 43);
}

TEST_F(WobbleBandTest, LinePastTheRightEdgeGoesOnAtTheNextRow) {
  BandPhase = 100;
  DrawWobbleBand(34, 45, 256, 0);
  EXPECT_TRUE(WindowMatches(BandImage(34, 45, 256, 0, 100, WaveOffsets()), "phase 100"));
  // 186 pixels on row 45 from x = 134, the other 70 at the start of row 46.
  EXPECT_EQ(Window()[46 * 320 + 0], LogoPixels()[45 * 320 + 34 + 186]);
  EXPECT_EQ(Window()[46 * 320 + 69], LogoPixels()[45 * 320 + 34 + 255]);
  EXPECT_EQ(Window()[46 * 320 + 70], kUntouched);
}

TEST_F(WobbleBandTest, FullPhaseMovesTheBandOneRowDown) {
  BandPhase = 320;
  DrawWobbleBand(34, 45, 256, 94);
  EXPECT_TRUE(WindowMatches(BandImage(34, 45, 256, 94, 320, WaveOffsets()), "phase 320"));
  EXPECT_EQ(FirstWritten(45), -1);
  EXPECT_EQ(FirstWritten(46), 34);
}

TEST_F(WobbleBandTest, DestinationWrapsAtTheEndOfTheWindow) {
  BandPhase = 1600;  // row 199's line starts at 65314 and runs on at offset 0
  DrawWobbleBand(34, 199, 256, 0);
  EXPECT_TRUE(WindowMatches(BandImage(34, 199, 256, 0, 1600, WaveOffsets()), "wrapped at 65536"));
  EXPECT_EQ(Window()[0], LogoPixels()[199 * 320 + 34 + 222]);
}

}  // namespace
