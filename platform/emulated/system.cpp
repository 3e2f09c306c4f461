// The system beneath the runtime on the emulated PC. The text output writes
// the text memory directly, as the runtimes of the day did, and moves the
// hardware cursor; the keys come from the BIOS keyboard ring.
//
// A due timer tick is delivered where a text service begins (EnterCall): in
// what can come first in one, the cursor's read or move, a character's put
// and the heap. What only follows those within a service (the scroll, the
// look for a break, the key's take) delivers none: a tick that fell due
// since belongs to the next service.
#include "platform/runtime/system.h"

#include <cstdio>
#include <cstdlib>

#include "platform/api/bios_data.h"
#include "platform/api/video_bios.h"
#include "platform/machine/machine.h"

namespace {

constexpr uint8_t kExtendedKeyPrefix = 0xE0;

}  // namespace

uint8_t SystemStartText() {
  uint8_t mode = BiosVideoMode();
  if (mode > 3 && mode != 7) BiosSetVideoMode(3);
  Machine& m = EnterCall();
  return TextCellAttribute(m.video, m.video.cursorColumn, m.video.cursorRow);
}

SystemCursor SystemReadCursor() {
  Machine& m = EnterCall();
  return {m.video.cursorColumn, m.video.cursorRow};
}

void SystemMoveCursor(SystemCursor cursor) {
  EnterCall();
  MachineSetCursor(cursor.column, cursor.row);
}

uint16_t SystemPutCharacter(uint8_t character, uint8_t attribute) {
  Machine& m = EnterCall();
  WriteTextCell(m.video, m.video.cursorColumn, m.video.cursorRow, character, attribute);
  return 0;
}

uint16_t SystemWriteCharacter(uint8_t character, uint8_t attribute) { return SystemPutCharacter(character, attribute); }

void SystemScrollUp(uint8_t attribute) { ScrollTextUp(TheMachine().video, attribute); }

uint16_t SystemWriteLineEnd() { return 0; }

void SystemWaitForKey() {
  while (BiosDataReadWord(kKeyboardHead) == BiosDataReadWord(kKeyboardTail)) {
  }
}

uint8_t SystemTakeKey() {
  uint8_t character = MachineTakeKeystroke().character;
  return character == kExtendedKeyPrefix ? 0 : character;
}

bool SystemTakeBreak() { return MachineTakeBreak(); }

void SystemEmptyKeyboard() { MachineEmptyKeyboardRing(); }

uint8_t* SystemAllocate(uint16_t size) {
  EnterCall();
  return MachineAllocate(size);
}

// The report also goes to standard error, for a user who watches no screen.
void SystemWriteLine(const char* text) {
  WriteRuntimeLine(text);
  std::fprintf(stderr, "%s\n", text);
}

void SystemEnd(uint8_t code) {
  MachineProgramEnds(code);
  std::fflush(nullptr);
  std::exit(code);
}
