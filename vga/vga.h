// The lowest layer of the graphics side: mode switches, the retrace wait
// that paces every effect, DAC entry writes, frame-buffer addressing and
// fills, and the keyboard test and read on the BIOS keyboard ring.
#pragma once
#include <stdint.h>

constexpr uint16_t kScreenWidth = 320;  // pixels a row in mode 13h, and bytes
constexpr uint8_t kFullLevel = 63;      // the largest DAC component

// Video mode 13h, 320 x 200 with 256 colours: frame buffer cleared to index 0.
void SetGraphicsMode();
// Video mode 03h, 80 x 25 colour text.
void SetTextMode();
// Returns at the end of the next vertical retrace, at the start of a frame.
void WaitRetrace();
void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
// x + 320 * (y mod 256), modulo 65536; nothing is checked.
uint16_t PixelOffset(uint16_t x, uint16_t y);
// count bytes of value from offset upwards, wrapping at 65536.
void FillRun(uint16_t offset, uint16_t count, uint8_t value);
// Columns x1..x2, rows y1..y2, both corners included, column by column;
// nothing is clipped and the offsets wrap at 65536.
void FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
// True when the BIOS keyboard ring holds a keystroke; nothing is taken.
bool KeyWaiting();
// Waits for a keystroke and takes it: the character code when below 7Fh,
// otherwise the scan code.
uint8_t ReadBufferedKey();
