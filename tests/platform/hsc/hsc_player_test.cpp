// The module player, driven by the machine's timer tick and watched through
// the trace of FM register writes. Each test builds the small module it needs.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

#include "platform/api/hsc_player.h"
#include "platform/api/interrupts.h"
#include "tests/support/fm_recorder.h"

namespace {

using Writes = std::vector<std::pair<uint8_t, uint8_t>>;

constexpr size_t kBufferSize = 6000;
constexpr uint8_t kModulator[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
constexpr uint8_t kKeyOn = 0x20;

// The song buffer exactly as large as the program's, so that AddressSanitizer
// sees any read past it.
struct Module {
  std::unique_ptr<uint8_t[]> bytes{new uint8_t[kBufferSize]()};
  uint8_t* data() { return bytes.get(); }
  void Instrument(int i, const std::array<uint8_t, 12>& b) { std::copy(b.begin(), b.end(), &bytes[i * 12]); }
  void Orders(std::initializer_list<uint8_t> entries, int from = 0) {
    for (uint8_t e : entries) bytes[0x600 + from++] = e;
  }
  void Event(int pattern, int row, int channel, uint8_t note, uint8_t effect = 0) {
    size_t at = 0x633 + pattern * 1152 + row * 18 + channel * 2;
    bytes[at] = note;
    bytes[at + 1] = effect;
  }
};

// Each register pair carrier first, then the modulator, as the instrument bytes lie.
std::array<uint8_t, 12> Patch(uint8_t carrierLevel, uint8_t modulatorLevel, uint8_t c0, uint8_t fineTune = 0) {
  return {0x21, 0x22, carrierLevel, modulatorLevel, 0xF1, 0xF2, 0x53, 0x54, c0, 0x01, 0x02, static_cast<uint8_t>(fineTune << 4)};
}

class HscPlayerTest : public MachineFixture<FmRecorder> {
 protected:
  // A fresh machine, recording and module, for each case of a table.
  void Restart() {
    module = Module{};
    PowerOn();
  }
  void TearDown() override {
    HscPlayer(kHscStop, nullptr, 0, 0);
    MachineFixture::TearDown();
  }
  void Start(uint8_t chaining = 0) {
    HscPlayer(kHscStart, module.data(), 0, chaining);
    startWrites = observer.writes.size();
  }

  Module module;
  size_t startWrites = 0;
};

TEST_F(HscPlayerTest, StartResetsTheChipSetsItUpAndGivesEachChannelItsInstrument) {
  for (int i = 0; i < 9; ++i) module.Instrument(i, Patch(0x40 + i, 0x80 + i, static_cast<uint8_t>(i & 1), i));
  module.Instrument(9, Patch(0x3F, 0x3F, 1));
  Start();

  Writes expected;
  for (int reg = 0x01; reg <= 0xF5; ++reg) expected.emplace_back(reg, 0x00);
  expected.insert(expected.end(), {{0x01, 0x20}, {0x08, 0x40}, {0xBD, 0x00}});
  for (int c = 0; c < 9; ++c) {
    uint8_t m = kModulator[c], k = m + 3;
    const uint8_t* b = &module.bytes[c * 12];
    expected.insert(expected.end(), {{0x20 + k, b[0]}, {0x20 + m, b[1]}, {0x40 + k, b[2]}, {0x40 + m, b[3]},
                                     {0x60 + k, b[4]}, {0x60 + m, b[5]}, {0x80 + k, b[6]}, {0x80 + m, b[7]},
                                     {0xC0 + c, b[8]}, {0xE0 + k, b[9]}, {0xE0 + m, b[10]}});
  }
  Writes actual;
  for (const FmWriteEvent& w : observer.writes) {
    EXPECT_FALSE(w.inHandler);
    actual.emplace_back(w.reg, w.value);
  }
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(observer.VectorWrites(), (std::vector<std::pair<uint32_t, bool>>{{kTimerTickVector, false}}));
  EXPECT_NE(GetInterruptVector(kTimerTickVector), &PowerOnTickHandler);
}

struct SpeedCase {
  const char* name;
  uint8_t note0, effect0;  // the event of channel 0, row 0
  std::vector<uint32_t> keyOnTicks;
};

// Notes on rows 1 and 2 show when rows are read: the first row on the first
// tick, then every two ticks unless an effect changes the speed.
TEST_F(HscPlayerTest, RowsAreReadFromTheFirstTickAtTheSpeedTheEffectsSet) {
  const SpeedCase cases[] = {
      {"two ticks a row", 0x20, 0x00, {1, 3, 5}},
      {"F3h: four ticks", 0x20, 0xF3, {1, 5, 9}},
      {"F0h: every tick", 0x20, 0xF0, {1, 2, 3}},
      {"any other effect, 53h: as F3h", 0x20, 0x53, {1, 5, 9}},
      {"any other effect, 02h: as F2h", 0x20, 0x02, {1, 4, 7}},
      {"no note, effect F2h", 0x00, 0xF2, {4, 7}},
      {"key off, effect F2h", 0x7F, 0xF2, {4, 7}},
      {"note 62h plays nothing, effect F3h", 0x62, 0xF3, {5, 9}},
      {"instrument change: the effect byte names it", 0x80, 0x05, {3, 5}},
  };
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    module.Event(0, 0, 0, c.note0, c.effect0);
    module.Event(0, 1, 0, 0x20);
    module.Event(0, 2, 0, 0x20);
    Start();
    RunTicks(10);
    EXPECT_EQ(observer.TicksWriting(0xB0, kKeyOn), c.keyOnTicks);
    HscPlayer(kHscStop, nullptr, 0, 0);
  }
}

struct OrderCase {
  const char* name;
  std::vector<std::pair<int, uint8_t>> orders;  // (position, entry); the rest hold pattern 0
  uint32_t rows;
  std::vector<int> patternsPlayed;
};

std::vector<int> ZerosThen(size_t zeros, std::initializer_list<int> tail) {
  std::vector<int> v(zeros, 0);
  v.insert(v.end(), tail);
  return v;
}

// Every pattern here is one row long: its row 0 breaks on channel 0 and names
// the pattern on channel 8 (note block = pattern + 1), which shows both the
// order of the patterns and that the rest of a breaking row is still read.
TEST_F(HscPlayerTest, TheOrderListLeadsFromPatternToPattern) {
  const OrderCase cases[] = {
      {"in order, FFh back to position 0", {{0, 0}, {1, 1}, {2, 2}, {3, 0xFF}}, 6, {0, 1, 2, 0, 1, 2}},
      {"jump over a position", {{0, 0}, {1, 1}, {2, 0x84}, {3, 0}, {4, 2}, {5, 0xFF}}, 6, {0, 1, 2, 0, 1, 2}},
      // Position 3 holds 82h, read as pattern 130: empty rows that break nowhere.
      {"the entry a jump leads to is a pattern number", {{0, 1}, {1, 0x83}, {3, 0x82}}, 10, {1}},
      {"jump to 48", {{0, 1}, {1, 0xB0}, {48, 2}, {49, 0}, {50, 0xFF}}, 6, {1, 2, 0, 1, 2, 0}},
      {"jump to 49 is to position 0", {{0, 1}, {1, 0xB1}, {49, 2}}, 4, {1, 1, 1, 1}},
      {"jump to 7Eh is to position 0", {{0, 2}, {1, 0xFE}}, 4, {2, 2, 2, 2}},
      {"after position 50, position 0", {{50, 1}}, 53, ZerosThen(50, {1, 0, 0})},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    for (int p = 0; p < 3; ++p) {
      module.Event(p, 0, 0, 0x00, 0x01);
      module.Event(p, 0, 8, static_cast<uint8_t>(2 + 12 * (p + 1)));
      module.Event(p, 1, 8, 0x02);  // never reached after a break
    }
    for (auto [position, entry] : c.orders) module.bytes[0x600 + position] = entry;
    Start();
    RunTicks(2 * c.rows);
    std::vector<int> played;
    for (const FmWriteEvent& w : observer.writes)
      if (w.inHandler && w.reg == 0xB8 && (w.value & kKeyOn)) played.push_back(((w.value >> 2) & 7) - 1);
    EXPECT_EQ(played, c.patternsPlayed);
    HscPlayer(kHscStop, nullptr, 0, 0);
  }
}

// A break goes to row 0 of the next position (pattern 1, whose note shows
// when it is read), from the last row too, and also when its note byte has no
// settled meaning.
TEST_F(HscPlayerTest, APatternBreakGoesToRowZeroOfTheNextPosition) {
  struct BreakCase {
    const char* name;
    int row;
    uint8_t note;
    uint32_t keyOnTick;
  };
  for (const BreakCase& c : {BreakCase{"on the last row", 63, 0x00, 129}, BreakCase{"beside note 01h", 0, 0x01, 3},
                             BreakCase{"beside note FFh", 0, 0xFF, 3}}) {
    SCOPED_TRACE(c.name);
    Restart();
    module.Orders({0, 1, 0xFF});
    module.Event(0, c.row, 0, c.note, 0x01);
    module.Event(1, 0, 0, 0x26);
    Start();
    RunTicks(2 * 64 + 1);
    EXPECT_EQ(observer.TicksWriting(0xB0, kKeyOn), (std::vector<uint32_t>{c.keyOnTick}));
    HscPlayer(kHscStop, nullptr, 0, 0);
  }
}

struct NoteCase {
  const char* name;
  std::vector<std::pair<uint8_t, uint8_t>> events;  // channel 0, rows 0, 1, ...
  uint8_t fineTune;
  Writes lastRowWrites;
};

TEST_F(HscPlayerTest, NotesSlidesAndKeyOffWriteFrequencyAndBlock) {
  const NoteCase cases[] = {
      {"lowest note", {{0x02, 0}}, 0, {{0xB0, 0x00}, {0xA0, 0x6B}, {0xB0, 0x21}}},
      {"last of block 0", {{0x0D, 0}}, 0, {{0xB0, 0x00}, {0xA0, 0xAE}, {0xB0, 0x22}}},
      {"first of block 1", {{0x0E, 0}}, 0, {{0xB0, 0x00}, {0xA0, 0x6B}, {0xB0, 0x25}}},
      {"highest note", {{0x61, 0}}, 0, {{0xB0, 0x00}, {0xA0, 0xAE}, {0xB0, 0x3E}}},
      {"a new note keys the old one off first", {{0x61, 0}, {0x02, 0}}, 0, {{0xB0, 0x1E}, {0xA0, 0x6B}, {0xB0, 0x21}}},
      {"fine tune on the low byte", {{0x0D, 0}}, 15, {{0xB0, 0x00}, {0xA0, 0xBD}, {0xB0, 0x22}}},
      {"key off keeps block and frequency", {{0x61, 0}, {0x7F, 0}}, 0, {{0xB0, 0x1E}}},
      {"slide up wraps without carry", {{0x07, 0x1F}, {0x00, 0x1F}}, 0, {{0xA0, 0x05}}},
      {"fine tune wraps without carry", {{0x07, 0x1F}}, 15, {{0xB0, 0x00}, {0xA0, 0xF4}, {0xB0, 0x21}, {0xA0, 0x04}}},
      {"slide down wraps without borrow", {{0x08, 0x21}, {0x00, 0x20}}, 0, {{0xA0, 0xFF}}},
      {"a slide is made once", {{0x07, 0x10}, {0x00, 0x00}}, 0, {}},
      // A note byte without a settled meaning plays nothing; its effect acts.
      {"note 01h, carrier attenuation 20", {{0x01, 0xA5}}, 0, {{0x43, 0x14}}},
      {"note 62h, carrier attenuation 20", {{0x62, 0xA5}}, 0, {{0x43, 0x14}}},
      {"note 7Eh, carrier attenuation 20", {{0x7E, 0xA5}}, 0, {{0x43, 0x14}}},
      {"note 81h, carrier attenuation 20", {{0x81, 0xA5}}, 0, {{0x43, 0x14}}},
      {"note FFh, carrier attenuation 20", {{0xFF, 0xA5}}, 0, {{0x43, 0x14}}},
  };
  for (const NoteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    module.Instrument(0, Patch(0, 0, 0, c.fineTune));
    for (size_t row = 0; row < c.events.size(); ++row) module.Event(0, row, 0, c.events[row].first, c.events[row].second);
    Start();
    RunTicks(2 * static_cast<uint32_t>(c.events.size()));
    EXPECT_EQ(observer.WritesInTick(2 * c.events.size() - 1), c.lastRowWrites);
    EXPECT_TRUE(observer.WritesInTick(2 * c.events.size()).empty());
    HscPlayer(kHscStop, nullptr, 0, 0);
  }
}

TEST_F(HscPlayerTest, InstrumentChangeWritesTheNewPatchAndKeysOffOnlyWhenItDiffers) {
  module.Instrument(3, Patch(0x8A, 0x4B, 0x0D, 2));
  module.Event(0, 0, 2, 0x30);
  module.Event(0, 1, 2, 0x80, 0x83);  // bit 7 of the effect byte is not part of the number
  module.Event(0, 2, 2, 0x80, 0x03);
  module.Event(0, 3, 2, 0x30);
  Start();
  RunTicks(7);
  const uint8_t* b = &module.bytes[3 * 12];
  EXPECT_EQ(observer.WritesInTick(3), (Writes{{0x25, b[0]}, {0x22, b[1]}, {0x45, b[2]}, {0x42, b[3]},
                                              {0x65, b[4]}, {0x62, b[5]}, {0x85, b[6]}, {0x82, b[7]},
                                              {0xC2, b[8]}, {0xE5, b[9]}, {0xE2, b[10]}, {0xB2, 0x0E}}));
  EXPECT_TRUE(observer.WritesInTick(5).empty());
  // The new instrument's fine tune applies to the next note.
  EXPECT_EQ(observer.WritesInTick(7), (Writes{{0xB2, 0x0E}, {0xA2, 0x87 + 2}, {0xB2, 0x2E}}));
}

struct AttenuationCase {
  const char* name;
  uint8_t connection;
  uint8_t effect;
  Writes writes;
};

TEST_F(HscPlayerTest, AttenuationEffectsKeepTheKeyScaleBits) {
  const AttenuationCase cases[] = {
      {"Ayh carrier", 0, 0xA5, {{0x43, 0x40 | 20}}},
      {"Byh modulator", 0, 0xB7, {{0x40, 0x80 | 28}}},
      {"Cyh, FM: the carrier only", 0, 0xC3, {{0x43, 0x40 | 12}}},
      {"Cyh, both operators sound", 1, 0xC3, {{0x43, 0x40 | 12}, {0x40, 0x80 | 12}}},
      {"C0h, both operators sound", 1, 0xC0, {{0x43, 0x40}, {0x40, 0x80}}},
  };
  for (const AttenuationCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    module.Instrument(0, Patch(0x40 | 33, 0x80 | 9, c.connection));
    module.Event(0, 0, 0, 0x00, c.effect);
    Start();
    RunTicks(1);
    EXPECT_EQ(observer.WritesInTick(1), c.writes);
    HscPlayer(kHscStop, nullptr, 0, 0);
  }
}

struct FadeCase {
  uint8_t connection;
  uint32_t level;
  uint8_t carrier, modulator;  // attenuation last written, KSL bits aside
};

// The carrier starts at 20, the modulator at 10; the fade scales what is left
// of the volume: 63 - (63 - a) x (63 - level) / 63.
TEST_F(HscPlayerTest, TheFadeLowersTheSoundingOperatorsOneStepATick) {
  const FadeCase cases[] = {
      {0, 0, 20, 10}, {0, 32, 63 - 43 * 31 / 63, 10}, {0, 63, 63, 10},
      {1, 0, 20, 10}, {1, 32, 63 - 43 * 31 / 63, 63 - 53 * 31 / 63}, {1, 63, 63, 63},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "connection " << int(c.connection) << ", level " << c.level);
    Restart();
    module.Instrument(4, Patch(0xC0 | 20, 0x40 | 10, c.connection));
    module.Event(0, 0, 4, 0x30);
    Start();
    RunTicks(3);
    HscPlayer(kHscFade, nullptr, 0, 0);
    RunTicks(70);
    int carrier = -1, modulator = -1;
    for (const FmWriteEvent& w : observer.writes) {
      if (w.tick > 3 + c.level) break;
      if (w.reg == 0x4C) carrier = w.value;
      if (w.reg == 0x49) modulator = w.value;
    }
    EXPECT_EQ(carrier, 0xC0 | c.carrier);
    EXPECT_EQ(modulator, 0x40 | c.modulator);
    // Rewritten on each of the 63 ticks of the fade, though no row writes it.
    std::vector<uint32_t> fadeTicks;
    for (uint32_t tick = 4; tick <= 66; ++tick) fadeTicks.push_back(tick);
    EXPECT_EQ(observer.TicksWriting(0x4C), fadeTicks);
    EXPECT_EQ(observer.TicksWriting(0x49).empty(), c.connection == 0);
    HscPlayer(kHscStop, nullptr, 0, 0);
  }
}

