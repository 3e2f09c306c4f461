// The runtime's text-output layer on the emulated PC's colour text screen. It
// writes the text memory directly, as the runtimes of the day did, and moves
// the hardware cursor.
#include "platform/api/text_output.h"

#include <cstring>

#include "platform/api/bios_data.h"
#include "platform/emulated/text_output_emulated.h"
#include "platform/runtime/host.h"
#include "platform/machine/machine.h"
#include "platform/api/video_bios.h"

namespace {

uint8_t gAttribute = 0x07;

constexpr uint64_t kNsPerMs = 1'000'000;
constexpr uint16_t kRowBytes = kTextColumns * 2;

Video& Screen() { return TheMachine().video; }

uint8_t* Cell(uint8_t column, uint8_t row) { return &Screen().textMemory[(row * kTextColumns + column) * 2]; }

void SyncBiosCursor() {
  Machine& m = TheMachine();
  m.bda.bytes[kBiosCursorPosition] = m.video.cursorColumn;
  m.bda.bytes[kBiosCursorPosition + 1] = m.video.cursorRow;
}

void ScrollUp() {
  uint8_t* text = Screen().textMemory;
  std::memmove(text, text + kRowBytes, kRowBytes * (kTextRows - 1));
  for (uint8_t column = 0; column < kTextColumns; ++column) {
    uint8_t* cell = Cell(column, kTextRows - 1);
    cell[0] = ' ';
    cell[1] = gAttribute;
  }
}

void NextRow() {
  Video& v = Screen();
  v.cursorColumn = 0;
  if (v.cursorRow == kTextRows - 1) ScrollUp();
  else ++v.cursorRow;
  SyncBiosCursor();
}

void PutRaw(uint8_t character) {
  uint8_t* cell = Cell(Screen().cursorColumn, Screen().cursorRow);
  cell[0] = character;
  cell[1] = gAttribute;
}

// Ctrl-Break seen since the last output: end the program as the runtime does.
void CheckBreak() {
  Machine& m = TheMachine();
  if (!m.breakPending) return;
  m.breakPending = false;
  WriteWord(m.bda, kKeyboardHead, ReadWord(m.bda, kKeyboardTail));
  RunExitProcedure(255);
  EmulatedTextWriteRaw('^');
  EmulatedTextWriteRaw('C');
  EmulatedTextLineEndRaw();
  HostTerminate(255);
}

}  // namespace

void EmulatedTextWriteRaw(uint8_t character) {
  PutRaw(character);
  Video& v = Screen();
  if (++v.cursorColumn < kTextColumns) return SyncBiosCursor();
  NextRow();
}

void EmulatedTextLineEndRaw() { NextRow(); }

void TextStart() {
  uint8_t mode = BiosVideoMode();
  if (mode > 3 && mode != 7) BiosSetVideoMode(3);
  gAttribute = Cell(Screen().cursorColumn, Screen().cursorRow)[1] & 0x7F;
}

uint8_t TextCursorColumn() {
  MachineEnterCall();
  return static_cast<uint8_t>(Screen().cursorColumn + 1);
}

uint8_t TextCursorRow() {
  MachineEnterCall();
  return static_cast<uint8_t>(Screen().cursorRow + 1);
}

void TextSetCursor(uint8_t column, uint8_t row) {
  MachineEnterCall();
  if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) return;
  Screen().cursorColumn = static_cast<uint8_t>(column - 1);
  Screen().cursorRow = static_cast<uint8_t>(row - 1);
  SyncBiosCursor();
}

uint8_t TextAttribute() { return gAttribute; }

void TextSetForeground(uint8_t colour) { gAttribute = static_cast<uint8_t>((gAttribute & 0x70) | (colour & 0x0F)); }

void TextSetBackground(uint8_t colour) { gAttribute = static_cast<uint8_t>((gAttribute & 0x8F) | ((colour & 0x07) << 4)); }

uint16_t TextWriteChar(uint8_t character) {
  MachineEnterCall();
  EmulatedTextWriteRaw(character);
  CheckBreak();
  return 0;
}

uint16_t TextPutChar(uint8_t character) {
  MachineEnterCall();
  PutRaw(character);
  CheckBreak();
  return 0;
}

uint16_t TextWriteLineEnd() {
  MachineEnterCall();
  NextRow();
  CheckBreak();
  return 0;
}

uint8_t TextReadKey() {
  while (BiosDataReadWord(kKeyboardHead) == BiosDataReadWord(kKeyboardTail)) {
  }
  CheckBreak();
  BiosDataArea& bda = TheMachine().bda;
  uint16_t head = ReadWord(bda, kKeyboardHead);
  uint8_t character = bda.bytes[head], scan = bda.bytes[head + 1];
  MachineNoteWrite();
  WriteWord(bda, kKeyboardHead, NextRingOffset(head));
  MachineTrace("key_taken", "\"char\":%u,\"scan\":%u", character, scan);
  return character == 0xE0 ? 0 : character;
}

void Delay(uint16_t milliseconds) {
  MachineEnterCall();
  MachineBusyWait(milliseconds * kNsPerMs);
}
