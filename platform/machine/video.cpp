#include "platform/machine/video.h"

#include <cstring>

namespace {

// Text colours 0 to 15 map to these of the 64 EGA-compatible DAC entries.
constexpr uint8_t kAttributePalette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// EGA colour number rgbRGB: the upper-case bits give 2/3 of full scale, the
// lower-case ones 1/3.
void EgaColour(uint8_t number, uint8_t rgb[3]) {
  constexpr uint8_t kPrimaryBit[3] = {2, 1, 0};
  for (int c = 0; c < 3; ++c) {
    uint8_t primary = (number >> kPrimaryBit[c]) & 1;
    uint8_t secondary = (number >> (kPrimaryBit[c] + 3)) & 1;
    rgb[c] = static_cast<uint8_t>(primary * 42 + secondary * 21);
  }
}

void LoadTextPalette(VgaDac& dac) {
  uint8_t table[256 * 3] = {};
  for (uint8_t i = 0; i < 64; ++i) EgaColour(i, &table[i * 3]);
  DacLoad(dac, table, 0, 256);
}

// Grey ramp of entries 16 to 31 of the 256-colour default palette.
constexpr uint8_t kDefaultGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// 24 hues around the colour wheel between a full and a low component value.
void HueWheel(uint8_t full, uint8_t low, uint8_t* out) {
  int step = (full - low) / 4;
  for (int hue = 0; hue < 24; ++hue) {
    int sector = hue / 4, position = hue % 4;
    int rising = low + step * position, falling = full - step * position;
    int r, g, b;
    switch (sector) {
      case 0: r = rising; g = low; b = full; break;
      case 1: r = full; g = low; b = falling; break;
      case 2: r = full; g = rising; b = low; break;
      case 3: r = falling; g = full; b = low; break;
      case 4: r = low; g = full; b = rising; break;
      default: r = low; g = falling; b = full; break;
    }
    out[hue * 3] = static_cast<uint8_t>(r);
    out[hue * 3 + 1] = static_cast<uint8_t>(g);
    out[hue * 3 + 2] = static_cast<uint8_t>(b);
  }
}

void LoadGraphicsPalette(VgaDac& dac) {
  uint8_t table[256 * 3] = {};
  for (uint8_t i = 0; i < 16; ++i) FixedTextColour(i, &table[i * 3]);
  for (uint8_t i = 0; i < 16; ++i) std::memset(&table[(16 + i) * 3], kDefaultGreys[i], 3);
  // Three brightnesses, each at three saturations, of 24 hues: entries 32 to 247.
  constexpr uint8_t kFull[3] = {63, 28, 16};
  int entry = 32;
  for (uint8_t full : kFull) {
    uint8_t lows[3] = {0, static_cast<uint8_t>(full / 2), static_cast<uint8_t>(full * 5 / 7)};
    for (uint8_t low : lows) {
      HueWheel(full, low, &table[entry * 3]);
      entry += 24;
    }
  }
  DacLoad(dac, table, 0, 256);
}

}  // namespace

bool HasDac(Adapter adapter) { return adapter == Adapter::Vga || adapter == Adapter::Mcga; }

bool HasRetraceStatus(Adapter adapter) { return adapter != Adapter::Mda; }

uint8_t DisplayCode(Adapter adapter) {
  switch (adapter) {
    case Adapter::Vga: return 0x08;
    case Adapter::Mcga: return 0x0B;
    case Adapter::Ega: return 0x04;
    case Adapter::Cga: return 0x02;
    case Adapter::Mda: return 0x01;
    case Adapter::None: return 0x00;
  }
  return 0x00;
}

uint32_t FrameRateMilliHz(Adapter adapter) { return HasDac(adapter) ? 70086 : 60000; }

uint8_t TextColourDacEntry(uint8_t colour) { return kAttributePalette[colour & 15]; }

void FixedTextColour(uint8_t colour, uint8_t rgb[3]) { EgaColour(kAttributePalette[colour & 15], rgb); }

void SetVideoMode(Video& video, VgaDac& dac, uint8_t mode) {
  video.mode = mode;
  video.cursorColumn = 0;
  video.cursorRow = 0;
  if (mode == 0x13) {
    std::memset(video.graphicsWindow, 0, sizeof video.graphicsWindow);
    LoadGraphicsPalette(dac);
  } else {
    for (uint32_t i = 0; i < sizeof video.textMemory; i += 2) {
      video.textMemory[i] = ' ';
      video.textMemory[i + 1] = 0x07;
    }
    LoadTextPalette(dac);
  }
}

uint8_t read_p3da(bool inRetrace, Adapter adapter) {
  if (!HasRetraceStatus(adapter)) return 0xFF;
  return inRetrace ? 0x09 : 0x00;
}
