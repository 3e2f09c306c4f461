/*
 * Checks the embedded title artwork byte by byte: its agreement with the asset files, the
 * picture's head, palette and pixels, the two glyph sets with their character bitmaps, and the
 * scroll strip. No test changes the arrays, so the tests can run in any order. The strip tests
 * build on the font: glyphOf looks a character up in the bitmaps and returns the glyph that a
 * strip cell must equal, so a wrong bitmap or glyph can fail there too.
 */
#include "assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/files.h"

namespace {

struct EmbeddedAsset {
  const char* file;
  const uint8_t* data;
  size_t size;
};

const EmbeddedAsset Assets[] = {
    {"logo.rix", LogoPicture, sizeof LogoPicture},      {"letter_glyphs.bin", LetterGlyphs, sizeof LetterGlyphs},
    {"sign_glyphs.bin", SignGlyphs, sizeof SignGlyphs}, {"letter_chars.bin", LetterChars, sizeof LetterChars},
    {"sign_chars.bin", SignChars, sizeof SignChars},    {"scroll_strip.bin", ScrollStripData, sizeof ScrollStripData},
};

TEST(CommittedAssets, AreWhatTheToolsMakeNowAndWhatIsEmbedded) {
  for (const EmbeddedAsset& asset : Assets) {
    SCOPED_TRACE(asset.file);
    const std::string committed = ReadBytes(std::string(COMMITTED_ASSETS_DIR "/") + asset.file);
    const std::string regenerated = ReadBytes(std::string(REGENERATED_ASSETS_DIR "/") + asset.file);
    // A size mismatch ends the whole test, leaving later assets unchecked; the two comparisons
    // below only record a failure and let the loop go on.
    ASSERT_EQ(committed.size(), asset.size);
    EXPECT_TRUE(committed == regenerated) << "rerun the tools and commit their output";
    EXPECT_TRUE(committed == std::string_view(reinterpret_cast<const char*>(asset.data), asset.size));
  }
}

// ---- title picture ----

constexpr int LogoWidth = 320, LogoHeight = 200;
// The head takes 10 bytes: four of signature, two each for width and height, and two more. 256
// entries of 3 components follow, so pixels start at 10 + 768 = 778.
constexpr int PaletteOffset = 10, PixelOffset = 778;

// Row-major with no bounds check: x must be 0..319 and y 0..199, so callers that probe neighbours
// have to test the range first.
uint8_t logoPixel(int x, int y) { return LogoPicture[PixelOffset + y * LogoWidth + x]; }

TEST(LogoPicture, HasRix3HeadFor320x200With6BitPalette) {
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(LogoPicture), 4), "RIX3");
  EXPECT_EQ(LogoPicture[4] | LogoPicture[5] << 8, LogoWidth);
  EXPECT_EQ(LogoPicture[6] | LogoPicture[7] << 8, LogoHeight);
  EXPECT_EQ(LogoPicture[8], 0xAF);
  EXPECT_EQ(LogoPicture[9], 0);
}

TEST(LogoPicture, PaletteStaysIn6BitRangeWithBlackBackground) {
  for (int i = 0; i < 768; ++i) EXPECT_LE(LogoPicture[PaletteOffset + i], 62) << "palette byte " << i;
  EXPECT_EQ(LogoPicture[PaletteOffset + 0], 0);
  EXPECT_EQ(LogoPicture[PaletteOffset + 1], 0);
  EXPECT_EQ(LogoPicture[PaletteOffset + 2], 0);
}

TEST(LogoPicture, InkUsesOnlyArtworkEntriesAndStaysInsideItsBox) {
  constexpr int Left = 36, Right = 287, Top = 45, Bottom = 137;
  int inked = 0;
  std::set<uint8_t> used;
  for (int y = 0; y < LogoHeight; ++y) {
    for (int x = 0; x < LogoWidth; ++x) {
      const uint8_t index = logoPixel(x, y);
      if (index == 0) continue;
      ++inked;
      used.insert(index);
      EXPECT_TRUE(index >= 11 && index <= 194) << "index " << int(index) << " at " << x << "," << y;
      EXPECT_TRUE(x >= Left && x <= Right && y >= Top && y <= Bottom) << "ink outside the box at " << x << "," << y;
    }
  }
  // A title that fills its box with shaded, soft-edged lettering.
  EXPECT_GT(inked, 8000);
  EXPECT_GT(used.size(), 120u);
}

