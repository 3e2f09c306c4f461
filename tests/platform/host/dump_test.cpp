// Machine-state dumps as a viewer and a tool would read them.
#include <gtest/gtest.h>

#include "platform/host/machine_dump.h"
#include "platform/api/video_bios.h"
#include "tests/support/files.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/png_picture.h"

namespace {

// Puts a few marker values into the emulated machine, dumps its state to a file in a per-test
// temporary folder, and reads the file back. The graphics and text tests decode a PNG, the last
// one checks raw bytes at fixed offsets. Each dump is asserted first, with the writer's reason as
// the failure message, since later checks need the file.
class DumpTest : public MachineTest {
 protected:
  std::string Path(const char* name) { return (folder_ / name).string(); }
  // The picture read back, empty when it is no PNG of the two kinds written.
  static PngPicture Load(const std::string& path) { return ReadPng(path).value_or(PngPicture{}); }
  std::string reason;

 private:
  TempFolder folder_;
};

TEST_F(DumpTest, GraphicsPngIsIndexedWithTheDacAsPalette) {
  BiosSetVideoMode(0x13);
  // The last visible pixel, offset 63999, shows up a wrong row stride or a picture cut short.
  machine().video.graphicsWindow[199 * 320 + 319] = 7;
  uint8_t* entry = &machine().dac.components[7 * 3];
  // DAC components have six bits and widen to eight as v << 2 | v >> 4, so 63 gives 255 and 1
  // gives 4.
  entry[0] = 63, entry[1] = 1, entry[2] = 32;
  ASSERT_TRUE(WriteMachineDump(machine(), Path("g.png"), reason)) << reason;
  PngPicture png = Load(Path("g.png"));
  EXPECT_EQ(png.width, 320);
  EXPECT_EQ(png.height, 200);
  EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(png.palette.size(), 256u);
  EXPECT_EQ(png.rows[199][319], 7);
  EXPECT_EQ(png.palette[7].red, 255);
  EXPECT_EQ(png.palette[7].green, 4);
  EXPECT_EQ(png.palette[7].blue, 130);  // 32 << 2 | 32 >> 4
}

TEST_F(DumpTest, TextPngShowsTheScreenInItsColours) {
  machine().video.textMemory[1] = 0x4E;  // yellow on red in the top left cell
  ASSERT_TRUE(WriteMachineDump(machine(), Path("t.png"), reason)) << reason;
  PngPicture png = Load(Path("t.png"));
  // 80 columns of 9 pixels by 25 rows of 16.
  EXPECT_EQ(png.width, 720);
  EXPECT_EQ(png.height, 400);
  EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_RGB);
  // 'C' in the first cell: its background red, some pixels yellow.
  const std::vector<uint8_t>& top = png.rows[0];
  EXPECT_EQ((std::vector<uint8_t>{top[0], top[1], top[2]}), (std::vector<uint8_t>{170, 0, 0}));
  bool yellow = false;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 9; ++x) yellow |= png.rows[y][x * 3] == 255 && png.rows[y][x * 3 + 1] == 255 && png.rows[y][x * 3 + 2] == 85;
  EXPECT_TRUE(yellow);
}

TEST_F(DumpTest, BinaryDumpHasTheStatedLayout) {
  machine().video.textMemory[3999] = 0x5A;
  machine().dac.components[767] = 0x21;
  machine().video.graphicsWindow[65535] = 0x99;
  ASSERT_TRUE(WriteMachineDump(machine(), Path("s.bin"), reason)) << reason;
  std::string bytes = ReadBytes(Path("s.bin"));
  // One mode byte comes first, so the last byte of the 768 palette bytes is at 768, not 767; the
  // later blocks shift likewise.
  ASSERT_EQ(bytes.size(), 1u + 768 + 65536 + 4000 + 2);
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(static_cast<uint8_t>(bytes[768]), 0x21);
  // Without the cast, 99h would compare as negative where char is signed.
  EXPECT_EQ(static_cast<uint8_t>(bytes[768 + 65536]), 0x99);
  EXPECT_EQ(static_cast<uint8_t>(bytes[768 + 65536 + 4000]), 0x5A);
  EXPECT_EQ(bytes[bytes.size() - 2], 1);  // cursor column 1
  EXPECT_EQ(bytes[bytes.size() - 1], 2);  // row 2
}

}  // namespace
