// Writes the title picture:  make_logo FONT_FILE OUTPUT_DIR [--preview PREVIEW_DIR]
#include <cstdio>
#include <exception>
#include <string>

#include "../art/binary_file.h"
#include "title_logo.h"

namespace {

constexpr int PreviewScale = 3;  // enlargement of the preview picture

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--preview")) {
    std::fprintf(stderr, "usage: %s FONT_FILE OUTPUT_DIR [--preview PREVIEW_DIR]\n", argv[0]);
    return 2;
  }
  try {
    art::OutlineFont blockFont(argv[1]);
    const std::vector<uint8_t> pixels = logo::logoPixels(blockFont);
    const std::vector<art::Rgb6> palette = logo::logoPalette();
    art::writeBinary(std::string(argv[2]) + "/logo.rix", logo::rixFile(pixels, palette));
    if (argc == 5)
      art::writeIndexedPng(std::string(argv[4]) + "/logo.png", pixels, logo::PictureWidth, logo::PictureHeight, palette,
                           PreviewScale);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_logo: %s\n", error.what());
    return 1;
  }
  return 0;
}
