/*
 * Readies the emulated machine for drawing tests and compares its window and DAC with expected
 * values. The row and whole-window checks both come down to one scan over byte offsets, which
 * stops at the first difference, saves the current frame as a PNG and returns a failure naming the
 * pixel. The expected vector must hold a byte for each offset compared.
 */
#include "screen_check.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/host/png_file.h"
#include "platform/host/viewer_picture.h"
#include "vga/vga.h"

void ScreenTest::SetUp() {
  ResetMachine(MachineConfig{});
  SetGraphicsMode();
}

// Copies all 65536 bytes, 1536 more than the 64000 of the picture, so later drawing leaves the
// result unchanged.
std::vector<uint8_t> WindowImage() {
  const uint8_t* window = TheMachine().video.graphicsWindow;
  return std::vector<uint8_t>(window, window + 0x10000);
}

::testing::AssertionResult RowsMatch(const std::vector<uint8_t>& expected, int firstRow, int lastRow, const std::string& what) {
  // The cap matters from row 204 on, whose end at 65600 lies past the window's 65536 bytes.
  return OffsetsMatch(expected, firstRow * kWidth, std::min((lastRow + 1) * kWidth, 0x10000), what);
}

::testing::AssertionResult WindowMatches(const std::vector<uint8_t>& expected, const std::string& what) {
  return OffsetsMatch(expected, 0, 0x10000, what);
}

::testing::AssertionResult OffsetsMatch(const std::vector<uint8_t>& expected, int from, int to, const std::string& what) {
  const uint8_t* actual = TheMachine().video.graphicsWindow;
  for (int offset = from; offset < to; ++offset) {
    if (actual[offset] == expected[offset]) continue;
    std::string file = what + "-actual.png";
    // The label becomes a plain file name: "pass 3, scroller" gives pass_3__scroller-actual.png,
    // and a slash cannot point into another folder.
    for (char& c : file)
      if (c == ' ' || c == '/' || c == ',') c = '_';
    WriteIndexedPng(file, CaptureGraphicsFrame(TheMachine()));
    return ::testing::AssertionFailure() << what << ": first difference at x=" << offset % kWidth << " y=" << offset / kWidth
                                         << ": index " << int(actual[offset]) << ", expected " << int(expected[offset])
                                         << " (actual frame in " << file << ")";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult DacMatches(const Palette& expected, int first, int last, const std::string& what) {
  const uint8_t* dac = TheMachine().dac.components;
  // Entries 1 to 8 are components 3 to 26; a mismatch at k = 7 is reported as entry 2, component
  // 1.
  for (int k = 3 * first; k < 3 * (last + 1); ++k) {
    if (dac[k] == expected.components[k]) continue;
    return ::testing::AssertionFailure() << what << ": DAC entry " << k / 3 << " component " << k % 3 << " is "
                                         << int(dac[k]) << ", expected " << int(expected.components[k]);
  }
  return ::testing::AssertionSuccess();
}

Palette MakePalette(const std::function<uint8_t(int, int)>& f) {
  Palette palette;
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) palette.components[3 * i + c] = f(i, c);
  return palette;
}
