// The text palette fades and the shimmering message of the no-VGA path.
#pragma once
#include <stdint.h>

// DAC entries 0 to 63 as found at start, red, green, blue each.
extern uint8_t SavedTextPalette[64][3];
// Red, light red, white.
extern const uint8_t ShimmerColours[3];
// Length-prefixed: the text shown instead of the scene without a VGA.
extern const uint8_t NoVgaMessage[];

struct DacColour {
  uint8_t red, green, blue;
};

DacColour ReadDacEntry(uint8_t index);
void WriteDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void SaveTextPalette();
// Every saved component c becomes c * level / 63 (level 0 to 63).
void SetTextPaletteLevel(uint8_t level);
// 64 steps of 20 ms, from the saved colours down to black.
void FadeTextPaletteOut();
// 64 steps of 20 ms, from black up to the saved colours exactly.
void FadeTextPaletteIn();
void WriteColouredChar(uint8_t character, uint8_t colour);
// Writes the length-prefixed text from the cursor on, each character lit in
// three colours one after the other, three retraces each.
void WriteShimmeringMessage(const uint8_t* text, const uint8_t colours[3]);
