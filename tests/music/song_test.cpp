// The committed song: the module is what its score compiles to, the intro
// embeds exactly it, and it has the shape the intro was composed for.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "music/embedded_song.h"
#include "tests/support/files.h"
#include "tools/song/score.h"

namespace {

// The score is compiled again and compared byte for byte with the committed module and the
// embedded array, the embedded events are then walked for their shape, and the score compiler is
// fed good and bad input. The walks rest on one layout: 128 instruments of 12 bytes fill the space
// up to 0x600, 51 order bytes follow, and the patterns start at 0x633. A pattern is 64 rows of
// nine channels with two bytes each, 1152 bytes.
constexpr size_t kOrderList = 0x600;
constexpr size_t kPatterns = 0x633;

TEST(Song, TheCommittedModuleIsTheCompiledScoreAndIsEmbedded) {
  std::ifstream score(SONG_SCORE);
  ASSERT_TRUE(score);
  std::vector<uint8_t> compiled;
  std::string message;
  ASSERT_TRUE(CompileScore(score, compiled, message)) << message;
  const std::string module = ReadBytes(SONG_MODULE);
  const std::vector<uint8_t> committed(module.begin(), module.end());
  EXPECT_EQ(compiled, committed);
  // The sizes must agree before the comparison below, which reads as many embedded bytes as the
  // module has.
  ASSERT_EQ(committed.size(), kEmbeddedSongSize);
  EXPECT_TRUE(std::equal(committed.begin(), committed.end(), EmbeddedSong));
}

TEST(Song, HasTheShapeTheIntroWasComposedFor) {
  const uint8_t* song = EmbeddedSong;
  for (int i = 0; i < 128; ++i) {
    // An instrument counts as defined when one of its 12 bytes is not zero; exactly 0 to 11 must
    // be.
    bool defined = std::any_of(song + 12 * i, song + 12 * i + 12, [](uint8_t b) { return b != 0; });
    EXPECT_EQ(defined, i < 12) << "instrument " << i;
  }
  EXPECT_EQ(std::vector<uint8_t>(song + kOrderList, song + kOrderList + 6), (std::vector<uint8_t>{0, 1, 1, 2, 2, 0xFF}));
  for (size_t position = 6; position < 51; ++position) EXPECT_LE(song[kOrderList + position], 17) << position;

  std::set<uint8_t> effects;
  std::vector<std::pair<int, uint8_t>> instrumentChanges;  // channel, instrument
  int notes = 0, keyOffs = 0;
  for (size_t at = kPatterns; at < kEmbeddedSongSize; at += 2) {
    uint8_t note = song[at], effect = song[at + 1];
    // Events are stored row by row, so the channel is the event's index modulo 9: 26 bytes in is
    // event 13, channel 4.
    int channel = static_cast<int>((at - kPatterns) / 2 % 9);
    // After 0x80 the second byte is an instrument number. Skipping the rest keeps it out of the
    // effects.
    if (note == 0x80) {
      instrumentChanges.emplace_back(channel, effect);
      continue;
    }
    if (note >= 0x02 && note <= 0x61) ++notes;
    else if (note == 0x7F) ++keyOffs;
    else EXPECT_EQ(note, 0x00) << "event at " << at;
    if (effect) effects.insert(effect);
  }
  EXPECT_EQ(instrumentChanges, (std::vector<std::pair<int, uint8_t>>{{4, 5}, {6, 5}}));
  EXPECT_EQ(effects, (std::set<uint8_t>{0xC0, 0xC2, 0xC3})) << "no speed change, no other effect";
  EXPECT_GT(notes, 300);
  EXPECT_GT(keyOffs, 50);
}

// Channels 4 and 6 stay on the held lead sound from the first chorus on, so
// in the second loop a note of theirs that is not keyed off rings on until
// their next note, maybe a pattern later. Each of their notes ends within
// its pattern: a key-off, another note or an instrument change follows it.
TEST(Song, TheChannelsThatChangeSoundEndEveryNoteInItsPattern) {
  for (int channel : {4, 6})
    for (size_t pattern = 0; pattern < 3; ++pattern) {
      // Starts afresh for each pattern, so a note held over from an earlier one is charged to that
      // pattern only.
      bool sounding = false;
      for (size_t row = 0; row < 64; ++row) {
        // Pattern 1, row 2, channel 4 lies at 0x633 + 1152 + 22 * 2.
        uint8_t note = EmbeddedSong[kPatterns + pattern * 1152 + (row * 9 + channel) * 2];
        if (note >= 0x02 && note <= 0x61) sounding = true;
        else if (note == 0x7F || note == 0x80) sounding = false;
      }
      EXPECT_FALSE(sounding) << "channel " << channel << " holds a note past the end of pattern " << pattern;
    }
}

TEST(SongScore, NoteNamesCoverThePlayersRange) {
  // The byte is octave * 12 + semitone + 1, so A-4 is 48 + 9 + 1 = 0x3A. C-0 would be 1 and C#8
  // would be 0x62, both just outside the range, and a refused name gives 0.
  const std::pair<const char*, uint8_t> cases[] = {
      {"C#0", 0x02}, {"C-1", 0x0D}, {"A-4", 0x3A}, {"G#3", 0x2D}, {"C-8", 0x61},
      {"C-0", 0}, {"C#8", 0}, {"H-4", 0}, {"A4", 0}, {"A-9", 0},
  };
  for (auto [name, expected] : cases) EXPECT_EQ(NoteByte(name), expected) << name;
}

TEST(SongScore, ErrorsNameTheirLine) {
  std::string row = " | --- .. | --- .. | --- .. | --- .. | --- .. | --- .. | --- .. | --- .. | --- ..\n";
  auto pattern = [&](int rows) {
    std::string text = "pattern 0\n";
    for (int r = 0; r < rows; ++r) text += (r < 10 ? "0" : "") + std::to_string(r) + row;
    return text;
  };
  std::string fullOrders = "order";
  for (int i = 0; i < 51; ++i) fullOrders += " 00";
  fullOrders += "\n";
  const std::pair<std::string, std::string> cases[] = {
      {fullOrders + pattern(63), "the last pattern has not 64 rows"},
      {"order 00\n" + pattern(64), "line 66: the order list has 1 of 51 entries"},
      {fullOrders + "pattern 0\n00 | @Lead .." + row.substr(10), "line 3: no instrument named 'Lead'"},
      {fullOrders + "pattern 0\n00 | B#4 .." + row.substr(10), "line 3: no such note 'B#4'"},
      {fullOrders + "pattern 0\n01" + row, "line 3: expected row 0"},
      {"instrument 3 Pad mod 01 02 03 04 05 car 01 02 03 zz 05 c0 00 tune 0\n", "line 1: expected five hex register values after car"},
  };
  for (const auto& [text, error] : cases) {
    std::istringstream in(text);
    std::vector<uint8_t> module;
    std::string message;
    EXPECT_FALSE(CompileScore(in, module, message)) << error;
    // The expected text may stand anywhere in the message.
    EXPECT_NE(message.find(error), std::string::npos) << message;
  }
  std::istringstream good(fullOrders + pattern(64));
  std::vector<uint8_t> module;
  std::string message;
  EXPECT_TRUE(CompileScore(good, module, message)) << message;
  // One pattern after the fixed part: 1587 + 1152 = 2739 bytes.
  EXPECT_EQ(module.size(), 0x633u + 1152u);
}

}  // namespace
