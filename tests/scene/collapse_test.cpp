// The closing collapse, frame by frame on the white screen.
#include "scene/collapse.h"

#include <algorithm>
#include <cstring>

#include "scene/scene_state.h"
#include "tests/support/frame_check.h"
#include "tests/support/machine_fixture.h"
#include "vga/vga.h"

namespace {

// The visible screen after collapse frame i: index 1 inside the lines closed
// in so far, black outside. The sides close by one column a frame, by two
// from frame 45.
std::vector<uint8_t> CollapsedScreen(int i) {
  const int firstColumn = i < 45 ? i : 2 * i - 44;
  const int lastColumn = i < 45 ? 320 - i : 365 - 2 * i;
  std::vector<uint8_t> image(0x10000, 0);
  for (int y = i; y <= std::min(199, 200 - i); ++y)
    for (int x = firstColumn; x <= lastColumn; ++x) image[y * 320 + x] = 1;
  return image;
}

int EntryOneLevel(int i) { return std::max(0, 63 - std::max(0, i - 35)); }

class CollapseTest : public GraphicsMachineTest {};

TEST_F(CollapseTest, LinesCloseInWhileEntryOneFadesUntilADashIsLeft) {
  FillRun(0, 64000, 1);
  SetDacEntry(1, 63, 63, 63);
  SetDacEntry(2, 20, 30, 40);
  PulsePalette.components[3] = PulsePalette.components[4] = PulsePalette.components[5] = 63;
  int frames = 0;
  RunWatched(CollapseScreen, [&](uint32_t i) {
    if (HasFailure()) return;  // one report, not one a retrace
    ++frames;
    for (int c = 0; c < 3; ++c) ASSERT_EQ(DacEntry(1)[c], EntryOneLevel(int(i))) << "entry 1 after frame " << i;
    ASSERT_EQ(DacEntry(2)[2], 40) << "entry 2 after frame " << i;
    if (i == 1 || i == 44 || i == 45 || i == 98 || i == 100) {
      ASSERT_TRUE(RowsMatch(CollapsedScreen(int(i)), 0, 199, "collapse frame " + std::to_string(i)));
    }
  });
  EXPECT_EQ(frames, 100);
  EXPECT_EQ(DacEntry(1)[0], 0);
  // What is left: row 100, columns 156..165.
  int left = 0;
  for (int offset = 0; offset < 64000; ++offset)
    if (Window()[offset] == 1) {
      EXPECT_EQ(offset / 320, 100);
      EXPECT_TRUE(offset % 320 >= 156 && offset % 320 <= 165) << "x=" << offset % 320;
      ++left;
    }
  EXPECT_EQ(left, 10);
}

}  // namespace
