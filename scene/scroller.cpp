/*
 * Keeps a window onto the strip as three numbers: screen column, first strip column and width.
 * ResetScroller must come before the first draw, then each frame draws and advances.
 */
#include "scene/scroller.h"

#include "assets.h"
#include "platform/api/video_memory.h"
#include "vga/vga.h"

namespace {

constexpr uint16_t kLastStartColumn = 321;  // beyond it the strip's end is in view
constexpr uint16_t kRoundEndColumn = 641;   // the whole strip has left the screen
constexpr uint16_t kEntryX = 320;           // one beyond the right edge

}  // namespace

uint8_t ScrollStrip[kScrollRows][kScrollRowBytes];
uint16_t ScrollColumn;
uint16_t ScrollX;
uint16_t ScrollWidth;

void ResetScroller() {
  ScrollColumn = 1;
  ScrollX = 319;
  ScrollWidth = 1;
}

void LoadScrollStrip() {
  for (uint16_t r = 1; r <= kScrollRows; ++r)
    for (uint16_t c = 0; c < kScrollRowBytes; ++c)
      ScrollStrip[r - 1][c] = ScrollStripData[1 + kScrollRowBytes * (r - 1) + c];
}

void DrawScrollStrip(uint16_t x, uint16_t top, uint16_t width, uint16_t start) {
  for (uint16_t r = 1; r <= kScrollRows; ++r)
    VgaWindowCopyIn(PixelOffset(x, static_cast<uint16_t>(top + r - 1)), &ScrollStrip[r - 1][start], width);
}

void AdvanceScroller() {
  if (ScrollX == 0)
    ++ScrollColumn;
  else
    ++ScrollWidth;
  // Keeps start + width - 1 at 640 or less: start 322 goes with width 319.
  if (ScrollColumn > kLastStartColumn) --ScrollWidth;
  if (ScrollColumn == kRoundEndColumn) {
    ScrollColumn = 1;
    ScrollWidth = 1;
    // The decrement below still follows, so the new round starts at 319, as after ResetScroller.
    ScrollX = kEntryX;
  }
  // At the left edge this cancels the decrement, which would wrap the unsigned 0 to 65535.
  if (ScrollX == 0) ScrollX = 1;
  --ScrollX;
}
