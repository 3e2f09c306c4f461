// The intro's title font: 16 x 18 glyphs shaded with the run-time title
// colours, plus the character sets and the scroll strip built from them.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/art/png_out.h"

namespace font {

constexpr int GlyphWidth = 16;
constexpr int GlyphHeight = 18;
constexpr int GlyphBytes = GlyphWidth * GlyphHeight;
using Glyph = std::array<uint8_t, GlyphBytes>;

// Characters drawn by the sign glyphs, in the order the glyphs are stored.
constexpr std::string_view SignOrder = "0123456789!@:,?";

// Glyph entries 0..7 as the intro sets them: background, white, then six
// blues from light to dark.
extern const std::vector<art::Rgb6> TitleColours;

// The credit line shown in the scroll strip: 40 characters the font has.
extern const std::string_view ScrollLine;

// The hand-shaded glyphs of the glyph source (title_font.glyphs), by the
// character they draw, placed in the 16 x 18 glyph.
using DrawnGlyphs = std::map<char, Glyph>;
DrawnGlyphs ReadGlyphs(std::istream& source);  // throws on a malformed source

std::vector<Glyph> LetterGlyphs(const DrawnGlyphs& drawn);  // 'a' to 'z', capital shapes
std::vector<Glyph> SignGlyphs(const DrawnGlyphs& drawn);    // in SignOrder, "@" the ball

// A 256-bit membership set: bit c % 8 of byte c / 8 marks character c.
std::vector<uint8_t> CharacterSet(std::string_view members);
std::string LetterCharacters();

// Byte 0 unused, then 18 rows of 641: 40 cells of 16 columns and a zero column.
std::vector<uint8_t> ScrollStrip(std::string_view line, const std::vector<Glyph>& letters,
                                 const std::vector<Glyph>& signs);

// The glyphs laid out in rows of 13 with a gap, as indices into TitleColours.
std::vector<uint8_t> GlyphSheet(const std::vector<Glyph>& glyphs, int& width, int& height);

}  // namespace font
