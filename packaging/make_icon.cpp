// The desktop icon, made from the intro's logo: the lettering of the RIX3
// picture, at its own pixels, centred on a transparent 256 x 256 square
// (the picture's black is its background).
//   make_icon LOGO.rix ICON.png
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// RIX3: a 10-byte head, 256 palette entries of 6-bit red, green and blue,
// then 320 x 200 palette indices.
constexpr size_t kHeadBytes = 10, kPaletteBytes = 768;
constexpr int kWidth = 320, kHeight = 200, kIconSize = 256;

uint8_t Expand(uint8_t component) { return static_cast<uint8_t>(component << 2 | component >> 4); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return std::fprintf(stderr, "usage: make_icon LOGO.rix ICON.png\n"), 2;
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> rix((std::istreambuf_iterator<char>(in)), {});
  if (rix.size() != kHeadBytes + kPaletteBytes + kWidth * kHeight)
    return std::fprintf(stderr, "make_icon: %s is not a 320 x 200 RIX3 picture\n", argv[1]), 1;
  const uint8_t* palette = &rix[kHeadBytes];
  const uint8_t* pixels = palette + kPaletteBytes;
  auto lit = [&](int x, int y) {
    const uint8_t* colour = &palette[pixels[y * kWidth + x] * 3];
    return colour[0] || colour[1] || colour[2];
  };
  int left = kWidth, right = -1, top = kHeight, bottom = -1;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (lit(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  if (right < 0 || right - left >= kIconSize) return std::fprintf(stderr, "make_icon: the lettering does not fit\n"), 1;

  std::vector<uint8_t> icon(kIconSize * kIconSize * 4, 0);
  int offsetX = (kIconSize - (right - left + 1)) / 2 - left, offsetY = (kIconSize - (bottom - top + 1)) / 2 - top;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      if (!lit(x, y)) continue;
      uint8_t* out = &icon[((y + offsetY) * kIconSize + x + offsetX) * 4];
      const uint8_t* colour = &palette[pixels[y * kWidth + x] * 3];
      out[0] = Expand(colour[0]), out[1] = Expand(colour[1]), out[2] = Expand(colour[2]), out[3] = 255;
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = image.height = kIconSize;
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, argv[2], 0, icon.data(), 0, nullptr))
    return std::fprintf(stderr, "make_icon: cannot write %s: %s\n", argv[2], image.message), 1;
  return 0;
}
