// What the scene's parts should draw, worked out from the artwork alone.
#pragma once
#include <stdint.h>

#include <vector>

#include "vga/palette_fades.h"

// The logo's 320 x 200 pixels.
const uint8_t* LogoPixels();
// The logo's palette with the title colours over entries 0 to 7.
Palette SceneColours();
// The font's glyph for a small letter or sign, or none.
const uint8_t* FontGlyph(char c);
// Glyph rows 1..18 on rows y + 1 .. y + 18 from column x, offsets wrapping.
void PutGlyphBlock(std::vector<uint8_t>& image, int x, int y, const uint8_t* glyph);
// "VuRK PeNT" as the scene writes it at (80, 10).
void PutTitle(std::vector<uint8_t>& image);
// round(7 sin(j / 10)) for j = i mod 63, i = 0..125.
std::vector<int> WaveOffsets();
// The offsets after `turns` rotations (last entry to the top each time).
std::vector<int> RotatedWave(int turns);
// Logo lines 0..lastLine copied into image the way the band draws them.
void PutBandLines(std::vector<uint8_t>& image, int left, int top, int width, int lastLine, int phase,
                  const std::vector<int>& offsets);

// The scroller before its drawing in frame n of a round (1..959).
struct ScrollState {
  int x, width, column;
};
ScrollState ScrollStateAtFrame(int n);
// Strip row r (1..18), column c (0..640) as the artwork holds it: the row's
// bytes follow the strip's leading byte, column 0 first.
uint8_t StripPixel(int r, int c);
// The columns the scroller shows in that state, on rows top .. top + 17.
void PutScrollLine(std::vector<uint8_t>& image, int top, const ScrollState& state);
