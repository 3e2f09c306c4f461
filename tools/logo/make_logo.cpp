// Writes the title picture:
//   make_logo CAPITALS_DRAWING OUTPUT_DIR [--preview PREVIEW_DIR]
#include <fstream>
#include <stdexcept>
#include <string>

#include "tools/art/binary_file.h"
#include "tools/art/tool_main.h"
#include "tools/logo/title_logo.h"

namespace {

constexpr int PreviewScale = 3;  // enlargement of the preview picture

// The drawing is read and checked before anything is written, so a malformed one, on which
// ReadCapitals throws, leaves no new picture behind.
void MakeLogo(const art::ToolPaths& paths) {
  std::ifstream drawing(paths.source);
  if (!drawing) throw std::runtime_error("cannot read " + paths.source);
  const std::vector<uint8_t> pixels = logo::LogoPixels(logo::ReadCapitals(drawing));
  const std::vector<art::Rgb6> palette = logo::LogoPalette();
  // The RIX file and the preview share one set of pixels and one palette, so the preview shows
  // exactly what is stored; without a preview directory it is skipped.
  art::WriteBinary(paths.output + "/logo.rix", logo::RixFile(pixels, palette));
  if (!paths.preview.empty())
    art::WriteIndexedPng(paths.preview + "/logo.png", pixels, logo::PictureWidth, logo::PictureHeight, palette,
                         PreviewScale);
}

}  // namespace

int main(int argc, char** argv) { return art::RunAssetTool(argc, argv, "make_logo", "CAPITALS_DRAWING", MakeLogo); }
