// The runtime's text-output layer on the emulated PC's colour text screen. It
// writes the text memory directly, as the runtimes of the day did, and moves
// the hardware cursor.
#include "platform/api/text_output.h"

#include "platform/api/bios_data.h"
#include "platform/api/video_bios.h"
#include "platform/emulated/text_output_emulated.h"
#include "platform/machine/machine.h"
#include "platform/runtime/host.h"

namespace {

constexpr uint64_t kNsPerMs = 1'000'000;
constexpr uint8_t kBlinkBit = 0x80;

// On the last row the cursor's row stays and the text scrolls instead; column 0 follows either
// way.
void NextRow(Machine& m) {
  uint8_t row = m.video.cursorRow;
  if (row == kTextRows - 1) ScrollTextUp(m.video, m.textAttribute);
  else ++row;
  MachineSetCursor(0, row);
}

void PutRaw(Machine& m, uint8_t character) {
  WriteTextCell(m.video, m.video.cursorColumn, m.video.cursorRow, character, m.textAttribute);
}

// Ctrl-Break seen since the last output: end the program as the runtime does.
void CheckBreak() {
  if (!MachineTakeBreak()) return;
  MachineEmptyKeyboardRing();
  RunExitProcedure(255);
  // The raw writers are used because TextWriteChar would come back into CheckBreak.
  EmulatedTextWriteRaw('^');
  EmulatedTextWriteRaw('C');
  EmulatedTextLineEndRaw();
  HostTerminate(255);
}

}  // namespace

void EmulatedTextWriteRaw(uint8_t character) {
  Machine& m = TheMachine();
  PutRaw(m, character);
  if (m.video.cursorColumn + 1 < kTextColumns) MachineSetCursor(static_cast<uint8_t>(m.video.cursorColumn + 1), m.video.cursorRow);
  else NextRow(m);
}

void EmulatedTextLineEndRaw() { NextRow(TheMachine()); }

void TextStart() {
  uint8_t mode = BiosVideoMode();
  // Modes 0 to 3 and 7 stay; mode 4, say, becomes 3 before the cell at the cursor is read.
  if (mode > 3 && mode != 7) BiosSetVideoMode(3);
  Machine& m = EnterCall();
  m.textAttribute = TextCellAttribute(m.video, m.video.cursorColumn, m.video.cursorRow) & ~kBlinkBit;
}

uint8_t TextCursorColumn() { return static_cast<uint8_t>(EnterCall().video.cursorColumn + 1); }

uint8_t TextCursorRow() { return static_cast<uint8_t>(EnterCall().video.cursorRow + 1); }

void TextSetCursor(uint8_t column, uint8_t row) {
  EnterCall();
  // Callers count from 1, the machine from 0: (1, 1) becomes (0, 0). Positions off the screen
  // change nothing.
  if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) return;
  MachineSetCursor(static_cast<uint8_t>(column - 1), static_cast<uint8_t>(row - 1));
}

uint8_t TextAttribute() { return EnterCall().textAttribute; }

void TextSetForeground(uint8_t colour) {
  uint8_t& attribute = EnterCall().textAttribute;
  // The mask 0x70 keeps the background but drops blink: 0x9E with colour 2 gives 0x12.
  attribute = static_cast<uint8_t>((attribute & 0x70) | (colour & 0x0F));
}

void TextSetBackground(uint8_t colour) {
  uint8_t& attribute = EnterCall().textAttribute;
  // Blink and foreground stay, and only three bits of the colour count: 0x0E with colour 9 gives
  // 0x1E.
  attribute = static_cast<uint8_t>((attribute & 0x8F) | ((colour & 0x07) << 4));
}

uint16_t TextWriteChar(uint8_t character) {
  EnterCall();
  EmulatedTextWriteRaw(character);
  CheckBreak();
  return 0;
}

// Unlike TextWriteChar, this leaves the cursor in place.
uint16_t TextPutChar(uint8_t character) {
  PutRaw(EnterCall(), character);
  CheckBreak();
  return 0;
}

uint16_t TextWriteLineEnd() {
  NextRow(EnterCall());
  CheckBreak();
  return 0;
}

uint8_t TextReadKey() {
  // Equal head and tail mean an empty ring. Each read enters the machine, so due ticks are
  // delivered during the wait.
  while (BiosDataReadWord(kKeyboardHead) == BiosDataReadWord(kKeyboardTail)) {
  }
  CheckBreak();
  uint8_t character = MachineTakeKeystroke().character;
  return character == 0xE0 ? 0 : character;
}

void Delay(uint16_t milliseconds) {
  EnterCall();
  // kNsPerMs is 64 bits wide, so 65535 ms gives 65535000000 without overflow.
  MachineBusyWait(milliseconds * kNsPerMs);
}
