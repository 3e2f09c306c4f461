/*
 * Turns each character into a glyph pointer and copies the glyph row by row to the screen. The
 * character sets choose between the letter and the sign glyphs, and both are looked up by the
 * lowered character.
 */
#include "scene/title_text.h"

#include "assets.h"
#include "platform/api/video_memory.h"
#include "vga/vga.h"

namespace {

constexpr uint8_t kBlank = ' ';
// Signs in the order of their glyphs in SignGlyphs.
const uint8_t kSignOrder[SignGlyphCount] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '!', '@', ':', ',', '?'};

// 'a' is 97, so its mark is bit 1 of byte 12.
bool InCharSet(const uint8_t* set, uint8_t c) { return (set[c / 8] >> (c % 8)) & 1; }

const uint8_t* LetterGlyph(uint8_t c) {
  // The set alone decides who gets here; this test keeps a character marked outside a to z from
  // indexing past the glyphs.
  if (c < 'a' || c >= 'a' + LetterGlyphCount) return nullptr;
  return LetterGlyphs + TitleGlyphBytes * (c - 'a');
}

const uint8_t* SignGlyph(uint8_t c) {
  for (uint8_t place = 0; place < SignGlyphCount; ++place)
    if (kSignOrder[place] == c) return SignGlyphs + TitleGlyphBytes * place;
  return nullptr;
}

// The glyph of an already lowered character, or none.
const uint8_t* GlyphFor(uint8_t c) {
  if (InCharSet(LetterChars, c)) return LetterGlyph(c);
  if (InCharSet(SignChars, c)) return SignGlyph(c);
  return nullptr;
}

}  // namespace

uint8_t LowerCaseLetter(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 0x20) : c; }

void DrawGlyph(uint16_t x, uint16_t y, uint8_t c) {
  const uint8_t* glyph = GlyphFor(LowerCaseLetter(c));
  if (!glyph) return;
  for (uint16_t r = 1; r <= TitleGlyphHeight; ++r)
    VgaWindowCopyIn(PixelOffset(x, static_cast<uint16_t>(y + r)), glyph + TitleGlyphWidth * (r - 1), TitleGlyphWidth);
}

void DrawTitleText(uint16_t x, uint16_t y, const uint8_t* text) {
  // text[0] is the length, so characters count from 1: with x = 80 the sixth starts at 80 + 16 * 5
  // = 160.
  for (uint16_t k = 1; k <= text[0]; ++k)
    if (text[k] != kBlank) DrawGlyph(static_cast<uint16_t>(x + TitleGlyphWidth * (k - 1)), y, text[k]);
}
