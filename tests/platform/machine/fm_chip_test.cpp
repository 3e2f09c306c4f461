// The FM card through its ports: status and timers on the virtual clock, the
// card-less machine, the trace of register writes, the sample-accurate sound
// stream, and why a register write is guarded against the tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "music/music.h"
#include "platform/api/interrupts.h"
#include "platform/api/ports.h"
#include "tests/support/fm_recorder.h"

namespace {

constexpr uint16_t kIndex = 0x388;
constexpr uint16_t kData = 0x389;

class FmChipTest : public MachineFixture<FmRecorder> {
 protected:
  void Reset(bool chip) { PowerOn(MachineConfig{.fmChip = chip}); }
  // A register write straight to the ports, with no guard and no settling reads.
  static void Write(uint8_t reg, uint8_t value) {
    PortOut(kIndex, reg);
    PortOut(kData, value);
  }
  static uint8_t Status() { return PortIn(kIndex); }
  // Timer 1 started on value, unmasked; returns the time of the start.
  static uint64_t StartTimer1(uint8_t value) {
    Write(0x02, value);
    PortOut(kIndex, 0x04);
    uint64_t started = Now();
    PortOut(kData, 0x01);
    return started;
  }
  static uint64_t Now() { return TheMachine().clock.now; }
  static void SpendUntil(uint64_t t) { MachineSpend(t - Now()); }
};

TEST_F(FmChipTest, DetectionAnswersLikeARealChip) {
  EXPECT_TRUE(DetectFmChip());
  // The same steps by hand: no flag before the timer runs out, C0h after.
  Write(0x04, 0x60);
  Write(0x04, 0x80);
  EXPECT_EQ(Status(), 0x00);
  Write(0x02, 0xFF);
  Write(0x04, 0x21);
  EXPECT_EQ(Status(), 0x00);
  MachineSpend(80'000);
  EXPECT_EQ(Status(), 0xC0);
}

TEST_F(FmChipTest, WithoutTheCardNothingAnswersAndTheStreamIsSilence) {
  Reset(false);
  EXPECT_FALSE(DetectFmChip());
  EXPECT_EQ(PortIn(kIndex), 0xFF);
  EXPECT_EQ(PortIn(kData), 0xFF);
  Write(0x20, 0x01);
  EXPECT_TRUE(observer.writes.empty());
  MachineSpend(1'000'000'000);
  FmCatchUp(TheMachine().fm, Now(), &observer);
  EXPECT_EQ(observer.samples.size(), 2u * (Now() * kFmSampleRate / 1'000'000'000));
  EXPECT_TRUE(std::all_of(observer.samples.begin(), observer.samples.end(), [](int16_t s) { return s == 0; }));
}

struct TimerCase {
  const char* name;
  uint8_t reg;       // 02h or 03h
  uint8_t value;
  uint8_t control;   // the starting write of 04h
  uint64_t overflowNs;
  uint8_t expected;  // status after the overflow
};

TEST_F(FmChipTest, TimersOverflowAfterTheirUnitsUnlessMasked) {
  const TimerCase cases[] = {
      {"timer 1, one unit", 0x02, 0xFF, 0x01, 80'000, 0xC0},
      {"timer 1, 16 units", 0x02, 0xF0, 0x01, 16 * 80'000, 0xC0},
      {"timer 2, two units", 0x03, 0xFE, 0x02, 2 * 320'000, 0xA0},
      {"timer 1 masked", 0x02, 0xFF, 0x41, 80'000, 0x00},
      {"timer 2 masked", 0x03, 0xFF, 0x22, 320'000, 0x00},
  };
  for (const TimerCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(true);
    Write(c.reg, c.value);
    PortOut(kIndex, 0x04);
    uint64_t started = Now();
    PortOut(kData, c.control);
    SpendUntil(started + c.overflowNs - 1'000);
    EXPECT_EQ(Status(), 0x00);
    SpendUntil(started + c.overflowNs);
    EXPECT_EQ(Status(), c.expected);
  }
}

TEST_F(FmChipTest, ResetBitClearsTheFlagsOnlyAndARunningTimerSetsThemAgain) {
  uint64_t started = StartTimer1(0xFF);
  SpendUntil(started + 100'000);
  ASSERT_EQ(Status(), 0xC0);
  Write(0x04, 0x80);  // the start bit of this write is clear: the timer must go on
  EXPECT_EQ(Status(), 0x00);
  SpendUntil(started + 160'000);
  EXPECT_EQ(Status(), 0xC0);
  Write(0x04, 0x00);  // stopped
  Write(0x04, 0x80);
  MachineSpend(1'000'000);
  EXPECT_EQ(Status(), 0x00);
}

// Timer 1 runs on FFh (80 us) and gets F0h (1280 us) at 280 us, with no
// status read since its start: the period under way ends at 320 us, and the
// next one lasts 1280 us.
TEST_F(FmChipTest, ValueWrittenWhileTheTimerRunsCountsFromItsNextOverflow) {
  uint64_t started = StartTimer1(0xFF);
  SpendUntil(started + 280'000);
  Write(0x02, 0xF0);
  Write(0x04, 0x80);
  SpendUntil(started + 319'000);
  EXPECT_EQ(Status(), 0x00);
  SpendUntil(started + 320'000);
  EXPECT_EQ(Status(), 0xC0);
  Write(0x04, 0x80);
  SpendUntil(started + 1'599'000);
  EXPECT_EQ(Status(), 0x00);
  SpendUntil(started + 1'600'000);
  EXPECT_EQ(Status(), 0xC0);
}

TEST_F(FmChipTest, TracesEachRegisterWriteOnItsDataWrite) {
  PortOut(kIndex, 0xA3);
  EXPECT_TRUE(observer.writes.empty());
  PortOut(kData, 0x5C);
  PortOut(kData, 0x5D);  // the index stays selected
  ASSERT_EQ(observer.writes.size(), 2u);
  EXPECT_EQ(observer.writes[0].reg, 0xA3);
  EXPECT_EQ(observer.writes[0].value, 0x5C);
  EXPECT_EQ(observer.writes[1].reg, 0xA3);
  EXPECT_EQ(observer.writes[1].value, 0x5D);
}

// A key-on written at a time between two retraces is heard from that very
// sample on, not from the next retrace or the next block of samples.
TEST_F(FmChipTest, AWriteTakesEffectAtTheSampleOfItsTime) {
  Write(0x20, 0x01);
  Write(0x23, 0x01);
  Write(0x40, 0x3F);
  Write(0x43, 0x00);
  Write(0x63, 0xF0);
  Write(0x83, 0x00);
  Write(0xA0, 0x41);
  SpendUntil(7'654'321);
  PortOut(kIndex, 0xB0);
  uint64_t keyOn = Now();
  PortOut(kData, 0x32);
  MachineSpend(50'000'000);
  FmCatchUp(TheMachine().fm, Now(), &observer);
  const std::vector<int16_t>& s = observer.samples;
  ASSERT_EQ(s.size(), 2u * (Now() * kFmSampleRate / 1'000'000'000));
  size_t keyOnFrame = keyOn * kFmSampleRate / 1'000'000'000;
  size_t firstSound = 0;
  while (firstSound < s.size() / 2 && s[2 * firstSound] == 0) ++firstSound;
  EXPECT_GE(firstSound, keyOnFrame);
  EXPECT_LE(firstSound, keyOnFrame + 8);  // the core's own pipeline delay
  int peak = 0;
  for (size_t i = 0; i < s.size(); i += 2) {
    EXPECT_EQ(s[i], s[i + 1]) << "the card is mono";
    peak = std::max(peak, std::abs(s[i]));
  }
  EXPECT_GT(peak, 1000);
}

// The tick handler here writes register 40h. A tick falling due right after
// the index write of a pair is delivered at the data write.
void WriteRegister40() {
  PortOut(kIndex, 0x40);
  PortOut(kData, 0x3F);
}

TEST_F(FmChipTest, AGuardedPairKeepsTheTickBetweenItsWritesOut) {
  SetInterruptVector(kTimerTickVector, &WriteRegister40);
  auto valueWrittenTo = [this](uint8_t reg) {
    int value = -1;
    for (const FmWriteEvent& w : observer.writes)
      if (!w.inHandler && w.reg == reg) value = w.value;
    return value;
  };

  SpendUntil(TimerTickTime(1) - 500);
  Write(0xA0, 0x55);
  EXPECT_EQ(valueWrittenTo(0xA0), -1);
  EXPECT_EQ(valueWrittenTo(0x40), 0x55) << "the unguarded value went to the handler's register";

  SpendUntil(TimerTickTime(2) - 500);
  WriteFmRegister(0xA0, 0x55);
  EXPECT_EQ(valueWrittenTo(0xA0), 0x55);
  EXPECT_EQ(observer.TicksWriting(0x40), (std::vector<uint32_t>{1, 2}));
}

}  // namespace
