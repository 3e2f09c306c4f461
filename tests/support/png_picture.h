// A PNG file read back, as stored (rows of palette indices or of RGB
// triples, the two kinds the programs write) and as seen (RGB).
#pragma once
#include <png.h>
#include <stdint.h>

#include <filesystem>
#include <optional>
#include <vector>

struct PngPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb = {};  // red, green, blue of each pixel, row by row
  int colourType = -1;            // PNG_COLOR_TYPE_PALETTE or PNG_COLOR_TYPE_RGB
  std::vector<png_color> palette = {};
  std::vector<std::vector<uint8_t>> rows = {};  // as stored
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// Nothing when the file is missing or not an 8-bit indexed or RGB PNG (a
// file that is no PNG at all ends the test in libpng).
std::optional<PngPicture> ReadPng(const std::filesystem::path& file);
