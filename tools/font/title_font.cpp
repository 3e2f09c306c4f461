#include "title_font.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace font {

const std::vector<art::Rgb6> TitleColours = {
    {0, 0, 0}, {60, 60, 60}, {28, 52, 60}, {0, 40, 60}, {0, 28, 52}, {0, 16, 48}, {0, 8, 40}, {0, 0, 28},
};

const std::string_view ScrollLine = "@@ zyphrix @@ kest patch: stuff to zero!";

namespace {

// The drawing grid of the source: capitals fill its 16 rows and 14 columns,
// which sit one row and one column into the glyph.
constexpr int DrawnWidth = 14, DrawnHeight = 16;
constexpr int DrawnLeft = 1, DrawnTop = 1;

constexpr uint8_t Highlight = 1;     // the outermost pixel of the top and left edges
constexpr uint8_t Bevel = 2;         // the pixel inside it
constexpr uint8_t LightestBody = 3;  // the body darkens from here at the top ...
constexpr uint8_t DarkestBody = 6;   // ... to here at the foot
constexpr uint8_t Outline = 7;       // the lower right edges

using Mask = std::array<bool, GlyphBytes>;

bool inked(const Mask& mask, int x, int y) {
  return x >= 0 && y >= 0 && x < GlyphWidth && y < GlyphHeight && mask[y * GlyphWidth + x];
}

// Light falls from the upper left: two pixels of light along the top and
// left edges, the body darkening downwards, and an unbroken outline of the
// darkest blue wherever the ink ends to the right or below, so the letters
// stand off the black.
Glyph shadeStrokes(const Mask& mask) {
  Glyph glyph{};
  for (int y = 0; y < GlyphHeight; ++y) {
    const double depth = double(std::clamp(y - DrawnTop, 0, DrawnHeight - 1)) / (DrawnHeight - 1);
    const uint8_t body = uint8_t(LightestBody + std::lround(depth * (DarkestBody - LightestBody)));
    for (int x = 0; x < GlyphWidth; ++x) {
      if (!inked(mask, x, y)) continue;
      uint8_t shade = body;
      if (!inked(mask, x + 1, y) || !inked(mask, x, y + 1) || !inked(mask, x + 1, y + 1))
        shade = Outline;
      else if (!inked(mask, x, y - 1) || !inked(mask, x - 1, y))
        shade = Highlight;
      else if (!inked(mask, x, y - 2) || !inked(mask, x - 2, y))
        shade = Bevel;
      glyph[y * GlyphWidth + x] = shade;
    }
  }
  return glyph;
}

// The ornament: a sphere lit from the upper left, white at the hot spot and
// falling off through the blues to the darkest at the rim.
Glyph ball() {
  constexpr double CentreX = 7.5, CentreY = 9.0, Radius = 7.0;
  constexpr double LightX = -0.45, LightY = -0.55;
  const double lightZ = std::sqrt(1.0 - LightX * LightX - LightY * LightY);
  Glyph glyph{};
  for (int y = 0; y < GlyphHeight; ++y) {
    for (int x = 0; x < GlyphWidth; ++x) {
      const double nx = (x + 0.5 - CentreX) / Radius, ny = (y + 0.5 - CentreY) / Radius;
      const double rim = nx * nx + ny * ny;
      if (rim > 1.0) continue;
      const double lit = std::max(0.0, nx * LightX + ny * LightY + std::sqrt(1.0 - rim) * lightZ);
      const int shade = 7 - int(std::lround(std::pow(lit, 1.6) * 6.0));
      glyph[y * GlyphWidth + x] = uint8_t(std::clamp(shade, 1, 7));
    }
  }
  return glyph;
}

}  // namespace

DrawnGlyphs readGlyphs(std::istream& source) {
  DrawnGlyphs drawn;
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    throw std::runtime_error("glyph source line " + std::to_string(lineNumber) + ": " + why);
  };
  while (std::getline(source, line)) {
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("glyph ", 0) != 0 || line.size() != 7) fail("expected 'glyph C'");
    const char code = line[6];
    if (drawn.count(code)) fail(std::string("'") + code + "' is drawn twice");
    Mask mask{};
    for (int row = 0; row < DrawnHeight; ++row) {
      ++lineNumber;
      if (!std::getline(source, line) || int(line.size()) != DrawnWidth) fail("a glyph row is 14 of 'X' and '.'");
      for (int col = 0; col < DrawnWidth; ++col) {
        if (line[col] != 'X' && line[col] != '.') fail("a glyph row is 14 of 'X' and '.'");
        mask[(DrawnTop + row) * GlyphWidth + DrawnLeft + col] = line[col] == 'X';
      }
    }
    drawn[code] = mask;
  }
  return drawn;
}

namespace {

Glyph characterGlyph(const DrawnGlyphs& drawn, char code) {
  if (code == '@') return ball();
  const auto found = drawn.find(code);
  if (found == drawn.end()) throw std::runtime_error(std::string("the glyph source lacks '") + code + "'");
  return shadeStrokes(found->second);
}

}  // namespace

std::vector<Glyph> letterGlyphs(const DrawnGlyphs& drawn) {
  std::vector<Glyph> glyphs;
  for (char code = 'A'; code <= 'Z'; ++code) glyphs.push_back(characterGlyph(drawn, code));
  return glyphs;
}

std::vector<Glyph> signGlyphs(const DrawnGlyphs& drawn) {
  std::vector<Glyph> glyphs;
  for (char sign : SignOrder) glyphs.push_back(characterGlyph(drawn, sign));
  return glyphs;
}

std::vector<uint8_t> characterSet(std::string_view members) {
  std::vector<uint8_t> set(32, 0);
  for (unsigned char c : members) set[c / 8] |= uint8_t(1u << (c % 8));
  return set;
}

std::string letterCharacters() {
  std::string letters;
  for (char c = 'a'; c <= 'z'; ++c) letters += c;
  return letters;
}

namespace {

const Glyph* glyphFor(char c, const std::vector<Glyph>& letters, const std::vector<Glyph>& signs) {
  static const Glyph blank{};
  if (c == ' ') return &blank;
  if (c >= 'a' && c <= 'z') return &letters[size_t(c - 'a')];
  const size_t sign = SignOrder.find(c);
  if (sign == std::string_view::npos) throw std::runtime_error("scroll line uses a character the font lacks");
  return &signs[sign];
}

}  // namespace

std::vector<uint8_t> scrollStrip(std::string_view line, const std::vector<Glyph>& letters,
                                 const std::vector<Glyph>& signs) {
  constexpr int Cells = 40;
  constexpr int RowBytes = Cells * GlyphWidth + 1;
  if (line.size() != Cells) throw std::runtime_error("scroll line must hold 40 characters");
  std::vector<uint8_t> strip(1 + GlyphHeight * RowBytes, 0);
  for (int cell = 0; cell < Cells; ++cell) {
    const Glyph& glyph = *glyphFor(line[size_t(cell)], letters, signs);
    for (int row = 0; row < GlyphHeight; ++row)
      std::copy_n(&glyph[size_t(row * GlyphWidth)], GlyphWidth, &strip[size_t(1 + row * RowBytes + cell * GlyphWidth)]);
  }
  return strip;
}

std::vector<uint8_t> glyphSheet(const std::vector<Glyph>& glyphs, int& width, int& height) {
  constexpr int PerRow = 13, Gap = 2;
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
