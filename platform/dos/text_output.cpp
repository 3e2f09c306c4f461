// The runtime's text-output layer through the video BIOS (interrupt 10h),
// which writes where the adapter shows its text: the colour buffer, or the
// monochrome one on an MDA. Keys come from the keyboard BIOS (16h), the
// millisecond delay from the timer chip's counter.
#include "platform/api/text_output.h"

#include "platform/api/bios_data.h"
#include "platform/api/interrupts.h"
#include "platform/dos/real_mode.h"
#include "platform/dos/text_output_dos.h"
#include "platform/runtime/host.h"

extern "C" volatile uint8_t dos_break_pending;

namespace {

constexpr uint8_t kColumns = 80;
constexpr uint8_t kRows = 25;
constexpr uint8_t kExtendedKeyPrefix = 0xE0;

uint8_t gAttribute = 0x07;

// Video BIOS functions, in AH.
constexpr uint16_t kSetCursor = 0x0200;
constexpr uint16_t kReadCursor = 0x0300;
constexpr uint16_t kScrollUp = 0x0601;
constexpr uint16_t kReadCell = 0x0800;
constexpr uint16_t kWriteCell = 0x0900;
// Keyboard BIOS functions.
constexpr uint16_t kReadKey = 0x0000;
constexpr uint16_t kKeyReady = 0x0100;

struct Cursor {
  uint8_t column, row;  // 0-based
};

Cursor ReadCursor() {
  Registers r;
  r.ax = kReadCursor;
  CallVideoBios(r);
  return {static_cast<uint8_t>(r.dx & 0xFF), static_cast<uint8_t>(r.dx >> 8)};
}

void MoveCursor(Cursor cursor) {
  Registers r;
  r.ax = kSetCursor;
  r.dx = static_cast<uint16_t>(cursor.row << 8 | cursor.column);
  CallVideoBios(r);
}

void PutRaw(uint8_t character) {
  Registers r;
  r.ax = static_cast<uint16_t>(kWriteCell | character);
  r.bx = gAttribute;
  r.cx = 1;
  CallVideoBios(r);
}

void ScrollUp() {
  Registers r;
  r.ax = kScrollUp;
  r.bx = static_cast<uint16_t>(gAttribute << 8);
  r.dx = (kRows - 1) << 8 | (kColumns - 1);
  CallVideoBios(r);
}

void NextRow(Cursor cursor) {
  cursor.column = 0;
  if (cursor.row == kRows - 1) ScrollUp();
  else ++cursor.row;
  MoveCursor(cursor);
}

// Ctrl-Break seen since the last output: end the program as the runtime does.
void CheckBreak() {
  if (!dos_break_pending) return;
  dos_break_pending = 0;
  DisableInterrupts();
  BiosDataWriteWord(kKeyboardHead, BiosDataReadWord(kKeyboardTail));
  EnableInterrupts();
  RunExitProcedure(255);
  DosTextWriteRaw('^');
  DosTextWriteRaw('C');
  DosTextLineEndRaw();
  HostTerminate(255);
}

bool KeyReady() {
  Registers r;
  r.ax = kKeyReady;
  uint8_t noKey;
  asm volatile("push %%ebp\n\tint $0x16\n\tpop %%ebp\n\tsetz %1" : "+a"(r.ax), "=qm"(noKey) : : "cc", "memory");
  return !noKey;
}

// The timer chip's channel 0 counts down at 1193182 Hz from 65536. In the
// BIOS's square-wave mode 3 it counts by two, in mode 2 by one.
constexpr uint16_t kTimerControlPort = 0x43;
constexpr uint16_t kTimerChannel0Port = 0x40;
constexpr uint8_t kReadBackChannel0Status = 0xE2;
constexpr uint8_t kLatchChannel0 = 0x00;
constexpr uint16_t kClocksPerMs = 1193;
constexpr uint16_t kClockThousandthsPerMs = 182;  // 1193.182 clocks a millisecond

uint16_t ReadTimerCounter() {
  uint32_t flags;
  asm volatile("pushfl\n\tpopl %0\n\tcli" : "=r"(flags) : : "memory");
  OutByte(kTimerControlPort, kLatchChannel0);
  uint8_t low = InByte(kTimerChannel0Port);
  uint8_t high = InByte(kTimerChannel0Port);
  asm volatile("pushl %0\n\tpopfl" : : "r"(flags) : "memory", "cc");
  return static_cast<uint16_t>(high << 8 | low);
}

uint8_t CounterStepsPerClock() {
  OutByte(kTimerControlPort, kReadBackChannel0Status);
  uint8_t mode = (InByte(kTimerChannel0Port) >> 1) & 0x07;
  return mode == 3 || mode == 7 ? 2 : 1;
}

}  // namespace

void DosTextWriteRaw(uint8_t character) {
  PutRaw(character);
  Cursor cursor = ReadCursor();
  if (++cursor.column < kColumns) return MoveCursor(cursor);
  NextRow(cursor);
}

void DosTextLineEndRaw() { NextRow(ReadCursor()); }

void TextStart() {
  uint8_t mode = BiosDataReadByte(0x49);
  if (mode > 3 && mode != 7) {
    Registers r;
    r.ax = 0x0003;
    CallVideoBios(r);
  }
  Registers r;
  r.ax = kReadCell;
  CallVideoBios(r);
  gAttribute = static_cast<uint8_t>((r.ax >> 8) & 0x7F);
}

uint8_t TextCursorColumn() { return static_cast<uint8_t>(ReadCursor().column + 1); }

uint8_t TextCursorRow() { return static_cast<uint8_t>(ReadCursor().row + 1); }

void TextSetCursor(uint8_t column, uint8_t row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  MoveCursor({static_cast<uint8_t>(column - 1), static_cast<uint8_t>(row - 1)});
}

uint8_t TextAttribute() { return gAttribute; }

void TextSetForeground(uint8_t colour) { gAttribute = static_cast<uint8_t>((gAttribute & 0x70) | (colour & 0x0F)); }

void TextSetBackground(uint8_t colour) { gAttribute = static_cast<uint8_t>((gAttribute & 0x8F) | ((colour & 0x07) << 4)); }

uint16_t TextWriteChar(uint8_t character) {
  DosTextWriteRaw(character);
  CheckBreak();
  return 0;
}

uint16_t TextPutChar(uint8_t character) {
  PutRaw(character);
  CheckBreak();
  return 0;
}

uint16_t TextWriteLineEnd() {
  DosTextLineEndRaw();
  CheckBreak();
  return 0;
}

uint8_t TextReadKey() {
  while (!KeyReady()) {
  }
  CheckBreak();
  Registers r;
  r.ax = kReadKey;
  CallKeyboardBios(r);
  uint8_t character = static_cast<uint8_t>(r.ax & 0xFF);
  return character == kExtendedKeyPrefix ? 0 : character;
}

// Counts the timer chip's clocks: the BIOS wait service ticks in steps of
// about a millisecond on real machines, and the BIOS tick in 55 ms.
void Delay(uint16_t milliseconds) {
  uint32_t wanted = static_cast<uint32_t>(milliseconds) * kClocksPerMs +
                    static_cast<uint32_t>(milliseconds) * kClockThousandthsPerMs / 1000;
  uint8_t steps = CounterStepsPerClock();
  uint32_t elapsed = 0;
  uint16_t last = ReadTimerCounter();
  while (elapsed < wanted) {
    uint16_t now = ReadTimerCounter();
    elapsed += static_cast<uint16_t>(last - now) / steps;
    last = now;
  }
}
