// Pictures as the front ends and the asset tools pass them around, and the
// one rule that turns the DAC's 6-bit components into 8-bit colour.
#pragma once
#include <stdint.h>

#include <cstddef>
#include <vector>

struct IndexedFrame {
  static constexpr int kWidth = 320, kHeight = 200;
  std::vector<uint8_t> pixels;    // 320 x 200 palette indices
  std::vector<uint8_t> palette;   // 256 entries of 8-bit red, green, blue
};

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;       // width x height x 3
  uint8_t* At(int x, int y) { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// A 6-bit DAC component as an 8-bit one: c << 2 | c >> 4, so 63 is 255.
constexpr uint8_t ExpandComponent(uint8_t component) { return static_cast<uint8_t>(component << 2 | component >> 4); }
