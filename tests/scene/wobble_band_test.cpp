// The wobbling band: the line table, its rotation, and where each line lands.
#include "scene/wobble_band.h"

#include <cstring>

#include "assets.h"
#include "scene_fixture.h"
#include "scene_pictures.h"
#include "tables.h"
#include "tests/support/frame_check.h"
#include "tests/support/machine_fixture.h"

namespace {

constexpr uint8_t kUntouched = 0xEE;

// The window after lines 0..lastLine are copied with these offsets and phase.
std::vector<uint8_t> BandImage(int left, int top, int width, int lastLine, int phase, const std::vector<int>& offsets) {
  std::vector<uint8_t> image(0x10000, kUntouched);
  PutBandLines(image, left, top, width, lastLine, phase, offsets);
  return image;
}

class WobbleBandTest : public SceneMachineTest {
 protected:
  void SetUp() override {
    SceneMachineTest::SetUp();
    std::memset(Window(), kUntouched, 0x10000);
  }
  static std::vector<int> Table() { return std::vector<int>(WobbleTable, WobbleTable + 126); }
  // First column of `row` written by the band (untouched before it).
  static int FirstWritten(int row) {
    for (int x = 0; x < 320; ++x)
      if (Window()[row * 320 + x] != kUntouched) return x;
    return -1;
  }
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

// A pixel of the window after a large phase, and the logo pixel it shows
// (logoX kUntouchedPixel: none, it keeps kUntouched).
struct Probe {
  int x, y, logoX, logoY;
};
constexpr int kUntouchedPixel = -1;
// The first column a row's band line was written from; -1: none.
struct FirstColumn {
  int row, x;
};
struct PhaseCase {
  int phase, top, lastLine;
  const char* what;
  std::vector<FirstColumn> firstWritten;
  std::vector<Probe> probes;
};

TEST_F(WobbleBandTest, LargePhasesRunLinesOnAtTheNextRowAndWrapAtTheWindowEnd) {
  const PhaseCase cases[] = {
      // 186 pixels on row 45 from x = 134, the other 70 (logo columns 220 to
      // 289) at the start of row 46.
      {100, 45, 0, "phase 100", {}, {{0, 46, 220, 45}, {69, 46, 289, 45}, {70, 46, kUntouchedPixel, 0}}},
      // A full row: the band one row down.
      {320, 45, 94, "phase 320", {{45, -1}, {46, 34}}, {}},
      // Row 199's line starts at 65314 and runs on at offset 0 with logo column 256.
      {1600, 199, 0, "wrapped at 65536", {}, {{0, 0, 256, 199}}},
  };
  for (const PhaseCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(Window(), kUntouched, 0x10000);
    BandPhase = uint16_t(c.phase);
    DrawWobbleBand(34, uint16_t(c.top), 256, uint16_t(c.lastLine));
    EXPECT_TRUE(WindowMatches(BandImage(34, c.top, 256, c.lastLine, c.phase, WaveOffsets()), c.what));
    for (const FirstColumn& first : c.firstWritten) EXPECT_EQ(FirstWritten(first.row), first.x) << "row " << first.row;
    for (const Probe& p : c.probes) {
      const uint8_t shown = p.logoX == kUntouchedPixel ? kUntouched : LogoPixels()[p.logoY * 320 + p.logoX];
      EXPECT_EQ(Window()[p.y * 320 + p.x], shown) << "x=" << p.x << " y=" << p.y;
    }
  }
}

}  // namespace
