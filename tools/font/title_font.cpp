/*
 * Turns a text drawing of glyphs into the arrays the font tool writes out. ReadGlyphs parses the
 * source into a map by character, and LetterGlyphs and SignGlyphs copy from it in fixed orders, so
 * that afterwards a glyph is found by its index alone. ScrollStrip and GlyphSheet then paste those
 * glyphs into larger pixel arrays, one for the scroll and one for looking at. Pixels are colour
 * indices 0 to 7 throughout, and bad input ends in a std::runtime_error.
 */
#include "tools/font/title_font.h"

#include <algorithm>
#include <stdexcept>

namespace font {

const std::vector<art::Rgb6> TitleColours = {
    {0, 0, 0}, {60, 60, 60}, {28, 52, 60}, {0, 40, 60}, {0, 28, 52}, {0, 16, 48}, {0, 8, 40}, {0, 0, 28},
};

// Letters must be lower case here: GlyphFor maps only 'a' to 'z', the space and the signs, and
// throws on a capital.
const std::string_view ScrollLine = "@@ kylt zerv @@ unleash the kest patch!!";

namespace {

// The drawing grid of the source: capitals fill its 16 rows and 14 columns,
// which sit one row and one column into the glyph.
constexpr int DrawnWidth = 14, DrawnHeight = 16;
// The offsets leave a blank border on every side: 1 + 14 + 1 = 16 columns and 1 + 16 + 1 = 18
// rows.
constexpr int DrawnLeft = 1, DrawnTop = 1;

constexpr char Background = '.';
constexpr char Lightest = '1', Darkest = '7';

}  // namespace

DrawnGlyphs ReadGlyphs(std::istream& source) {
  DrawnGlyphs drawn;
  std::string line;
  int lineNumber = 0;
  // Captures lineNumber by reference, so the message carries the line reached at the moment of the
  // call.
  auto fail = [&](const std::string& why) {
    throw std::runtime_error("glyph source line " + std::to_string(lineNumber) + ": " + why);
  };
  while (std::getline(source, line)) {
    ++lineNumber;
    // Blank lines and '#' lines are skipped only between glyphs; inside one, the row loop reads
    // them as rows and rejects them.
    if (line.empty() || line[0] == '#') continue;
    // "glyph " is six characters, so a length of seven leaves exactly one character, at index 6.
    if (line.rfind("glyph ", 0) != 0 || line.size() != 7) fail("expected 'glyph C'");
    const char code = line[6];
    if (drawn.count(code)) fail(std::string("'") + code + "' is drawn twice");
    Glyph glyph{};
    for (int row = 0; row < DrawnHeight; ++row) {
      // Counted before the read, so a source that ends early is reported at the line where the row
      // was due.
      ++lineNumber;
      if (!std::getline(source, line) || int(line.size()) != DrawnWidth)
        fail("a glyph row is 14 of '.' and '1' to '7'");
      for (int col = 0; col < DrawnWidth; ++col) {
        const char shade = line[size_t(col)];
        if (shade != Background && (shade < Lightest || shade > Darkest))
          fail("a glyph row is 14 of '.' and '1' to '7'");
        // The top left drawn pixel lands at 1 * 16 + 1 = 17, and shade '3' is stored as 3.
        glyph[size_t((DrawnTop + row) * GlyphWidth + DrawnLeft + col)] = shade == Background ? 0 : uint8_t(shade - '0');
      }
    }
    drawn[code] = glyph;
  }
  return drawn;
}

namespace {

Glyph CharacterGlyph(const DrawnGlyphs& drawn, char code) {
  const auto found = drawn.find(code);
  if (found == drawn.end()) throw std::runtime_error(std::string("the glyph source lacks '") + code + "'");
  return found->second;
}

}  // namespace

std::vector<Glyph> LetterGlyphs(const DrawnGlyphs& drawn) {
  std::vector<Glyph> glyphs;
  // Looked up as capitals but stored from index 0, which GlyphFor reaches with c - 'a'.
  for (char code = 'A'; code <= 'Z'; ++code) glyphs.push_back(CharacterGlyph(drawn, code));
  return glyphs;
}

std::vector<Glyph> SignGlyphs(const DrawnGlyphs& drawn) {
  std::vector<Glyph> glyphs;
  for (char sign : SignOrder) glyphs.push_back(CharacterGlyph(drawn, sign));
  return glyphs;
}

std::vector<uint8_t> CharacterSet(std::string_view members) {
  std::vector<uint8_t> set(32, 0);
  // The unsigned type keeps c / 8 within 0 to 31. For 'a', code 97, this sets bit 1 of byte 12; a
  // repeated character changes nothing.
  for (unsigned char c : members) set[c / 8] |= uint8_t(1u << (c % 8));
  return set;
}

std::string LetterCharacters() {
  std::string letters;
  for (char c = 'a'; c <= 'z'; ++c) letters += c;
  return letters;
}

namespace {

// The pointer refers to the static blank or into the caller's vectors, so it holds only while
// those are alive and unresized. The vectors must be complete and in the order of LetterGlyphs and
// SignGlyphs, as the index is not checked.
const Glyph* GlyphFor(char c, const std::vector<Glyph>& letters, const std::vector<Glyph>& signs) {
  static const Glyph blank{};
  if (c == ' ') return &blank;
  if (c >= 'a' && c <= 'z') return &letters[size_t(c - 'a')];
  const size_t sign = SignOrder.find(c);
  if (sign == std::string_view::npos) throw std::runtime_error("scroll line uses a character the font lacks");
  return &signs[sign];
}

}  // namespace

std::vector<uint8_t> ScrollStrip(std::string_view line, const std::vector<Glyph>& letters,
                                 const std::vector<Glyph>& signs) {
  constexpr int Cells = 40;
  // The extra column is never copied into and keeps its zero from the fill. Row 1 of cell 1 starts
  // at 1 + 641 + 16 = 658.
  constexpr int RowBytes = Cells * GlyphWidth + 1;
  if (line.size() != Cells) throw std::runtime_error("scroll line must hold 40 characters");
  std::vector<uint8_t> strip(1 + GlyphHeight * RowBytes, 0);
  for (int cell = 0; cell < Cells; ++cell) {
    const Glyph& glyph = *GlyphFor(line[size_t(cell)], letters, signs);
    for (int row = 0; row < GlyphHeight; ++row)
      std::copy_n(&glyph[size_t(row * GlyphWidth)], GlyphWidth, &strip[size_t(1 + row * RowBytes + cell * GlyphWidth)]);
  }
  return strip;
}

std::vector<uint8_t> GlyphSheet(const std::vector<Glyph>& glyphs, int& width, int& height) {
  constexpr int PerRow = 13, Gap = 2;
  // Rounds up: 41 glyphs give 53 / 13 = 4 rows, so the sheet is 13 * 18 + 2 = 236 wide and 4 * 20
  // + 2 = 82 high.
  const int rows = int(glyphs.size() + PerRow - 1) / PerRow;
  width = PerRow * (GlyphWidth + Gap) + Gap;
  height = rows * (GlyphHeight + Gap) + Gap;
  std::vector<uint8_t> sheet(size_t(width * height), 0);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const int originX = Gap + int(i % PerRow) * (GlyphWidth + Gap);
    const int originY = Gap + int(i / PerRow) * (GlyphHeight + Gap);
    for (int p = 0; p < GlyphBytes; ++p)
      sheet[size_t((originY + p / GlyphWidth) * width + originX + p % GlyphWidth)] = glyphs[i][size_t(p)];
  }
  return sheet;
}

}  // namespace font
