// The title writer: where each glyph lands, and what it leaves alone.
#include "scene/title_text.h"

#include <algorithm>
#include <cstring>

#include "assets.h"
#include "scene_pictures.h"
#include "tests/support/frame_check.h"
#include "tests/support/machine_fixture.h"

namespace {

constexpr uint8_t kUntouched = 0xEE;  // fills the window before drawing

// Builds the writer's input form, a count byte and then the characters. The vector is first filled
// with the count and all but byte 0 is overwritten, so "abc" gives 3, 'a', 'b', 'c'. The count is
// one byte, so the text may hold at most 255 characters.
std::vector<uint8_t> LengthPrefixed(const std::string& text) {
  std::vector<uint8_t> bytes(text.size() + 1, uint8_t(text.size()));
  std::copy(text.begin(), text.end(), bytes.begin() + 1);
  return bytes;
}

class TitleTextTest : public GraphicsMachineTest {
 protected:
  void SetUp() override {
    GraphicsMachineTest::SetUp();
    std::memset(Window(), kUntouched, 0x10000);
  }
  std::vector<uint8_t> Blank() { return std::vector<uint8_t>(0x10000, kUntouched); }
};

TEST(LowerCaseLetter, LowersOnlyTheCapitals) {
  // '@' and '[' are the direct neighbours of 'A' and 'Z' and catch a range that is one too wide;
  // 0xC1 is 'A' with the high bit set and must not be taken for a capital.
  const std::pair<uint8_t, uint8_t> kCases[] = {{'A', 'a'}, {'Z', 'z'}, {'M', 'm'}, {'@', '@'}, {'[', '['},
                                                {'a', 'a'}, {'z', 'z'}, {'5', '5'}, {0xC1, 0xC1}, {0, 0}};
  for (auto [in, out] : kCases) EXPECT_EQ(LowerCaseLetter(in), out) << "for " << int(in);
}

TEST_F(TitleTextTest, TitleBlocksSitInTheirCellsBelowTheGivenRow) {
  DrawTitleText(80, 10, LengthPrefixed("VuRK PeNT").data());
  std::vector<uint8_t> expected = Blank();
  PutTitle(expected);
  EXPECT_TRUE(WindowMatches(expected, "title"));
  // Row 10 itself and the blank's cell keep what they held.
  EXPECT_EQ(Window()[10 * 320 + 80], kUntouched);
  // Cells are 16 columns wide, so the blank, the fifth character, covers columns 80 + 4 * 16 = 144
  // to 159. These two probes are its top left and bottom right pixels on rows 11 to 28.
  EXPECT_EQ(Window()[11 * 320 + 144], kUntouched);
  EXPECT_EQ(Window()[28 * 320 + 159], kUntouched);
}

TEST_F(TitleTextTest, EverySignAndLetterInEitherCaseDrawsItsOwnGlyph) {
  const std::string kText = "0123456789!@:,?AbCdEfGhIjKlMnOpQrStUvWxYz";
  for (size_t k = 0; k < kText.size(); ++k) {
    char c = kText[k];
    // Refilled for each character, or the glyph before would still be in the window and fail the
    // comparison.
    std::memset(Window(), kUntouched, 0x10000);
    DrawGlyph(40, 100, uint8_t(c));
    std::vector<uint8_t> expected = Blank();
    PutGlyphBlock(expected, 40, 100, FontGlyph(char(LowerCaseLetter(uint8_t(c)))));
    ASSERT_TRUE(WindowMatches(expected, std::string("glyph ") + c));
  }
}

TEST_F(TitleTextTest, CharactersWithoutGlyphKeepTheirCellsEmpty) {
  // Blank, signs the font lacks, a control and a high byte, between letters.
  DrawTitleText(0, 50, LengthPrefixed("a #\x01\xC1~-z").data());
  // Eight characters are passed and only the first and last draw; 'z' has index 7 and so lands at
  // 16 * 7 = 112, which shows that a missing glyph still takes up its cell.
  std::vector<uint8_t> expected = Blank();
  PutGlyphBlock(expected, 0, 50, FontGlyph('a'));
  PutGlyphBlock(expected, 16 * 7, 50, FontGlyph('z'));
  EXPECT_TRUE(WindowMatches(expected, "missing glyphs"));
}

TEST_F(TitleTextTest, EmptyTextDrawsNothing) {
  DrawTitleText(80, 10, LengthPrefixed("").data());
  EXPECT_TRUE(WindowMatches(Blank(), "empty text"));
}

TEST_F(TitleTextTest, GlyphRowsRunOnUnclippedAndWrapAtTheWindowEnd) {
  // Rows 191..208: past row 199, and row 205 on wraps through offset 65535.
  DrawGlyph(312, 190, 'w');
  std::vector<uint8_t> expected = Blank();
  PutGlyphBlock(expected, 312, 190, FontGlyph('w'));
  EXPECT_TRUE(WindowMatches(expected, "glyph at the window end"));
  // The last glyph row starts at 208 * 320 + 312 = 66872, which wraps to offset 1336; its first
  // pixel is byte 16 * 17 = 272 of the glyph.
  EXPECT_EQ(Window()[uint16_t(208 * 320 + 312)], FontGlyph('w')[16 * 17]);
}

}  // namespace
