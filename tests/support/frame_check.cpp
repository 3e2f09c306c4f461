/*
 * Compares window bytes or DAC components, taken from the running machine or from a dump, with
 * expected ones and stops at the first difference. The public overloads choose the source and turn
 * rows into offsets, then share OffsetsMatchIn or DacMatchesIn. The picture travels as a function,
 * so a frame is captured and written only on a mismatch. Dump overloads check the size of the data
 * first, because the loops index raw pointers.
 */
#include "tests/support/frame_check.h"

#include <algorithm>

#include "platform/host/png_file.h"
#include "platform/host/viewer_picture.h"
#include "platform/machine/machine.h"
#include "vga/vga.h"

namespace {

constexpr int kWindowBytes = 0x10000;

// The picture a dump shows: its window through its DAC.
IndexedFrame DumpFrame(const MachineDump& dump) {
  IndexedFrame frame;
  // Just the front of the window is picture. The window must be at least this long, which
  // RowsMatch checks before any picture is asked for.
  frame.pixels.assign(dump.window.begin(), dump.window.begin() + IndexedFrame::kWidth * IndexedFrame::kHeight);
  for (uint8_t component : dump.dac) frame.palette.push_back(ExpandComponent(component));
  return frame;
}

// Where the actual frame of a mismatch named `what` is written.
std::string ActualFrameFile(const std::string& what) {
  // Replacing these characters keeps the name a single file in the current folder: "fade, step
  // 1/2" gives "fade__step_1_2-actual.png".
  std::string file = what + "-actual.png";
  for (char& c : file)
    if (c == ' ' || c == '/' || c == ',') c = '_';
  return file;
}

// The window `actual` against `expected` over offsets from .. to - 1; on a
// mismatch the picture it shows is written.
::testing::AssertionResult OffsetsMatchIn(const uint8_t* actual, const std::function<IndexedFrame()>& picture,
                                          const std::vector<uint8_t>& expected, int from, int to,
                                          const std::string& what) {
  // Neither side is checked for size here, so both must hold at least `to` bytes; an empty span
  // matches.
  for (int offset = from; offset < to; ++offset) {
    if (actual[offset] == expected[offset]) continue;
    const std::string file = ActualFrameFile(what);
    WriteIndexedPng(file, picture());
    // With rows of 320 bytes, offset 1000 is reported as x=40 y=3.
    return ::testing::AssertionFailure() << what << ": first difference at x=" << offset % kScreenWidth
                                         << " y=" << offset / kScreenWidth << ": index " << int(actual[offset])
                                         << ", expected " << int(expected[offset]) << " (actual frame in " << file
                                         << ")";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult MachineOffsetsMatch(const std::vector<uint8_t>& expected, int from, int to,
                                               const std::string& what) {
  const auto viewerPicture = [] { return CaptureGraphicsFrame(TheMachine()); };
  return OffsetsMatchIn(TheMachine().video.graphicsWindow, viewerPicture, expected, from, to, what);
}

// lastRow is inclusive, hence the + 1. The cap matters for the partial row at the end: with 320
// bytes a row, row 204 would end at 65600, beyond the window's 65536.
int RowsEnd(int lastRow) { return std::min((lastRow + 1) * kScreenWidth, kWindowBytes); }

::testing::AssertionResult DacMatchesIn(const uint8_t* dac, const Palette& expected, int first, int last,
                                        const std::string& what) {
  // Entries are inclusive and hold three components: 10..12 covers components 30 to 38. A range
  // with last below first compares nothing and succeeds.
  for (int k = 3 * first; k < 3 * (last + 1); ++k) {
    if (dac[k] == expected.components[k]) continue;
    return ::testing::AssertionFailure() << what << ": DAC entry " << k / 3 << " component " << k % 3 << " is "
                                         << int(dac[k]) << ", expected " << int(expected.components[k]);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult RowsMatch(const std::vector<uint8_t>& expected, int firstRow, int lastRow,
                                     const std::string& what) {
  // `expected` is indexed by window offset, so it stays a whole image even when a few rows are
  // compared.
  return MachineOffsetsMatch(expected, firstRow * kScreenWidth, RowsEnd(lastRow), what);
}

::testing::AssertionResult OffsetsMatch(const std::vector<uint8_t>& expected, int from, int to,
                                        const std::string& what) {
  return MachineOffsetsMatch(expected, from, to, what);
}

::testing::AssertionResult WindowMatches(const std::vector<uint8_t>& expected, const std::string& what) {
  return MachineOffsetsMatch(expected, 0, kWindowBytes, what);
}

::testing::AssertionResult RowsMatch(const MachineDump& dump, const std::vector<uint8_t>& expected, int firstRow,
                                     int lastRow, const std::string& what) {
  if (dump.window.size() != size_t(kWindowBytes)) return ::testing::AssertionFailure() << what << ": no dump was read";
  const auto dumpPicture = [&] { return DumpFrame(dump); };
  return OffsetsMatchIn(dump.window.data(), dumpPicture, expected, firstRow * kScreenWidth, RowsEnd(lastRow), what);
}

::testing::AssertionResult DacMatches(const Palette& expected, int first, int last, const std::string& what) {
  return DacMatchesIn(TheMachine().dac.components, expected, first, last, what);
}

::testing::AssertionResult DacMatches(const MachineDump& dump, const Palette& expected, int first, int last,
                                      const std::string& what) {
  if (dump.dac.size() != sizeof expected.components)
    return ::testing::AssertionFailure() << what << ": no dump was read";
  return DacMatchesIn(dump.dac.data(), expected, first, last, what);
}

Palette MakePalette(const std::function<uint8_t(int, int)>& f) {
  Palette palette;
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) palette.components[3 * i + c] = f(i, c);
  return palette;
}

std::vector<uint8_t> WindowImage() {
  const uint8_t* window = TheMachine().video.graphicsWindow;
  // A copy, so later drawing does not alter an image kept for comparison.
  return std::vector<uint8_t>(window, window + kWindowBytes);
}
