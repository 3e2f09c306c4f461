#include "title_font.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "../art/coverage.h"

namespace font {

const std::vector<art::Rgb6> TitleColours = {
    {0, 0, 0}, {60, 60, 60}, {28, 52, 60}, {0, 40, 60}, {0, 28, 52}, {0, 16, 48}, {0, 8, 40}, {0, 0, 28},
};

const std::string_view ScrollLine = "@@ zyphrix @@ kest patch: stuff to zero!";

namespace {

constexpr int Supersample = 8;
constexpr double CapTop = 1.0;        // first glyph row that capitals reach
constexpr double Baseline = 17.0;     // capitals end on row 16
constexpr double MaxInkWidth = 14.0;  // leaves a gap column between cells
constexpr float InkThreshold = 0.4f;  // coverage that counts as ink; below 0.5 thickens strokes

// Punctuation enlarged beyond its book size so it reads at a glance.
struct Enlargement {
  char32_t code;
  double scale;  // 1 = same size as in the outline font
};
constexpr Enlargement Enlargements[] = {{U',', 1.7}, {U':', 1.15}};

double enlargementOf(char32_t code) {
  for (const Enlargement& e : Enlargements)
    if (e.code == code) return e.scale;
  return 1.0;
}

constexpr uint8_t Highlight = 1;
constexpr uint8_t LightestBody = 2;
constexpr uint8_t DarkestBody = 6;
constexpr uint8_t Shadow = 7;

using Mask = std::array<bool, GlyphBytes>;

bool inked(const Mask& mask, int x, int y) {
  return x >= 0 && y >= 0 && x < GlyphWidth && y < GlyphHeight && mask[y * GlyphWidth + x];
}

// Scales the outline so capitals fill rows 1..16 and squeezes wide shapes
// to fit the cell, then centres the ink horizontally.
Mask outlineMask(art::OutlineFont& font, char32_t code) {
  const double capHeight = (Baseline - CapTop) * Supersample;
  font.setStyle(1000.0, 1.0, 0.0);
  const art::InkBox capital = font.measureChar(U'H', 0.0, 0.0);
  const double emSize = 1000.0 * capHeight / capital.height() * enlargementOf(code);
  font.setStyle(emSize, 1.0, 0.0);
  const art::InkBox natural = font.measureChar(code, 0.0, 0.0);
  const double widthScale = std::min(1.0, MaxInkWidth * Supersample / natural.width());
  font.setStyle(emSize, widthScale, 0.0);
  const art::InkBox squeezed = font.measureChar(code, 0.0, 0.0);
  const double left = std::round((GlyphWidth - squeezed.width() / Supersample) / 2.0) * Supersample;

  // Enlarged marks that would hang below the cell are lifted back into it.
  const double lifted = std::min(Baseline * Supersample, GlyphHeight * Supersample - squeezed.bottom);
  const double baseline = enlargementOf(code) > 1.0 ? lifted : Baseline * Supersample;

  art::Grid fine(GlyphWidth * Supersample, GlyphHeight * Supersample);
  font.drawChar(fine, code, left - squeezed.left, baseline);
  const art::Grid coarse = art::downsample(fine, Supersample);
  Mask mask{};
  for (int i = 0; i < GlyphBytes; ++i) mask[i] = coarse.at(i % GlyphWidth, i / GlyphWidth) >= InkThreshold;
  return mask;
}

// Light falls from above: the top edge is white, the body darkens downwards
// through the blues and the lower edge takes the darkest blue.
Glyph shadeStrokes(const Mask& mask) {
  int top = GlyphHeight, bottom = 0;
  for (int i = 0; i < GlyphBytes; ++i) {
    if (!mask[i]) continue;
    top = std::min(top, i / GlyphWidth);
    bottom = std::max(bottom, i / GlyphWidth);
  }
  Glyph glyph{};
  for (int y = top; y <= bottom; ++y) {
    const double depth = bottom > top ? double(y - top) / (bottom - top) : 0.0;
    const uint8_t body = uint8_t(LightestBody + std::lround(depth * (DarkestBody - LightestBody)));
    for (int x = 0; x < GlyphWidth; ++x) {
      if (!inked(mask, x, y)) continue;
      uint8_t shade = body;
      if (!inked(mask, x, y - 1))
        shade = Highlight;
      else if (!inked(mask, x, y + 1) || !inked(mask, x + 1, y))
        shade = Shadow;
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

Glyph characterGlyph(art::OutlineFont& font, char32_t code) {
  return code == U'@' ? ball() : shadeStrokes(outlineMask(font, code));
}

}  // namespace

std::vector<Glyph> letterGlyphs(art::OutlineFont& font) {
  std::vector<Glyph> glyphs;
  for (char32_t code = U'A'; code <= U'Z'; ++code) glyphs.push_back(characterGlyph(font, code));
  return glyphs;
}

std::vector<Glyph> signGlyphs(art::OutlineFont& font) {
  std::vector<Glyph> glyphs;
  for (char sign : SignOrder) glyphs.push_back(characterGlyph(font, char32_t(sign)));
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
