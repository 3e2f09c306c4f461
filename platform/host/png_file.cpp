/*
 * Writes pictures to PNG files through libpng, paletted for an indexed frame and truecolour for an
 * RGB one. Both public functions go through one template that opens the file, sets up libpng,
 * writes the rows and closes the file; each passes a callable that fills in its own header. A
 * libpng error while writing jumps back into that template, which then returns false.
 */
#include "platform/host/png_file.h"

#include <png.h>

#include <cstdio>

namespace {

// Releases libpng's structures and the file on each return path of WritePng, taking whichever
// members were set by then.
struct PngWriter {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriter() {
    if (png) png_destroy_write_struct(&png, &info);
    if (file) std::fclose(file);
  }
};

// A failed write is the caller's to report, in its own words.
[[noreturn]] void FailQuietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

// Writes rows of `rowBytes` each; the header has been set by `describe`.
template <typename Describe>
bool WritePng(const std::string& path, int width, int height, size_t rowBytes, const uint8_t* data, Describe describe) {
  PngWriter writer;
  writer.file = std::fopen(path.c_str(), "wb");
  if (!writer.file) return false;
  writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, FailQuietly, IgnoreWarning);
  if (!writer.png) return false;
  writer.info = png_create_info_struct(writer.png);
  // setjmp returns 0 at first and nonzero when FailQuietly jumps back, so an error in a later
  // libpng call leaves here with false.
  if (!writer.info || setjmp(png_jmpbuf(writer.png))) return false;
  png_init_io(writer.png, writer.file);
  describe(writer.png, writer.info, width, height);
  png_write_info(writer.png, writer.info);
  for (int y = 0; y < height; ++y) png_write_row(writer.png, const_cast<uint8_t*>(data + y * rowBytes));
  png_write_end(writer.png, nullptr);
  // Buffered bytes may reach the disk only at the close, so its result decides success. Clearing
  // the pointer keeps the destructor from closing the file twice.
  bool closed = std::fclose(writer.file) == 0;
  writer.file = nullptr;
  return closed;
}

}  // namespace

bool WriteIndexedPng(const std::string& path, const IndexedFrame& frame) {
  return WritePng(path, IndexedFrame::kWidth, IndexedFrame::kHeight, IndexedFrame::kWidth, frame.pixels.data(),
                  [&](png_structp png, png_infop info, int width, int height) {
                    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
                    png_color colours[256];
                    for (int i = 0; i < 256; ++i)
                      colours[i] = {frame.palette[i * 3], frame.palette[i * 3 + 1], frame.palette[i * 3 + 2]};
                    png_set_PLTE(png, info, colours, 256);
                  });
}

bool WriteRgbPng(const std::string& path, const RgbImage& image) {
  return WritePng(path, image.width, image.height, static_cast<size_t>(image.width) * 3, image.rgb.data(),
                  [](png_structp png, png_infop info, int width, int height) {
                    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
                  });
}
