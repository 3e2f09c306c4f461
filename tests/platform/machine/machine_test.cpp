// The emulated PC through its ports and services: DAC, retrace timing,
// keyboard ring, timer tick delivery.
#include <gtest/gtest.h>

#include "platform/api/bios_data.h"
#include "platform/api/interrupts.h"
#include "platform/api/ports.h"
#include "platform/api/text_output.h"
#include "tests/support/machine_fixture.h"

namespace {

using DacPortTest = MachineTest;

TEST_F(DacPortTest, WritesThreeComponentsAndMovesOnKeepingSixBits) {
  PortOut(0x3C8, 254);
  // Only the low six bits stay: 41h becomes 01h and 80h becomes 00h. Six writes fill entries 254
  // and 255, as the index moves on after each third one.
  for (uint8_t v : {0x41, 0xFF, 0x80, 1, 2, 3}) PortOut(0x3C9, v);
  EXPECT_EQ(DacEntry(254)[0], 0x01);
  EXPECT_EQ(DacEntry(254)[1], 0x3F);
  EXPECT_EQ(DacEntry(254)[2], 0x00);
  EXPECT_EQ(DacEntry(255)[2], 3);
  EXPECT_EQ(PortIn(0x3C8), 0);  // the index wrapped past 255

  // 3C7h sets the index for reading. Read back, the port gives the DAC state instead, where 03h
  // means read mode.
  PortOut(0x3C7, 254);
  EXPECT_EQ(PortIn(0x3C7), 0x03);
  uint8_t read[6];
  for (uint8_t& v : read) v = PortIn(0x3C9);
  EXPECT_EQ(std::vector<uint8_t>(read, read + 6), (std::vector<uint8_t>{1, 0x3F, 0, 1, 2, 3}));
}

// Red and green are held back until the third write, so a half-written colour never reaches the
// palette.
TEST_F(DacPortTest, EntryChangesOnlyWhenBlueArrives) {
  PortOut(0x3C8, 9);
  PortOut(0x3C9, 10);
  PortOut(0x3C9, 20);
  EXPECT_NE(DacEntry(9)[0], 10);
  PortOut(0x3C9, 30);
  EXPECT_EQ(DacEntry(9)[0], 10);
  EXPECT_EQ(DacEntry(9)[2], 30);
}

TEST_F(DacPortTest, AdaptersWithoutDacIgnoreItsPorts) {
  PowerOn(MachineConfig{Adapter::Ega});
  // A copy of all 256 entries, so that a change to an entry other than 0 would be noticed too.
  std::vector<uint8_t> before(machine().dac.components, machine().dac.components + 768);
  PortOut(0x3C8, 0);
  for (int i = 0; i < 3; ++i) PortOut(0x3C9, 63);
  EXPECT_EQ(PortIn(0x3C9), 0xFF);
  EXPECT_EQ(std::vector<uint8_t>(machine().dac.components, machine().dac.components + 768), before);
}

TEST_F(MachineTest, EveryPortAccessCostsOneMicrosecond) {
  uint64_t start = machine().clock.now;
  for (int i = 0; i < 10; ++i) PortOut(0x3C8, 0);
  // The clock counts nanoseconds: ten accesses of 1000 each.
  EXPECT_EQ(machine().clock.now - start, 10'000u);
}

TEST_F(MachineTest, RetraceBitIsSetForTheLastTwoOf449Lines) {
  // Frame length 1/70.086 s; the retrace starts 447/449 into it.
  const double frameUs = 1e6 / 70.086;
  // Nanoseconds to microseconds. A frame lasts about 14268 us, so the retrace starts near 14205 us
  // and lasts about 64 us.
  uint64_t start = RetraceStartTime(machine().clock, 1) / 1000;
  EXPECT_NEAR(static_cast<double>(start), frameUs * 447 / 449, 1.0);
  EXPECT_NEAR(static_cast<double>(RetraceEndTime(machine().clock, 1) - RetraceStartTime(machine().clock, 1)) / 1000,
              frameUs * 2 / 449, 1.0);
  EXPECT_EQ(PortIn(0x3DA) & 0x08, 0);
  // Moves the clock exactly to the edge, which must already count as inside the retrace.
  MachineSpend(RetraceStartTime(machine().clock, 1) - machine().clock.now);
  EXPECT_EQ(PortIn(0x3DA) & 0x08, 0x08);
  EXPECT_EQ(machine().clock.retracesBegun, 1u);
}

TEST_F(MachineTest, MonochromeAdapterHasNoStatusPortAndOthersRunAt60Hz) {
  PowerOn(MachineConfig{Adapter::Mda});
  EXPECT_EQ(PortIn(0x3DA), 0xFF);
  EXPECT_EQ(machine().clock.frameRateMilliHz, 60000u);
  PowerOn(MachineConfig{Adapter::Cga});
  EXPECT_EQ(machine().clock.frameRateMilliHz, 60000u);
}

TEST_F(MachineTest, PollingAnUnchangedStatusSkipsToTheEdge) {
  EXPECT_EQ(PortIn(0x3DA), 0x00);
  // Same value, nothing written: the clock jumps to the retrace.
  EXPECT_EQ(PortIn(0x3DA), 0x09);
  // The extra 1000 ns is the cost of the read itself, added after the jump.
  EXPECT_EQ(machine().clock.now, RetraceStartTime(machine().clock, 1) + 1000);
  EXPECT_EQ(PortIn(0x3DA), 0x00);  // read again unchanged: to the retrace's end
  EXPECT_EQ(machine().clock.now, RetraceEndTime(machine().clock, 1) + 1000);
}

// The ring has 16 two-byte slots from 1Eh to 3Dh. Head equal to tail means empty, so one slot must
// stay free and only 15 keystrokes fit.
TEST_F(MachineTest, KeyboardRingHoldsFifteenKeystrokes) {
  for (int i = 0; i < 16; ++i) MachineStoreKeystroke(static_cast<uint8_t>('a' + i), 0x1E);
  uint16_t head = BiosDataReadWord(0x1A), tail = BiosDataReadWord(0x1C);
  EXPECT_EQ(head, 0x1E);
  EXPECT_EQ(tail, 0x3C);  // 15 entries stored, the 16th dropped
  // The fifteenth keystroke lies at 1Eh + 14 * 2 = 3Ah, character in the low byte; it must survive
  // the dropped sixteenth.
  EXPECT_EQ(BiosDataReadByte(0x3A), 'a' + 14);
}

TEST_F(MachineTest, CtrlBreakEmptiesTheRingAndLeavesAZeroKeystroke) {
  MachineStoreKeystroke('x', 0x2D);
  MachineStoreKeystroke('y', 0x15);
  MachineCtrlBreak();
  EXPECT_EQ(BiosDataReadWord(0x1A), 0x1E);
  // Tail one slot past head: the two earlier keystrokes are gone and just the zero word is left.
  EXPECT_EQ(BiosDataReadWord(0x1C), 0x20);
  EXPECT_EQ(BiosDataReadWord(0x1E), 0x0000);
  EXPECT_TRUE(machine().breakPending);
}

// Globals because an interrupt handler is a plain function without a context; each test that
// counts sets gTicks to 0 first.
int gTicks;
bool gInterruptsDuringTick;
void CountingTick() {
  ++gTicks;
  gInterruptsDuringTick = TheMachine().interruptsEnabled;
}

TEST_F(MachineTest, TickIsDeliveredAtTheFirstCallWithInterruptsEnabled) {
  gTicks = 0;
  SetInterruptVector(kTimerTickVector, &CountingTick);
  DisableInterrupts();
  Delay(60);  // the first tick falls due at 54.9 ms
  // The tick is already due here, but this access must not deliver it while interrupts are off. It
  // stays pending.
  PortIn(0x3C8);
  EXPECT_EQ(gTicks, 0);
  EnableInterrupts();
  EXPECT_EQ(gTicks, 0);  // STI itself is not the call after
  PortIn(0x3C8);
  EXPECT_EQ(gTicks, 1);
  // The handler runs with interrupts disabled, and the flag is set again once it returns.
  EXPECT_FALSE(gInterruptsDuringTick);
  EXPECT_TRUE(machine().interruptsEnabled);
}

TEST_F(MachineTest, TicksComeEvery65536PitCountsAndDuringDelays) {
  gTicks = 0;
  SetInterruptVector(kTimerTickVector, &CountingTick);
  Delay(1000);
  EXPECT_EQ(gTicks, 18);  // 1 s / 54.925 ms
  // Tick times come from the exact ratio. Adding up a period rounded to 54,925,401 ns would give
  // 9,996,422,982 here, 28 ns short, and the error would grow with each tick.
  EXPECT_EQ(TimerTickTime(182), 9'996'423'010u);  // 182 x 65536 / 1193182 s
}

TEST_F(MachineTest, PowerOnScreenIsAPromptWithTheCursorBelow) {
  std::string row1;
  // Columns and rows count from 1, so this reads the nine characters from the top left cell on.
  for (int c = 1; c <= 9; ++c) row1 += static_cast<char>(TextChar(c, 1));
  EXPECT_EQ(row1, "C:\\>intro");
  EXPECT_EQ(TextAttr(1, 1), 0x07);
  TextStart();
  EXPECT_EQ(TextCursorColumn(), 1);
  EXPECT_EQ(TextCursorRow(), 2);
  EXPECT_EQ(machine().video.mode, 3);
}

}  // namespace
