// Lays raw `intro --dump N:FILE.bin` states out as one PNG: each 320 x 200
// frame through its DAC, stretched to 320 x 240 (the 4:3 of the monitor) by
// repeating rows, with its caption under it in the scene's own title font.
//
//   compose_contact_sheet OUT.png COLUMNS CAPTION=DUMP.bin...
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/host/machine_dump.h"
#include "platform/host/png_file.h"
#include "tools/art/title_caption.h"

namespace {

constexpr int kFrameWidth = 320, kFrameHeight = 200;
constexpr int kCellHeight = 240;            // 4:3
constexpr int kCaptionHeight = 24;          // one line of 18-row glyphs with a margin
constexpr int kGap = 4;                     // dark grey between cells
constexpr uint8_t kGraphicsMode = 0x13;
constexpr uint8_t kGapGrey = 40;

bool ReadGraphicsDump(const std::string& path, MachineDump& dump) {
  return ReadMachineDump(path, dump) && dump.mode == kGraphicsMode;
}

// Output row y of a cell shows frame row y * 200 / 240.
void PutFrame(RgbImage& sheet, int left, int top, const MachineDump& dump) {
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kFrameWidth; ++x) {
      const uint8_t* entry = &dump.dac[3 * dump.window[(y * kFrameHeight / kCellHeight) * kFrameWidth + x]];
      uint8_t* px = sheet.At(left + x, top + y);
      for (int c = 0; c < 3; ++c) px[c] = ExpandComponent(entry[c]);
    }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: compose_contact_sheet OUT.png COLUMNS CAPTION=DUMP.bin...\n");
    return 2;
  }
  const int columns = std::atoi(argv[2]);
  const int cells = argc - 3;
  if (columns < 1) return std::fprintf(stderr, "compose_contact_sheet: bad column count\n"), 2;
  const int rows = (cells + columns - 1) / columns;
  const int pitchX = kFrameWidth + kGap, pitchY = kCellHeight + kCaptionHeight + kGap;
  RgbImage sheet{kGap + columns * pitchX, kGap + rows * pitchY, {}};
  sheet.rgb.assign(size_t(sheet.width) * sheet.height * 3, kGapGrey);
  for (int i = 0; i < cells; ++i) {
    std::string cell = argv[3 + i];
    size_t equals = cell.find('=');
    if (equals == std::string::npos) return std::fprintf(stderr, "compose_contact_sheet: '%s' is not CAPTION=DUMP.bin\n", cell.c_str()), 2;
    MachineDump dump;
    if (!ReadGraphicsDump(cell.substr(equals + 1), dump))
      return std::fprintf(stderr, "compose_contact_sheet: '%s' is no graphics-mode dump\n", cell.substr(equals + 1).c_str()), 1;
    const int left = kGap + (i % columns) * pitchX, top = kGap + (i / columns) * pitchY;
    PutFrame(sheet, left, top, dump);
    for (int y = top + kCellHeight; y < top + kCellHeight + kCaptionHeight; ++y)
      std::memset(sheet.At(left, y), 0, kFrameWidth * 3);
    PutTitleCaption(sheet, left + 4, top + kCellHeight + 3, cell.substr(0, equals), kFrameWidth);
  }
  if (!WriteRgbPng(argv[1], sheet)) return std::fprintf(stderr, "compose_contact_sheet: cannot write %s\n", argv[1]), 1;
  return 0;
}