TEST_F(HscPlayerTest, WithoutAStartedSongFadeAndStopDoNothing) {
  InterruptHandler before = GetInterruptVector(kTimerTickVector);
  HscPlayer(kHscFade, nullptr, 0, 0);
  HscPlayer(kHscStop, nullptr, 0, 0);
  RunTicks(3);
  EXPECT_TRUE(observer.writes.empty());
  EXPECT_TRUE(observer.VectorWrites().empty());
  EXPECT_EQ(GetInterruptVector(kTimerTickVector), before);
  // A fade asked for before the start does not carry over into the song.
  module.Instrument(0, Patch(5, 5, 1));
  Start();
  RunTicks(3);
  EXPECT_TRUE(observer.TicksWriting(0x43).empty());
}

uint32_t gPreviousHandlerCalls = 0;
void CountingHandler() { ++gPreviousHandlerCalls; }

TEST_F(HscPlayerTest, StopPutsThePreviousVectorBackAndZeroesTheVoiceRegisters) {
  SetInterruptVector(kTimerTickVector, &CountingHandler);
  module.Event(0, 0, 0, 0x30);
  Start();
  RunTicks(4);
  size_t before = observer.writes.size();
  HscPlayer(kHscStop, nullptr, 0, 0);
  EXPECT_EQ(GetInterruptVector(kTimerTickVector), &CountingHandler);
  // The notes are let go first (keyed off, fastest release), then every
  // register from 20h to DFh is zeroed once.
  ASSERT_GE(observer.writes.size(), before + 192);
  size_t zeroing = observer.writes.size() - 192;
  for (size_t i = before; i < zeroing; ++i) {
    const FmWriteEvent& w = observer.writes[i];
    EXPECT_TRUE((w.reg >= 0xB0 && w.reg <= 0xB8 && !(w.value & kKeyOn)) || (w.reg >= 0x80 && w.reg <= 0x95 && w.value == 0x0F))
        << std::hex << int(w.reg) << " = " << int(w.value);
  }
  std::vector<int> zeroed;
  for (size_t i = zeroing; i < observer.writes.size(); ++i) {
    EXPECT_EQ(observer.writes[i].value, 0x00);
    zeroed.push_back(observer.writes[i].reg);
  }
  std::sort(zeroed.begin(), zeroed.end());
  std::vector<int> expected;
  for (int reg = 0x20; reg <= 0xDF; ++reg) expected.push_back(reg);
  EXPECT_EQ(zeroed, expected);
  size_t afterStop = observer.writes.size();
  RunTicks(4);
  EXPECT_EQ(observer.writes.size(), afterStop);
}

