// The scene's hand-made tables: the band's line offsets and the title's colours.
#pragma once
#include <stdint.h>

constexpr uint16_t WobbleTableEntries = 126;  // two periods of 63 lines
constexpr uint16_t TitleColourEntries = 8;    // DAC entries 0 to 7

// Sideways offset of each band line, -7 to 7 pixels: entry i is
// round(7 sin(j / 10)) with j = i mod 63. The scene rotates it in place.
extern int8_t WobbleTable[WobbleTableEntries];

// Red, green, blue (0 to 63) of DAC entries 0 to 7 for the title lettering:
// black, white, then blues from light to dark.
extern const uint8_t TitleColours[TitleColourEntries * 3];
