/*
 * Works out the pixels and colours that scene tests compare the screen with, straight from the
 * embedded artwork. The Put functions draw into an image the caller has already sized. Wave
 * offsets and scroll positions follow from the rotation or frame number alone, so no state carries
 * over between calls.
 */
#include "scene_pictures.h"

#include <cmath>
#include <cstring>

#include "assets.h"

const uint8_t* LogoPixels() { return LogoPicture + 778; }

Palette SceneColours() {
  static const uint8_t kTitle[24] = {0, 0, 0, 60, 60, 60, 28, 52, 60, 0, 40, 60, 0, 28, 52, 0, 16, 48, 0, 8, 40, 0, 0, 28};
  Palette colours;
  std::memcpy(colours.components, LogoPicture + 10, 768);
  std::memcpy(colours.components, kTitle, sizeof kTitle);
  return colours;
}

const uint8_t* FontGlyph(char c) {
  if (c >= 'a' && c <= 'z') return LetterGlyphs + 288 * (c - 'a');
  static const char kSigns[] = "0123456789!@:,?";
  // For a zero code strchr would match the terminator and yield a glyph number past the last sign.
  const char* place = c ? std::strchr(kSigns, c) : nullptr;
  return place ? SignGlyphs + 288 * (place - kSigns) : nullptr;
}

void PutGlyphBlock(std::vector<uint8_t>& image, int x, int y, const uint8_t* glyph) {
  for (int r = 1; r <= 18; ++r)
    for (int col = 0; col < 16; ++col) image[uint16_t((y + r) * 320 + x + col)] = glyph[16 * (r - 1) + col];
}

void PutTitle(std::vector<uint8_t>& image) {
  const char kLower[] = "vurk pent";
  for (int k = 0; k < 9; ++k)
    if (kLower[k] != ' ') PutGlyphBlock(image, 80 + 16 * k, 10, FontGlyph(kLower[k]));
}

std::vector<int> WaveOffsets() { return RotatedWave(0); }

std::vector<int> RotatedWave(int turns) {
  std::vector<int> offsets;
  for (int i = 0; i < 126; ++i) {
    // The double remainder keeps j from going negative: i = 0 after one turn gives 125, then 62,
    // so the offset is round(7 sin 6.2) = -1.
    int j = ((i - turns) % 126 + 126) % 126 % 63;
    offsets.push_back(int(std::lround(7 * std::sin(j / 10.0))));
  }
  return offsets;
}

void PutBandLines(std::vector<uint8_t>& image, int left, int top, int width, int lastLine, int phase,
                  const std::vector<int>& offsets) {
  for (int r = 0; r <= lastLine; ++r) {
    int source = (top + r) * 320 + left;
    for (int k = 0; k < width; ++k) image[uint16_t(source + offsets[r] + phase + k)] = LogoPixels()[source + k];
  }
}

ScrollState ScrollStateAtFrame(int n) {
  // While the line enters, its right edge stays at 320. Once it leaves, the last column shown
  // stays 640: frame 700 shows 260 columns from 381.
  if (n <= 320) return {320 - n, n, 1};
  if (n <= 640) return {0, 320, n - 319};
  return {0, 960 - n, n - 319};
}

uint8_t StripPixel(int r, int c) { return ScrollStripData[1 + 641 * (r - 1) + c]; }

void PutScrollLine(std::vector<uint8_t>& image, int top, const ScrollState& state) {
  for (int r = 1; r <= 18; ++r)
    for (int k = 0; k < state.width; ++k) image[(top + r - 1) * 320 + state.x + k] = StripPixel(r, state.column + k);
}
