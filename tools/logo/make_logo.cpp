// Writes the title picture:  make_logo OUTPUT_DIR [--preview PREVIEW_DIR]
#include <string>

#include "../art/binary_file.h"
#include "../art/tool_main.h"
#include "title_logo.h"

namespace {

constexpr int PreviewScale = 3;  // enlargement of the preview picture

void MakeLogo(const art::ToolPaths& paths) {
  const std::vector<uint8_t> pixels = logo::logoPixels();
  const std::vector<art::Rgb6> palette = logo::logoPalette();
  art::writeBinary(paths.output + "/logo.rix", logo::rixFile(pixels, palette));
  if (!paths.preview.empty())
    art::writeIndexedPng(paths.preview + "/logo.png", pixels, logo::PictureWidth, logo::PictureHeight, palette,
                         PreviewScale);
}

}  // namespace

int main(int argc, char** argv) { return art::RunAssetTool(argc, argv, "make_logo", nullptr, MakeLogo); }
