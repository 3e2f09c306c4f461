/*
 * Blackens the screen in place, never redrawing what is left, so colour 1 must already fill it and
 * PulsePalette's entry 1 must be at its starting level; CloseScene sets up both.
 */
#include "scene/collapse.h"

#include "scene/scene_state.h"
#include "vga/palette_fades.h"
#include "vga/vga.h"

namespace {

constexpr uint16_t kCollapseFrames = 100;
constexpr uint16_t kFadeAfterFrame = 35;      // entry 1 starts to fade on the frame after
constexpr uint16_t kDoubleColumnsFrom = 45;   // sides close two columns a frame from here
constexpr uint8_t kScreenColour = 1;
constexpr uint8_t kBlack = 0;

void ClearRow(int16_t y) { FillRect(0, y, 319, y, kBlack); }

void ClearColumns(int16_t x, int16_t columns) { FillRect(x, 0, static_cast<int16_t>(x + columns - 1), 200, kBlack); }

}  // namespace

void CollapseScreen() {
  int16_t top = 0, bottom = 200, left = 0, right = 320;
  for (uint16_t i = 1; i <= kCollapseFrames; ++i) {
    ClearRow(top);
    ClearRow(bottom);
    int16_t columns = i < kDoubleColumnsFrom ? 1 : 2;
    ClearColumns(left, columns);
    ClearColumns(right, columns);
    ++top, --bottom, ++left, --right;
    if (i > kFadeAfterFrame) StepRangeDown(kScreenColour, kScreenColour, PulsePalette);
    // The sides take 44 single and 56 double steps, 156 columns on the left; with the rows closing
    // on row 100, columns 156 to 165 of it stay.
    if (i >= kDoubleColumnsFrom) ++left, --right;
    WaitRetrace();
  }
}
