/*
 * Turns the machine's video state into a picture that owns its pixels, so it stays as it was taken
 * while the machine runs on. TakeViewerPicture picks one of two paths by the video mode: a copy of
 * the graphics window with an expanded palette, or the text memory drawn cell by cell into RGB.
 * Both paths pass DAC components through ExpandComponent, and nothing here changes the machine.
 */
#include "platform/host/viewer_picture.h"

#include "platform/host/cp437_font.h"
#include "platform/machine/machine.h"

namespace {

constexpr int kCellWidth = 9, kCellHeight = 16;
constexpr int kCursorFirstLine = 14, kCursorLastLine = 15;

// Each branch leaves components on the same 0 to 63 scale in six, so the one expansion at the end
// serves every adapter.
void TextColourRgb(const Machine& machine, uint8_t colour, uint8_t out[3]) {
  uint8_t six[3];
  Adapter adapter = machine.video.adapter;
  if (HasDac(adapter)) {
    const uint8_t* entry = &machine.dac.components[TextColourDacEntry(colour) * 3];
    for (int c = 0; c < 3; ++c) six[c] = entry[c];
  } else if (adapter == Adapter::Mda) {
    // Monochrome: bright or normal intensity of one phosphor colour.
    uint8_t level = colour == 0 ? 0 : (colour & 8) ? 63 : 42;
    six[0] = six[1] = six[2] = level;
  } else {
    FixedTextColour(colour, six);
  }
  for (int c = 0; c < 3; ++c) out[c] = ExpandComponent(six[c]);
}

// Bit 8 of a cell: the line-graphics characters C0h to DFh repeat their
// eighth column in the ninth, so that frames join up; others leave it blank.
bool NinthColumn(uint8_t character, uint8_t rowBits) {
  return character >= 0xC0 && character <= 0xDF && (rowBits & 1);
}

// Attribute bit 7 means blink, which leaves three bits for the background: 9Fh is colour 15 on
// colour 1, blinking. The cursor shows in the phase that hides blinking characters, so the two
// never meet in one call.
void DrawCell(const Machine& machine, RgbImage& image, int column, int row, bool blinkOn) {
  const uint8_t* cell = &machine.video.textMemory[(row * kTextColumns + column) * 2];
  uint8_t character = cell[0], attribute = cell[1];
  uint8_t fg[3], bg[3];
  TextColourRgb(machine, attribute & 0x0F, fg);
  TextColourRgb(machine, (attribute >> 4) & 0x07, bg);
  bool hidden = (attribute & 0x80) && !blinkOn;
  bool cursorHere = blinkOn && column == machine.video.cursorColumn && row == machine.video.cursorRow;
  for (int y = 0; y < kCellHeight; ++y) {
    uint8_t bits = hidden ? 0 : kCp437Font[character][y];
    bool cursorLine = cursorHere && y >= kCursorFirstLine && y <= kCursorLastLine;
    for (int x = 0; x < kCellWidth; ++x) {
      // Bit 7 is the leftmost pixel. A hidden character has bits 0, so its ninth column is blank
      // too.
      bool on = cursorLine || (x < 8 ? (bits >> (7 - x)) & 1 : NinthColumn(character, bits));
      uint8_t* px = &image.rgb[((row * kCellHeight + y) * image.width + column * kCellWidth + x) * 3];
      const uint8_t* colour = on ? fg : bg;
      px[0] = colour[0], px[1] = colour[1], px[2] = colour[2];
    }
  }
}

}  // namespace

bool InGraphicsMode(const Machine& machine) { return machine.video.mode == 0x13; }

IndexedFrame CaptureGraphicsFrame(const Machine& machine) {
  IndexedFrame frame;
  frame.pixels.assign(machine.video.graphicsWindow, machine.video.graphicsWindow + IndexedFrame::kWidth * IndexedFrame::kHeight);
  frame.palette.resize(768);
  for (int i = 0; i < 768; ++i) frame.palette[i] = ExpandComponent(machine.dac.components[i]);
  // Masking the copied pixels lets the palette keep its plain order: with mask 0Fh, pixel 35h
  // looks up entry 5.
  if (machine.dac.pixelMask != 0xFF)
    for (uint8_t& p : frame.pixels) p &= machine.dac.pixelMask;
  return frame;
}

ViewerPicture TakeViewerPicture(const Machine& machine, bool blinkOn) {
  ViewerPicture picture;
  picture.graphics = InGraphicsMode(machine);
  if (picture.graphics) picture.frame = CaptureGraphicsFrame(machine);
  else picture.text = RenderTextScreen(machine, blinkOn);
  return picture;
}

RgbImage RenderTextScreen(const Machine& machine, bool blinkOn) {
  RgbImage image;
  image.width = kTextColumns * kCellWidth;
  image.height = kTextRows * kCellHeight;
  // DrawCell finds its offsets from image.width, so the size must be set before any cell is drawn.
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  for (int row = 0; row < kTextRows; ++row)
    for (int column = 0; column < kTextColumns; ++column) DrawCell(machine, image, column, row, blinkOn);
  return image;
}
