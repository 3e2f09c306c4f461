/*
 * Fades the text screen's colours by scaling a saved copy of the DAC palette, and writes a message
 * whose letters run through three colours. SaveTextPalette must run before either fade, since both
 * reach the DAC through SetTextPaletteLevel, which reads only that copy. The message routine is
 * paced by retraces, the fades by Delay.
 */
#include "intro/text_palette.h"

#include "platform/api/ports.h"
#include "platform/api/text_output.h"
#include "vga/vga.h"

uint8_t SavedTextPalette[64][3];
const uint8_t ShimmerColours[3] = {4, 12, 15};
// The first byte is the length, 0x41 = 65 characters.
const uint8_t NoVgaMessage[] = "\x41" "Sorry... you can't load this intro because you need a VGA card!!!";

namespace {

constexpr uint8_t kTextPaletteEntries = 64;
constexpr uint16_t kFadeStepMs = 20;
constexpr uint8_t kRetracesPerColour = 3;
constexpr uint8_t kBlank = ' ';

// Multiplying before dividing keeps the fraction; kFullLevel gives the component back unchanged.
uint8_t Scaled(uint8_t component, uint8_t level) { return static_cast<uint8_t>(component * level / kFullLevel); }

// Shows the character in the cursor's cell in one colour and holds it there.
void ShowColouredChar(uint8_t character, uint8_t colour) {
  TextSetForeground(colour);
  TextPutChar(character);
  for (uint8_t i = 0; i < kRetracesPerColour; ++i) WaitRetrace();
}

}  // namespace

DacColour ReadDacEntry(uint8_t index) {
  // One index write serves all three reads: the DAC steps through red, green, blue by itself.
  PortOut(kDacReadIndexPort, index);
  DacColour colour;
  colour.red = PortIn(kDacDataPort);
  colour.green = PortIn(kDacDataPort);
  colour.blue = PortIn(kDacDataPort);
  return colour;
}

void WriteDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  PortOut(kDacWriteIndexPort, index);
  PortOut(kDacDataPort, red);
  PortOut(kDacDataPort, green);
  PortOut(kDacDataPort, blue);
}

void SaveTextPalette() {
  for (uint8_t i = 0; i < kTextPaletteEntries; ++i) {
    DacColour colour = ReadDacEntry(i);
    SavedTextPalette[i][0] = colour.red;
    SavedTextPalette[i][1] = colour.green;
    SavedTextPalette[i][2] = colour.blue;
  }
}

void SetTextPaletteLevel(uint8_t level) {
  for (uint8_t i = 0; i < kTextPaletteEntries; ++i) {
    // Scaling from the saved values keeps rounding from building up between steps.
    const uint8_t* saved = SavedTextPalette[i];
    WriteDacEntry(i, Scaled(saved[0], level), Scaled(saved[1], level), Scaled(saved[2], level));
  }
}

void FadeTextPaletteOut() {
  // Signed, so that the loop can end below 0.
  for (int16_t level = kFullLevel; level >= 0; --level) {
    SetTextPaletteLevel(static_cast<uint8_t>(level));
    Delay(kFadeStepMs);
  }
}

void FadeTextPaletteIn() {
  for (uint8_t level = 0; level <= kFullLevel; ++level) {
    SetTextPaletteLevel(level);
    Delay(kFadeStepMs);
  }
}

void WriteColouredChar(uint8_t character, uint8_t colour) {
  TextSetForeground(colour);
  TextWriteChar(character);
}

void WriteShimmeringMessage(const uint8_t* text, const uint8_t colours[3]) {
  uint8_t ownText[256];
  uint8_t ownColours[3] = {colours[0], colours[1], colours[2]};
  // Copies the length byte too; 255 characters just fill the 256 bytes.
  for (uint16_t i = 0; i <= text[0]; ++i) ownText[i] = text[i];
  if (ownText[0] == 0) return;
  bool previousWasBlank = true;
  for (uint16_t k = 1; k <= ownText[0]; ++k) {
    uint8_t character = ownText[k];
    uint8_t order[3] = {0, 1, 2};
    // A word's first letter runs 4, 12, 15 and stays 15; its other letters run 15, 12, 4 and stay
    // 4.
    if (!previousWasBlank) order[0] = 2, order[2] = 0;
    for (uint8_t step = 0; step < 3; ++step) ShowColouredChar(character, ownColours[order[step]]);
    WriteColouredChar(character, ownColours[order[2]]);
    previousWasBlank = character == kBlank;
  }
}
