// The text runtime's rules, the same on every platform: the current
// attribute, the cursor's bounds on the 80 x 25 screen, the wrap past the last
// column, the line end with its scroll, and the end of the program after an
// output that a Ctrl-Break came before. What the screen and the keyboard do
// is the platform's (system.h); the millisecond delay is too (delay.cpp).
#include "platform/api/text_output.h"

#include "platform/api/exit_codes.h"
#include "platform/runtime/system.h"

namespace {

constexpr uint8_t kColumns = 80;
constexpr uint8_t kRows = 25;
constexpr uint8_t kBlinkBit = 0x80;

uint8_t gAttribute = 0x07;

void NextRow(SystemCursor cursor) {
  cursor.column = 0;
  if (cursor.row == kRows - 1) SystemScrollUp(gAttribute);
  else ++cursor.row;
  SystemMoveCursor(cursor);
}

uint16_t WriteRaw(uint8_t character) {
  uint16_t result = SystemWriteCharacter(character, gAttribute);
  SystemCursor cursor = SystemReadCursor();
  if (++cursor.column < kColumns) SystemMoveCursor(cursor);
  else NextRow(cursor);
  return result;
}

uint16_t LineEndRaw() {
  NextRow(SystemReadCursor());
  return SystemWriteLineEnd();
}

// Ctrl-Break seen since the last output: end the program as the runtime does.
void CheckBreak() {
  if (!SystemTakeBreak()) return;
  SystemEmptyKeyboard();
  RunExitProcedure();
  WriteRuntimeLine("^C");
  SystemEnd(kCtrlBreakExit);
}

uint16_t CheckedAfter(uint16_t result) {
  CheckBreak();
  return result;
}

}  // namespace

void WriteRuntimeLine(const char* text) {
  for (const char* c = text; *c; ++c) WriteRaw(static_cast<uint8_t>(*c));
  LineEndRaw();
}

void TextStart() { gAttribute = static_cast<uint8_t>(SystemStartText() & ~kBlinkBit); }

uint8_t TextCursorColumn() { return static_cast<uint8_t>(SystemReadCursor().column + 1); }

uint8_t TextCursorRow() { return static_cast<uint8_t>(SystemReadCursor().row + 1); }

void TextSetCursor(uint8_t column, uint8_t row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  SystemMoveCursor({static_cast<uint8_t>(column - 1), static_cast<uint8_t>(row - 1)});
}

uint8_t TextAttribute() { return gAttribute; }

void TextSetForeground(uint8_t colour) { gAttribute = static_cast<uint8_t>((gAttribute & 0x70) | (colour & 0x0F)); }

void TextSetBackground(uint8_t colour) { gAttribute = static_cast<uint8_t>((gAttribute & 0x8F) | ((colour & 0x07) << 4)); }

uint16_t TextWriteChar(uint8_t character) { return CheckedAfter(WriteRaw(character)); }

uint16_t TextPutChar(uint8_t character) { return CheckedAfter(SystemPutCharacter(character, gAttribute)); }

uint16_t TextWriteLineEnd() { return CheckedAfter(LineEndRaw()); }

uint8_t TextReadKey() {
  SystemWaitForKey();
  CheckBreak();
  return SystemTakeKey();
}
