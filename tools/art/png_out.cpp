/*
 * Enlarges an indexed picture by repeating pixels, turns its 6-bit colours into 8-bit RGB and
 * saves the result as PNG.
 */
#include "tools/art/png_out.h"

#include <stdexcept>

#include "platform/host/png_file.h"

namespace art {

void WriteIndexedPng(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height,
                     const std::vector<Rgb6>& palette, int scale) {
  RgbImage image;
  image.width = width * scale;
  image.height = height * scale;
  image.rgb.resize(size_t(image.width) * image.height * 3);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // Integer division picks the source pixel: at scale 3, output column 7 reads column 2. An
      // index beyond the palette throws through at().
      const Rgb6 colour = palette.at(pixels[size_t(y / scale) * width + x / scale]);
      uint8_t* px = image.At(x, y);
      px[0] = ExpandComponent(colour.red);
      px[1] = ExpandComponent(colour.green);
      px[2] = ExpandComponent(colour.blue);
    }
  if (!WriteRgbPng(path, image)) throw std::runtime_error("cannot write " + path);
}

}  // namespace art
