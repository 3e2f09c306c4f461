/*
 * Draws a caption into an RGB picture from the title font's indexed glyphs, looking up each
 * character's glyph and each pixel's colour.
 */
#include "tools/art/title_caption.h"

#include <cstring>

#include "scene/assets/assets.h"
#include "scene/assets/tables.h"

namespace {

const uint8_t* CaptionGlyph(char c) {
  // The letter glyphs are found from lowercase codes, so capitals share them.
  if (c >= 'A' && c <= 'Z') c = char(c + 0x20);
  if (c >= 'a' && c <= 'z') return LetterGlyphs + TitleGlyphBytes * (c - 'a');
  static const char kSigns[] = "0123456789!@:,?";
  // strchr would match the terminator for a zero character and yield a position past the last
  // sign.
  const char* place = c ? std::strchr(kSigns, c) : nullptr;
  return place ? SignGlyphs + TitleGlyphBytes * (place - kSigns) : nullptr;
}

}  // namespace

void PutTitleCaption(RgbImage& image, int left, int top, const std::string& caption, int maxWidth) {
  // Only whole characters are drawn: maxWidth 40 allows two of 16 pixels.
  for (size_t k = 0; k < caption.size() && int(k + 1) * TitleGlyphWidth <= maxWidth; ++k) {
    const uint8_t* glyph = CaptionGlyph(caption[k]);
    if (!glyph) continue;
    for (int r = 0; r < TitleGlyphHeight; ++r)
      for (int col = 0; col < TitleGlyphWidth; ++col) {
        const uint8_t index = glyph[r * TitleGlyphWidth + col];
        if (index == 0) continue;
        uint8_t* px = image.At(left + int(k) * TitleGlyphWidth + col, top + r);
        for (int c = 0; c < 3; ++c) px[c] = ExpandComponent(TitleColours[3 * index + c]);
      }
  }
}