// The capitals are pixel art, not a blurred height field: wherever their
// chrome meets the background or the script, the pixel lies in one of its
// ramp's darkest entries, a one-pixel outline with no halo. Only the star
// glints, in the ramps' two top entries, may reach past it.
TEST(LogoPicture, CapitalsHaveAOnePixelOutlineInTheirRampsDarkestEntries) {
  // Half-open range of palette entries: {11, 46} covers 11..56 and {57, 46} covers 57..102, so the
  // two touch without overlapping.
  struct Ramp {
    int first, count;
  };
  constexpr Ramp Chrome[] = {{11, 46}, {57, 46}};
  constexpr int Darkest = 6, Top = 2;
  auto rampOf = [&](int x, int y) -> const Ramp* {
    // Positions off the picture count as background, which keeps logoPixel in range and makes
    // chrome on the picture's border an edge.
    const uint8_t index = x < 0 || y < 0 || x >= LogoWidth || y >= LogoHeight ? 0 : logoPixel(x, y);
    for (const Ramp& ramp : Chrome)
      if (index >= ramp.first && index < ramp.first + ramp.count) return &ramp;
    return nullptr;
  };
  int outline = 0;
  for (int y = 0; y < LogoHeight; ++y)
    for (int x = 0; x < LogoWidth; ++x) {
      const Ramp* ramp = rampOf(x, y);
      if (!ramp) continue;
      const int place = logoPixel(x, y) - ramp->first;
      bool edge = false;
      // The pixel itself is among the nine probed but has a ramp, so it never sets edge. A
      // neighbour in the other ramp doesn't either; only background or other ink does.
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) edge |= !rampOf(x + dx, y + dy);
      // Places 44 and 45 are the exempt glints. Of the rest, places 0..5 pass: entries 11..16 or
      // 57..62.
      if (!edge || place >= ramp->count - Top) continue;
      ++outline;
      EXPECT_LT(place, Darkest) << "edge pixel " << x << "," << y << " is entry " << int(logoPixel(x, y));
    }
  // Without a lower bound the test would pass on a picture with no chrome at all.
  EXPECT_GT(outline, 500) << "the capitals' outline";
}

// A fade-in raises each component one step at a time, so an entry shows
// min(component, step): a dark red that carries any green or blue shows
// magenta or olive in the first steps. The script's reds below full red
// carry none.
TEST(LogoPicture, DarkRedsArePureRedSoAFadeInShowsThemRed) {
  std::set<uint8_t> used;
  for (int i = 0; i < LogoWidth * LogoHeight; ++i) used.insert(LogoPicture[PixelOffset + i]);
  int reds = 0;
  for (uint8_t index : used) {
    const uint8_t* rgb = LogoPicture + PaletteOffset + 3 * index;
    // Red counts as dominant from three times green plus blue: (30, 6, 4) qualifies since 3 * 10 =
    // 30, (30, 6, 5) does not. The first condition drops black, which would otherwise pass as 0 >=
    // 0.
    const bool red = rgb[0] > 0 && rgb[0] >= 3 * (rgb[1] + rgb[2]);
    if (!red || rgb[0] >= 62) continue;
    ++reds;
    EXPECT_EQ(rgb[1] + rgb[2], 0) << "entry " << int(index) << " (" << int(rgb[0]) << "," << int(rgb[1]) << ","
                                  << int(rgb[2]) << ")";
  }
  EXPECT_GT(reds, 20) << "the script's dark reds";
}

// ---- title font ----

constexpr int GlyphBytes = 288;
// A sign's position is its glyph number in SignGlyphs, so '!' is glyph 10 and '?' glyph 14;
// reordering this string breaks the lookup in glyphOf.
constexpr std::string_view SignOrder = "0123456789!@:,?";

void expectShadedGlyphs(const uint8_t* glyphs, int count) {
  for (int g = 0; g < count; ++g) {
    SCOPED_TRACE("glyph " + std::to_string(g));
    std::set<uint8_t> shades;
    for (int i = 0; i < GlyphBytes; ++i) {
      const uint8_t index = glyphs[g * GlyphBytes + i];
      EXPECT_LE(index, 7);
      if (index != 0) shades.insert(index);
    }
    // Non-empty and shaded, not drawn in a single flat colour.
    EXPECT_GE(shades.size(), 3u);
  }
}

TEST(TitleFont, GlyphsAreShadedWithTheEightTitleColours) {
  expectShadedGlyphs(LetterGlyphs, 26);
  expectShadedGlyphs(SignGlyphs, 15);
}

