// Writes the title picture:  make_logo OUTPUT_DIR [--preview PREVIEW_DIR]
#include <string>

#include "tools/art/binary_file.h"
#include "tools/art/tool_main.h"
#include "tools/logo/title_logo.h"

namespace {

constexpr int PreviewScale = 3;  // enlargement of the preview picture

void MakeLogo(const art::ToolPaths& paths) {
  const std::vector<uint8_t> pixels = logo::logoPixels();
  const std::vector<art::Rgb6> palette = logo::logoPalette();
  art::WriteBinary(paths.output + "/logo.rix", logo::rixFile(pixels, palette));
  if (!paths.preview.empty())
    art::WriteIndexedPng(paths.preview + "/logo.png", pixels, logo::PictureWidth, logo::PictureHeight, palette,
                         PreviewScale);
}

}  // namespace

int main(int argc, char** argv) { return art::RunAssetTool(argc, argv, "make_logo", nullptr, MakeLogo); }
