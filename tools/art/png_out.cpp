#include "png_out.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace art {

namespace {

// The DAC's 6-bit level widened to 8 bits so 63 becomes 255.
uint8_t widen(uint8_t level6) { return uint8_t((level6 << 2) | (level6 >> 4)); }

std::vector<uint8_t> enlargedRow(const uint8_t* source, int width, const std::vector<Rgb6>& palette, int scale) {
  std::vector<uint8_t> row;
  row.reserve(size_t(width) * scale * 3);
  for (int x = 0; x < width; ++x) {
    const Rgb6 colour = palette.at(source[x]);
    for (int i = 0; i < scale; ++i) {
      row.push_back(widen(colour.red));
      row.push_back(widen(colour.green));
      row.push_back(widen(colour.blue));
    }
  }
  return row;
}

}  // namespace

void writeIndexedPng(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height,
                     const std::vector<Rgb6>& palette, int scale) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng failed writing " + path);
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, width * scale, height * scale, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    std::vector<uint8_t> row = enlargedRow(&pixels[size_t(y) * width], width, palette, scale);
    for (int i = 0; i < scale; ++i) png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
}

}  // namespace art
