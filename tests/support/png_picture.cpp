/*
 * Reads a PNG through libpng into its stored rows and palette, then turns those into one flat RGB
 * buffer. Indexed and RGB files can thus be compared by the colours they show, while tests of the
 * storage still have the rows.
 */
#include "tests/support/png_picture.h"

#include <cstdio>

namespace {

// The pixels as seen: an index through the palette, or the stored triple.
std::vector<uint8_t> SeenColours(const PngPicture& picture) {
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(picture.width) * picture.height * 3);
  for (const std::vector<uint8_t>& row : picture.rows) {
    if (picture.colourType == PNG_COLOR_TYPE_RGB) {
      rgb.insert(rgb.end(), row.begin(), row.end());
      continue;
    }
    for (uint8_t index : row) {
      // An index past the end of the palette becomes black instead of reading beyond it.
      const png_color colour = index < picture.palette.size() ? picture.palette[index] : png_color{};
      rgb.insert(rgb.end(), {colour.red, colour.green, colour.blue});
    }
  }
  return rgb;
}

}  // namespace

std::optional<PngPicture> ReadPng(const std::filesystem::path& file) {
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_read_info(png, info);
  PngPicture picture;
  png_uint_32 width, height;
  int depth;
  png_get_IHDR(png, info, &width, &height, &depth, &picture.colourType, nullptr, nullptr, nullptr);
  picture.width = static_cast<int>(width), picture.height = static_cast<int>(height);
  png_colorp colours;
  int count = 0;
  // Without a palette chunk the vector stays empty. The entries are copied because libpng owns
  // `colours` and frees them with the read structure.
  if (png_get_PLTE(png, info, &colours, &count)) picture.palette.assign(colours, colours + count);
  picture.rows.assign(height, std::vector<uint8_t>(png_get_rowbytes(png, info)));
  for (std::vector<uint8_t>& row : picture.rows) png_read_row(png, row.data(), nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  const bool known =
      depth == 8 && (picture.colourType == PNG_COLOR_TYPE_PALETTE || picture.colourType == PNG_COLOR_TYPE_RGB);
  // SeenColours takes a row byte as a whole index or one component, so other depths and colour
  // types must leave before it.
  if (!known) return std::nullopt;
  picture.rgb = SeenColours(picture);
  return picture;
}