TEST_F(HscPlayerTest, ChainingDecidesWhetherThePreviousHandlerRuns) {
  for (uint8_t chaining : {0, 1}) {
    SCOPED_TRACE(int(chaining));
    Restart();
    SetInterruptVector(kTimerTickVector, &CountingHandler);
    gPreviousHandlerCalls = 0;
    Start(chaining);
    RunTicks(5);
    EXPECT_EQ(gPreviousHandlerCalls, chaining ? 5u : 0u);
    HscPlayer(kHscStop, nullptr, 0, 0);
  }
}

// Random modules of the layout: whatever the bytes, the player reads only the
// song buffer (AddressSanitizer watches it in the sanitizer build) and every
// tick ends. The machine has no observer here, so nothing is rendered.
TEST(HscPlayerFuzz, AnyModuleIsPlayedInsideItsBuffer) {
  SetMachineObserver(nullptr);
  std::mt19937 random(20240611);
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    ResetMachine(MachineConfig{});
    Module module;
    for (size_t i = 0; i < kBufferSize; ++i) module.bytes[i] = static_cast<uint8_t>(random());
    // Half of the rounds lead the order list to the patterns the buffer holds.
    if (round % 2)
      for (int i = 0; i < 51; ++i) module.bytes[0x600 + i] = static_cast<uint8_t>(random() % 4);
    HscPlayer(kHscStart, module.data(), 0, 0);
    RunTicks(150);
    HscPlayer(kHscFade, nullptr, 0, 0);
    RunTicks(70);
    HscPlayer(kHscStop, nullptr, 0, 0);
    EXPECT_EQ(GetInterruptVector(kTimerTickVector), &PowerOnTickHandler);
    EXPECT_EQ(TheMachine().clock.ticksDue, 220u);
  }
}

}  // namespace