// Index 7 is the darkest blue, which the colour pulse turns black first: it
// is only a one-pixel shadow on the strokes' lower right, so that a dimmed
// glyph keeps its shape.
TEST(TitleFont, DarkestBlueIsOnlyAThinShadowOnTheLowerRight) {
  constexpr int Shadow = 7;
  // Pixels beyond the right or bottom edge count as empty, so a 7 in the last column or row passes
  // the neighbour check below.
  auto ink = [](const uint8_t* glyph, int x, int y) {
    return x < TitleGlyphWidth && y < TitleGlyphHeight && glyph[y * TitleGlyphWidth + x] != 0;
  };
  int inked = 0, shadow = 0;
  for (int g = 0; g < LetterGlyphCount + SignGlyphCount; ++g) {
    const uint8_t* glyph =
        g < LetterGlyphCount ? LetterGlyphs + g * GlyphBytes : SignGlyphs + (g - LetterGlyphCount) * GlyphBytes;
    for (int y = 0; y < TitleGlyphHeight; ++y) {
      int rowInk = 0, rowShadow = 0;
      for (int x = 0; x < TitleGlyphWidth; ++x) {
        if (!ink(glyph, x, y)) continue;
        ++rowInk;
        if (glyph[y * TitleGlyphWidth + x] != Shadow) continue;
        ++rowShadow;
        // A 7 fails only if its right, lower and lower-right neighbours all hold ink; one empty
        // pixel among them makes it an outer edge.
        EXPECT_FALSE(ink(glyph, x + 1, y) && ink(glyph, x, y + 1) && ink(glyph, x + 1, y + 1))
            << "glyph " << g << " has 7 inside its stroke at " << x << "," << y;
      }
      EXPECT_TRUE(rowInk == 0 || rowShadow < rowInk) << "glyph " << g << " row " << y << " is all 7";
      inked += rowInk;
      shadow += rowShadow;
    }
  }
  EXPECT_LE(100 * shadow, 12 * inked) << shadow << " of " << inked << " ink pixels are 7";
}

TEST(TitleFont, GlyphsAreDistinct) {
  std::vector<const uint8_t*> glyphs;
  for (int g = 0; g < 26; ++g) glyphs.push_back(LetterGlyphs + g * GlyphBytes);
  for (int g = 0; g < 15; ++g) glyphs.push_back(SignGlyphs + g * GlyphBytes);
  for (size_t i = 0; i < glyphs.size(); ++i)
    for (size_t j = i + 1; j < glyphs.size(); ++j)
      EXPECT_FALSE(std::equal(glyphs[i], glyphs[i] + GlyphBytes, glyphs[j])) << "glyphs " << i << " and " << j;
}

// One bit per code, lowest bit first: 'a' is 97, so byte 12, bit 1. Codes 0..255 need a set of 32
// bytes.
bool member(const uint8_t* set, int c) { return (set[c / 8] >> (c % 8)) & 1; }

TEST(TitleFont, CharacterSetsHoldExactlyTheDrawnCharacters) {
  for (int c = 0; c < 256; ++c) {
    const bool letter = c >= 'a' && c <= 'z';
    const bool sign = c != 0 && SignOrder.find(char(c)) != std::string_view::npos;
    EXPECT_EQ(member(LetterChars, c), letter) << "code " << c;
    EXPECT_EQ(member(SignChars, c), sign) << "code " << c;
  }
}

// ---- scroll strip ----

constexpr std::string_view ScrollLine = "@@ kylt zerv @@ unleash the kest patch!!";
constexpr int StripRowBytes = 641;

// A space gets 288 zero bytes; a character in neither bitmap gives nullptr, so callers must check
// before reading. Asking the bitmaps first keeps the index arithmetic to characters they list.
const uint8_t* glyphOf(char c) {
  static const uint8_t blank[GlyphBytes] = {};
  if (c == ' ') return blank;
  if (member(LetterChars, c)) return LetterGlyphs + (c - 'a') * GlyphBytes;
  if (member(SignChars, c)) return SignGlyphs + SignOrder.find(c) * GlyphBytes;
  return nullptr;
}

TEST(ScrollStrip, LineFillsTheStripWithCharactersTheFontHas) {
  // Byte 0, then each row: a glyph row for every character and the zero column.
  ASSERT_EQ(1 + TitleGlyphHeight * (ScrollLine.size() * TitleGlyphWidth + 1), sizeof ScrollStripData);
  for (char c : ScrollLine) EXPECT_NE(glyphOf(c), nullptr) << "'" << c << "'";
}

TEST(ScrollStrip, CellsAreTheGlyphsOfTheLine) {
  for (int cell = 0; cell < 40; ++cell) {
    const uint8_t* glyph = glyphOf(ScrollLine[cell]);
    ASSERT_NE(glyph, nullptr);
    for (int row = 0; row < 18; ++row) {
      // Skips the leading byte, then whole rows, then cells: row 1 of cell 2 starts at 1 + 641 +
      // 32 = 674.
      const uint8_t* stripRow = ScrollStripData + 1 + row * StripRowBytes + cell * 16;
      EXPECT_TRUE(std::equal(stripRow, stripRow + 16, glyph + row * 16)) << "cell " << cell << " row " << row;
    }
  }
}

TEST(ScrollStrip, UnreadByteAndLastColumnAreZero) {
  EXPECT_EQ(ScrollStripData[0], 0);
  // In row 17 this is offset 1 + 10897 + 640 = 11538, the strip's last byte.
  for (int row = 0; row < 18; ++row) EXPECT_EQ(ScrollStripData[1 + row * StripRowBytes + 640], 0) << "row " << row;
}

}  // namespace
