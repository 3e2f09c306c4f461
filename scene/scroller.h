// The scroller: a strip of 18 rows of 640 columns of lettering that enters at
// the right edge of the screen, crosses it and leaves at the left edge, one
// pixel a frame, 959 frames a round.
#pragma once
#include <stdint.h>

constexpr uint16_t kScrollRows = 18;
constexpr uint16_t kScrollRowBytes = 641;

// Working copy of the strip; row r (1..18), column c (0..640) at [r - 1][c].
// Column 0 is never shown: the window starts at column 1.
extern uint8_t ScrollStrip[kScrollRows][kScrollRowBytes];
// First strip column shown, 1..640.
extern uint16_t ScrollColumn;
// Screen column of the strip's left edge, 0..319.
extern uint16_t ScrollX;
// Columns shown, 1..320.
extern uint16_t ScrollWidth;

void ResetScroller();
void LoadScrollStrip();
// width columns of every strip row from column start, row 1 on row top;
// start + width - 1 must stay within the row's columns 0..640.
void DrawScrollStrip(uint16_t x, uint16_t top, uint16_t width, uint16_t start);
// On by one frame: the strip grows in from the right while ScrollX is above
// 0, then moves left at full width, then shrinks away at the left edge.
void AdvanceScroller();
