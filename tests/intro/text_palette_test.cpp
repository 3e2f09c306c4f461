// The text palette fades and the shimmering message, on the emulated screen.
#include "intro/text_palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/api/text_output.h"
#include "tests/support/machine_fixture.h"

namespace {

// The fades are checked by comparing DAC components and emulated time, the message by reading
// cells, colours and retrace counts. SaveTextPalette has to come before a level or a fade, since
// the levels scale the saved colours. ShimmerTest builds on the same fixture and hooks the retrace
// observer, which gathers the looks a watched cell goes through while WriteShimmeringMessage runs.
class TextPaletteTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    TextStart();
  }
  // An entry is three components, so 64 entries give 192 bytes. The result is a copy and keeps its
  // values when the DAC changes later.
  std::vector<uint8_t> Dac(int first, int count) {
    return std::vector<uint8_t>(DacEntry(first), DacEntry(first) + count * 3);
  }
};

TEST_F(TextPaletteTest, LevelScalesEverySavedComponentWithTruncation) {
  // 63 is the full value, 1 the smallest that is not zero, and 40 one that does not divide evenly:
  // at level 32 it gives 1280 / 63, cut to 20.
  machine().dac.components[3 * 5 + 0] = 63;
  machine().dac.components[3 * 5 + 1] = 1;
  machine().dac.components[3 * 5 + 2] = 40;
  SaveTextPalette();
  std::vector<uint8_t> saved = Dac(0, 64);
  SetTextPaletteLevel(63);
  EXPECT_EQ(Dac(0, 64), saved);
  SetTextPaletteLevel(0);
  EXPECT_EQ(Dac(0, 64), std::vector<uint8_t>(192, 0));
  SetTextPaletteLevel(32);
  EXPECT_EQ(DacEntry(5)[0], 32);
  EXPECT_EQ(DacEntry(5)[2], 40 * 32 / 63);
  // A component of 1 gives level / 63, which truncation keeps at 0 up to level 62. Rounding would
  // turn it into 1 from level 32 on.
  for (uint8_t level = 0; level < 63; ++level) {
    SetTextPaletteLevel(level);
    ASSERT_EQ(DacEntry(5)[1], 0) << int(level);
  }
}

