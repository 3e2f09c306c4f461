// The wobbling band: lines of the logo copied back onto the screen, each
// pushed sideways by its entry of WobbleTable and all by BandPhase, so that a
// wave runs down the logo while it drifts right across the screen.
#pragma once
#include <stdint.h>

// The band's drift to the right in pixels, 1..320.
extern uint16_t BandPhase;

// Lines 0..lastLine: width pixels of logo row top + r from column left, to
// that place moved on by WobbleTable[r] + BandPhase. A line past the right
// edge continues on the next row; offsets wrap at 65536.
void DrawWobbleBand(uint16_t left, uint16_t top, uint16_t width, uint16_t lastLine);
// Moves every entry of WobbleTable one line down, the last to the top.
void RotateWobbleTable();
