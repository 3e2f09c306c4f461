// The title lettering: 16 x 18 glyphs of the title font drawn opaque into
// the frame buffer.
#pragma once
#include <stdint.h>

// Capitals A to Z as small letters; every other byte as it is.
uint8_t LowerCaseLetter(uint8_t c);
// The glyph of c (either case) with its top row on row y + 1 and its left
// column on x; a character the font lacks draws nothing. Nothing is clipped.
void DrawGlyph(uint16_t x, uint16_t y, uint8_t c);
// A length-prefixed string, one 16-pixel cell a character; blanks leave
// their cell as it is.
void DrawTitleText(uint16_t x, uint16_t y, const uint8_t* text);
