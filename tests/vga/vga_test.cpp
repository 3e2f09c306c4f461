// The VGA primitives on the emulated PC: offsets, fills, the retrace wait and
// the keyboard ring.
#include "vga/vga.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/api/bios_data.h"
#include "platform/api/video_memory.h"
#include "tests/support/machine_fixture.h"

namespace {

// Paints all 65,536 bytes of the window with 0xAA before a test, so that whatever a primitive
// writes stands out as a difference. Written() sees only values other than 0xAA, so a fill with
// that colour would go unnoticed; the tests must use other colours. Tests also call SetUp() by
// hand to restore the background between steps.
class VgaTest : public GraphicsMachineTest {
 protected:
  void SetUp() override {
    GraphicsMachineTest::SetUp();
    for (uint32_t i = 0; i < 65536; ++i) Window()[i] = 0xAA;
  }
  // Offsets of the window that no longer hold the background value.
  std::set<uint32_t> Written() {
    std::set<uint32_t> offsets;
    for (uint32_t i = 0; i < 65536; ++i)
      if (Window()[i] != 0xAA) offsets.insert(i);
    return offsets;
  }
  // Both ends are included, so Range(1600, 1919) holds the 320 offsets of one row.
  static std::set<uint32_t> Range(uint32_t first, uint32_t last) {
    std::set<uint32_t> s;
    for (uint32_t i = first; i <= last; ++i) s.insert(i);
    return s;
  }
};

TEST(PixelOffsetTest, UsesTheLowByteOfYAndWraps) {
  // Row 256 has low byte 0, giving offset 5 for x = 5. Row 255 gives 81600, which wraps to 16064
  // in 16 bits, and x = 65535 on row 1 gives 65855, which wraps to 319.
  struct Case {
    uint16_t x, y, offset;
  } cases[] = {{0, 30, 9600}, {319, 199, 63999}, {320, 0, 320}, {5, 256, 5}, {0, 255, 81600 - 65536}, {65535, 1, 319}};
  for (const Case& c : cases) EXPECT_EQ(PixelOffset(c.x, c.y), c.offset) << c.x << "," << c.y;
}

TEST_F(VgaTest, FillRunWritesExactlyItsRunAndWraps) {
  FillRun(9600, 40000, 0);
  EXPECT_EQ(Written(), Range(9600, 49599));  // rows 30 to 154
  SetUp();
  FillRun(0, 64000, 7);
  EXPECT_EQ(Written(), Range(0, 63999));
  SetUp();
  // Six bytes reach the window's end at 65535 and the other four land on 0 to 3.
  FillRun(65530, 10, 1);
  std::set<uint32_t> wrapped = Range(65530, 65535);
  for (uint32_t i = 0; i < 4; ++i) wrapped.insert(i);
  EXPECT_EQ(Written(), wrapped);
  SetUp();
  // A zero length must write nothing at all, not run through a whole 64 KB wrap.
  FillRun(100, 0, 1);
  EXPECT_TRUE(Written().empty());
}

TEST_F(VgaTest, FillRectCoversBothCornersWithoutClipping) {
  struct Case {
    int16_t x1, y1, x2, y2;
    std::set<uint32_t> expected;
  };
  std::set<uint32_t> column10, column320;
  // Row 200 is included because its offsets, 64010 and 64320 here, still lie inside the 64 KB
  // window.
  for (uint32_t y = 0; y <= 200; ++y) column10.insert(y * 320 + 10), column320.insert(y * 320 + 320);
  std::vector<Case> cases = {
      {0, 5, 319, 5, Range(1600, 1919)},  // row 5 only
      {10, 0, 10, 200, column10},         // rows 0..199 and the unseen 64010
      {320, 0, 320, 200, column320},      // column 0 of rows 1..199, 64000 and 64320
      {11, 0, 10, 5, {}},                 // x1 > x2
      {0, 6, 0, 5, {}},                   // y1 > y2
      {-1, 0, -1, 0, {65535}},            // negative offsets wrap
  };
  for (const Case& c : cases) {
    // Without a fresh background the offsets of earlier cases would still count as written.
    SetUp();
    FillRect(c.x1, c.y1, c.x2, c.y2, 0);
    EXPECT_EQ(Written(), c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
  // Unclipped: the column at x = 320 runs on into the offsets past the screen.
  SetUp();
  // The table above shows only that these bytes changed; this checks that they took the requested
  // colour.
  FillRect(320, 0, 320, 200, 9);
  EXPECT_EQ(Window()[64000], 9);
  EXPECT_EQ(Window()[64320], 9);
}

TEST_F(VgaTest, WaitRetraceReturnsAtTheEndOfARetraceOneFrameApart) {
  WaitRetrace();
  uint64_t first = machine().clock.now;
  EXPECT_EQ(machine().clock.retracesBegun, 1u);
  EXPECT_GE(first, RetraceEndTime(machine().clock, 1));
  EXPECT_LT(first - RetraceEndTime(machine().clock, 1), 3'000u);
  WaitRetrace();
  uint64_t frame = machine().clock.now - first;
  // The clock counts nanoseconds, so a frame at 70.086 Hz is about 14,268,000 of them, with 1,000
  // allowed either way.
  EXPECT_NEAR(static_cast<double>(frame), 1e9 / 70.086, 1000.0);
  EXPECT_EQ(machine().clock.retracesBegun, 2u);
}

TEST_F(VgaTest, WaitRetraceCalledDuringARetraceEndsWithThatRetrace) {
  // Moves the clock to 10 microseconds after the first retrace begins. A count still at 1
  // afterwards shows that the wait did not run on into a second retrace.
  MachineSpend(RetraceStartTime(machine().clock, 1) + 10'000 - machine().clock.now);
  WaitRetrace();
  EXPECT_EQ(machine().clock.retracesBegun, 1u);
  EXPECT_LT(machine().clock.now - RetraceEndTime(machine().clock, 1), 3'000u);
}

TEST_F(VgaTest, WaitRetraceWithoutRetraceSignalPacesAt60Hz) {
  PowerOn(MachineConfig{Adapter::Mda});
  uint64_t start = machine().clock.now;
  for (int i = 0; i < 60; ++i) WaitRetrace();
  // Dividing by 1e6 turns nanoseconds into milliseconds: 60 waits at 60 Hz make 1000 ms.
  EXPECT_NEAR(static_cast<double>(machine().clock.now - start) / 1e6, 1000.0, 0.1);
}

TEST_F(VgaTest, SetDacEntryWritesTheMaskThenTheEntry) {
  // Starts from a partial mask, so that 0xFF afterwards can only come from the call.
  machine().dac.pixelMask = 0x0F;
  SetDacEntry(200, 1, 2, 63);
  EXPECT_EQ(machine().dac.pixelMask, 0xFF);
  EXPECT_EQ(std::vector<uint8_t>(DacEntry(200), DacEntry(200) + 3), (std::vector<uint8_t>{1, 2, 63}));
}

TEST_F(VgaTest, GraphicsModeClearsTheWindowAndLoadsTheDefaultPalette) {
  SetGraphicsMode();
  // SetUp left 0xAA everywhere, so zeros prove the clearing, including the bytes past the 64,000
  // visible ones.
  EXPECT_EQ(std::vector<uint8_t>(Window(), Window() + 65536), std::vector<uint8_t>(65536, 0));
  EXPECT_EQ(Pixel(160, 100), 0);
  EXPECT_EQ(std::vector<uint8_t>(DacEntry(15), DacEntry(15) + 3), (std::vector<uint8_t>{63, 63, 63}));
  EXPECT_EQ(machine().video.mode, 0x13);
}

using KeyboardTest = MachineTest;

TEST_F(KeyboardTest, KeyWaitingDoesNotConsume) {
  EXPECT_FALSE(KeyWaiting());
  MachineStoreKeystroke('a', 0x1E);
  EXPECT_TRUE(KeyWaiting());
  // Asked twice on purpose: a check that took the key would answer false here.
  EXPECT_TRUE(KeyWaiting());
  uint64_t before = machine().clock.now;
  EXPECT_EQ(ReadBufferedKey(), 'a');
  EXPECT_LT(machine().clock.now - before, 20'000u);  // returned at once, no retrace
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(KeyboardTest, ReadBufferedKeyWrapsAtTheRingEnd) {
  // Words 0x1A and 0x1C are the ring's head and tail, and equal values mean empty. Both start on
  // the last two-byte slot, 0x3C, so storing one key sends the tail back to 0x1E, and reading it
  // sends the head after it.
  BiosDataWriteWord(0x1A, 0x3C);
  BiosDataWriteWord(0x1C, 0x3C);
  MachineStoreKeystroke('z', 0x2C);
  EXPECT_EQ(BiosDataReadWord(0x1C), 0x1E);
  EXPECT_EQ(ReadBufferedKey(), 'z');
  EXPECT_EQ(BiosDataReadWord(0x1A), 0x1E);
}

TEST_F(KeyboardTest, ReturnsTheCharacterBelow7FhElseTheScanCode) {
  // 0x7E and 0x7F sit on either side of the limit. A zero character counts as below it, so 0x3B is
  // not returned for the second case.
  struct Case {
    uint8_t character, scan, expected;
  } cases[] = {{0x1B, 0x01, 0x1B}, {0x00, 0x3B, 0x00}, {0x7E, 0x29, 0x7E},
               {0x7F, 0x0E, 0x0E}, {0xE0, 0x48, 0x48}, {0xFF, 0x00, 0x00}};
  for (const Case& c : cases) {
    MachineStoreKeystroke(c.character, c.scan);
    EXPECT_EQ(ReadBufferedKey(), c.expected) << int(c.character);
  }
}

TEST_F(KeyboardTest, ReadBufferedKeyWaitsForAKeyThatArrivesLater) {
  // The read has to sit through five retraces before the key appears, so the final count shows
  // that it waits frame by frame and stops once the key is there.
  observer.StoreKeyAt(5, 'q', 0x10);
  EXPECT_EQ(ReadBufferedKey(), 'q');
  EXPECT_EQ(machine().clock.retracesBegun, 5u);
}

}  // namespace
