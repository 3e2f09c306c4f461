// The runtime's text-output layer on a real terminal. The terminal keeps its
// own cursor; the 80 x 25 screen position is followed here so that the
// program can ask for it, and TextSetCursor moves only this model.
#include "platform/api/text_output.h"

#include <time.h>

#include "platform/runtime/host.h"
#include "platform/terminal/end_request.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/text_output_terminal.h"

namespace {

constexpr uint8_t kColumns = 80;
constexpr uint8_t kRows = 25;
constexpr uint8_t kLightGreyOnBlack = 0x07;
constexpr char kBackspace = '\b';

uint8_t gColumn = 0;  // 0-based
uint8_t gRow = 0;
uint8_t gAttribute = kLightGreyOnBlack;

void NextRow() {
  gColumn = 0;
  if (gRow < kRows - 1) ++gRow;
}

void CheckBreak() {
  TakeEndRequest();
  if (!TerminalTakeBreak()) return;
  RunExitProcedure(255);
  TerminalTextWriteRaw('^');
  TerminalTextWriteRaw('C');
  TerminalTextLineEndRaw();
  HostTerminate(255);
}

uint16_t CheckedAfter(uint16_t result) {
  CheckBreak();
  return result;
}

}  // namespace

uint16_t TerminalTextWriteRaw(uint8_t character) {
  uint16_t result = TerminalWriteCharacter(character, gAttribute);
  if (++gColumn == kColumns) NextRow();
  return result;
}

uint16_t TerminalTextLineEndRaw() {
  NextRow();
  return TerminalWriteLineEnd();
}

// The screen under a terminal cannot be read, so the start attribute is the
// one DOS leaves on a fresh screen.
void TextStart() {
  TerminalStart();
  gAttribute = kLightGreyOnBlack;
}

uint8_t TextCursorColumn() { return static_cast<uint8_t>(gColumn + 1); }

uint8_t TextCursorRow() { return static_cast<uint8_t>(gRow + 1); }

void TextSetCursor(uint8_t column, uint8_t row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  gColumn = static_cast<uint8_t>(column - 1);
  gRow = static_cast<uint8_t>(row - 1);
}

uint8_t TextAttribute() { return gAttribute; }

void TextSetForeground(uint8_t colour) { gAttribute = static_cast<uint8_t>((gAttribute & 0x70) | (colour & 0x0F)); }

void TextSetBackground(uint8_t colour) { gAttribute = static_cast<uint8_t>((gAttribute & 0x8F) | ((colour & 0x07) << 4)); }

uint16_t TextWriteChar(uint8_t character) { return CheckedAfter(TerminalTextWriteRaw(character)); }

// A character written and stepped back over, so the cursor stays in its cell.
uint16_t TextPutChar(uint8_t character) {
  uint16_t result = TerminalWriteCharacter(character, gAttribute);
  if (result == 0) result = TerminalWriteBytes(&kBackspace, 1);
  return CheckedAfter(result);
}

uint16_t TextWriteLineEnd() { return CheckedAfter(TerminalTextLineEndRaw()); }

// A function or cursor key reads as 0, its whole escape sequence taken, and so
// does a character of several bytes (UTF-8); a lone Escape reads as 1Bh;
// Ctrl-C is Ctrl-Break. From a redirected standard input
// the key is its next byte, and 0 at its end.
uint8_t TextReadKey() {
  uint8_t key = TerminalReadKey();
  CheckBreak();
  return key;
}

void Delay(uint16_t milliseconds) {
  timespec wait = {milliseconds / 1000, (milliseconds % 1000) * 1'000'000L};
  while (nanosleep(&wait, &wait) != 0) TakeEndRequest();
}