TEST_F(TextPaletteTest, FadesTake64StepsOf20msAndEndExactly) {
  SaveTextPalette();
  std::vector<uint8_t> saved = Dac(0, 64);
  // The clock counts nanoseconds: 64 steps of 20,256,000 make 1,296,384,000 for the fade out.
  uint64_t start = machine().clock.now;
  FadeTextPaletteOut();
  EXPECT_EQ(Dac(0, 64), std::vector<uint8_t>(192, 0));
  // Each step: 20 ms and 64 entries of four port writes at 1 us.
  EXPECT_EQ(machine().clock.now - start, 64 * (20'000'000u + 256'000u));
  FadeTextPaletteIn();
  EXPECT_EQ(Dac(0, 64), saved);
}

TEST_F(TextPaletteTest, FadesWithoutDacStillTakeTheirTime) {
  // This replaces the machine SetUp powered on, so the palette and the clock are read only after
  // it.
  PowerOn(MachineConfig{Adapter::Cga});
  std::vector<uint8_t> before = Dac(0, 256);
  uint64_t start = machine().clock.now;
  SaveTextPalette();
  FadeTextPaletteOut();
  EXPECT_EQ(Dac(0, 256), before);
  // Only the 64 waits of 20 ms are required here, so this is a lower bound.
  EXPECT_GE(machine().clock.now - start, 1'280'000'000u);
}

// Records, at every retrace, the character and colour of the cells the test watches.
class ShimmerTest : public TextPaletteTest {
 protected:
  struct Seen {
    uint8_t character, attribute;
  };
  void Watch(int column, int row) {
    observer.onRetrace = [this, column, row](uint32_t) {
      uint8_t attr = TextAttr(column, row), ch = TextChar(column, row);
      // Only changes are kept: a colour that stays for three retraces gives one entry, so the list
      // shows the order of the colours but not how long they lasted.
      if (seen.empty() || seen.back().attribute != attr || seen.back().character != ch) seen.push_back({ch, attr});
    };
  }
  // Builds the form the message writer takes, a length byte and then the characters: "Q" becomes
  // 1, 'Q'. The length is cut to a byte, so a text may have at most 255 characters.
  static std::vector<uint8_t> Text(const std::string& s) {
    std::vector<uint8_t> text = {static_cast<uint8_t>(s.size())};
    text.insert(text.end(), s.begin(), s.end());
    return text;
  }
  std::vector<Seen> seen;
};

TEST_F(ShimmerTest, WordStartsEndWhiteAndOtherLettersEndRed) {
  TextSetCursor(1, 10);
  std::vector<uint8_t> text = Text("Ab Cd");
  WriteShimmeringMessage(text.data(), ShimmerColours);
  // The blank follows a letter and so ends red like one; the first character counts as a word
  // start.
  struct Cell {
    char ch;
    uint8_t colour;
  } expected[] = {{'A', 15}, {'b', 4}, {' ', 4}, {'C', 15}, {'d', 4}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(TextChar(1 + i, 10), expected[i].ch);
    EXPECT_EQ(TextAttr(1 + i, 10) & 0x0F, expected[i].colour) << i;
  }
  EXPECT_EQ(TextCursorColumn(), 6);
  EXPECT_EQ(TextCursorRow(), 10);
}

TEST_F(ShimmerTest, EachCharacterShowsItsThreeColoursForThreeRetracesEachInTheOrderOfItsPlace) {
  // The second character, watched: after a letter it goes white, light red,
  // red; after a blank (and so does a leading blank) red, light red, white.
  struct Case {
    const char* text;
    std::vector<uint8_t> secondColours;
  } cases[] = {{"xy", {15, 12, 4}}, {" a", {4, 12, 15}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    PowerOn();
    TextStart();
    TextSetCursor(1, 10);
    // Both cases share one fixture, so the colours of the first would otherwise count for the
    // second.
    seen.clear();
    Watch(2, 10);
    std::vector<uint8_t> text = Text(c.text);
    uint32_t before = machine().clock.retracesBegun;
    WriteShimmeringMessage(text.data(), ShimmerColours);
    EXPECT_EQ(machine().clock.retracesBegun - before, 18u);  // nine waits per character
    EXPECT_EQ(TextAttr(1, 10) & 0x0F, 15);
    std::vector<uint8_t> colours;
    // The cell's look before its character is written is recorded too; comparing the character
    // leaves that out.
    for (const Seen& s : seen)
      if (s.character == c.text[1]) colours.push_back(s.attribute & 0x0F);
    EXPECT_EQ(colours, c.secondColours);
  }
}

TEST_F(ShimmerTest, KeepsTheBackgroundOfTheStartAttribute) {
  machine().video.textMemory[(9 * 80) * 2 + 1] = 0x97;  // blinking grey on blue under the cursor
  TextSetCursor(1, 10);
  // SetUp's call came before the attribute was planted, so the text output is started again with
  // the cursor on it. Of 0x97 the blue background stays, the blink bit goes and white comes in:
  // 0x1F.
  TextStart();
  std::vector<uint8_t> text = Text("Q");
  WriteShimmeringMessage(text.data(), ShimmerColours);
  EXPECT_EQ(TextAttr(1, 10), 0x1F);
}

TEST_F(ShimmerTest, WrapsAtColumn80AndScrollsFromTheBottomRow) {
  // Two cells are left on the bottom row, for 'a' and 'b'. The step past column 80 scrolls them to
  // row 24, and 'c' opens the new row 25.
  TextSetCursor(79, 25);
  machine().video.textMemory[0] = 'T';  // row 1 leaves the screen when it scrolls
  std::vector<uint8_t> text = Text("abc");
  WriteShimmeringMessage(text.data(), ShimmerColours);
  EXPECT_EQ(TextChar(79, 24), 'a');
  EXPECT_EQ(TextChar(80, 24), 'b');
  EXPECT_EQ(TextChar(1, 25), 'c');
  EXPECT_EQ(TextCursorColumn(), 2);
  EXPECT_EQ(TextCursorRow(), 25);
  EXPECT_NE(TextChar(1, 1), 'T');
}

TEST_F(ShimmerTest, EmptyTextWritesNothing) {
  TextSetCursor(7, 3);
  std::vector<uint8_t> before(machine().video.textMemory, machine().video.textMemory + 4000);
  std::vector<uint8_t> text = Text("");
  uint64_t start = machine().clock.now;
  WriteShimmeringMessage(text.data(), ShimmerColours);
  EXPECT_EQ(std::vector<uint8_t>(machine().video.textMemory, machine().video.textMemory + 4000), before);
  // An unchanged clock shows that no retrace was waited for.
  EXPECT_EQ(machine().clock.now, start);
  EXPECT_EQ(TextCursorColumn(), 7);
}

TEST(NoVgaMessageTest, IsTheWordingWithALengthByteThatCountsIt) {
  const char* text = reinterpret_cast<const char*>(NoVgaMessage + 1);
  // strlen needs a zero byte after the text, which the length byte does not count.
  EXPECT_EQ(size_t(NoVgaMessage[0]), std::strlen(text)) << "the hand-written length byte and the text disagree";
  EXPECT_STREQ(text, "Sorry... you can't load this intro because you need a VGA card!!!");
}

}  // namespace
