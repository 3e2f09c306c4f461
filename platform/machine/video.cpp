#include "platform/machine/video.h"

#include <algorithm>
#include <cstring>

#include "platform/api/ports.h"
#include "platform/machine/machine.h"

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

// Splits a run at the end of a window of `size` bytes (a power of two) so that
// it continues at offset 0, as a 16-bit segment offset does.
template <typename Copy>
void ForEachWrappedPiece(uint32_t size, uint16_t offset, uint16_t count, Copy copy) {
  uint32_t start = offset & (size - 1);
  uint32_t done = 0;
  while (done < count) {
    uint32_t piece = std::min<uint32_t>(count - done, size - start);
    copy(start, done, piece);
    done += piece;
    start = 0;
  }
}

constexpr uint32_t kTextMemoryBytes = kTextMemoryMask + 1;
constexpr uint16_t kRowBytes = kTextColumns * 2;

uint8_t* Cell(Video& video, uint8_t column, uint8_t row) { return &video.textMemory[(row * kTextColumns + column) * 2]; }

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

uint32_t InputStatus1(const Machine& m) {
  if (!HasRetraceStatus(m.video.adapter)) return 0xFF;
  return InVerticalRetrace(m.clock) ? 0x09 : 0x00;
}

// The monochrome adapter has no such register and reads FFh, through the
// poll all the same: a program polling it sees the clock skip to the next
// change, as it would on the other adapters.
uint8_t read_p3da(Machine& m) {
  return static_cast<uint8_t>(MachinePolledRead(m, PolledLocation::InputStatus, InputStatus1));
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

void MapVideoPorts(PortMap& ports) { ports[kInputStatus1Port] = {read_p3da, WriteNothing}; }

void WriteGraphicsByte(Video& video, uint16_t offset, uint8_t value) { video.graphicsWindow[offset] = value; }

void CopyIntoGraphics(Video& video, uint16_t offset, const uint8_t* source, uint16_t count) {
  ForEachWrappedPiece(sizeof video.graphicsWindow, offset, count,
                      [&](uint32_t at, uint32_t from, uint32_t n) { std::memcpy(video.graphicsWindow + at, source + from, n); });
}

void FillGraphics(Video& video, uint16_t offset, uint16_t count, uint8_t value) {
  ForEachWrappedPiece(sizeof video.graphicsWindow, offset, count,
                      [&](uint32_t at, uint32_t, uint32_t n) { std::memset(video.graphicsWindow + at, value, n); });
}

void CopyIntoText(Video& video, uint16_t offset, const uint8_t* source, uint16_t count) {
  ForEachWrappedPiece(kTextMemoryBytes, offset, count,
                      [&](uint32_t at, uint32_t from, uint32_t n) { std::memcpy(video.textMemory + at, source + from, n); });
}

void CopyOutOfText(const Video& video, uint16_t offset, uint8_t* destination, uint16_t count) {
  ForEachWrappedPiece(kTextMemoryBytes, offset, count,
                      [&](uint32_t at, uint32_t to, uint32_t n) { std::memcpy(destination + to, video.textMemory + at, n); });
}

void WriteTextCell(Video& video, uint8_t column, uint8_t row, uint8_t character, uint8_t attribute) {
  uint8_t* cell = Cell(video, column, row);
  cell[0] = character;
  cell[1] = attribute;
}

uint8_t TextCellAttribute(const Video& video, uint8_t column, uint8_t row) {
  return video.textMemory[(row * kTextColumns + column) * 2 + 1];
}

void ScrollTextUp(Video& video, uint8_t attribute) {
  std::memmove(video.textMemory, video.textMemory + kRowBytes, kRowBytes * (kTextRows - 1));
  for (uint8_t column = 0; column < kTextColumns; ++column) WriteTextCell(video, column, kTextRows - 1, ' ', attribute);
}
