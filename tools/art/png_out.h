// Writes preview pictures so artwork can be judged by eye.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Rgb6 {
  uint8_t red, green, blue;  // VGA DAC values, 0..63
};

// Writes indexed pixels through a 6-bit palette as an RGB PNG, each pixel
// enlarged to scale x scale.
void WriteIndexedPng(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height,
                     const std::vector<Rgb6>& palette, int scale);

}  // namespace art
