// The system beneath the runtime on a real terminal. The terminal keeps its
// own cursor; the 80 x 25 screen position is followed here so that the
// program can ask for it, and a move of the cursor moves only this model.
// The process ends by an exit code or by a signal.
#include "platform/runtime/system.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "platform/posix/end_request.h"
#include "platform/terminal/terminal.h"

namespace {

constexpr uint8_t kLightGreyOnBlack = 0x07;
constexpr char kBackspace = '\b';

SystemCursor gCursor = {0, 0};
uint8_t gKey = 0;

// As the signal's default action would have ended the process.
[[noreturn]] void EndBySignal(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  _exit(128 + signal);  // not reached: the default action ends the process
}

}  // namespace

uint8_t SystemStartText() {
  TerminalStart();
  return kLightGreyOnBlack;
}

SystemCursor SystemReadCursor() { return gCursor; }

void SystemMoveCursor(SystemCursor cursor) { gCursor = cursor; }

// A character written and stepped back over, so the cursor stays in its cell.
uint16_t SystemPutCharacter(uint8_t character, uint8_t attribute) {
  uint16_t result = TerminalWriteCharacter(character, attribute);
  if (result == 0) result = TerminalWriteBytes(&kBackspace, 1);
  return result;
}

uint16_t SystemWriteCharacter(uint8_t character, uint8_t attribute) {
  return TerminalWriteCharacter(character, attribute);
}

void SystemScrollUp(uint8_t) {}

uint16_t SystemWriteLineEnd() { return TerminalWriteLineEnd(); }

// A function or cursor key reads as 0, its whole escape sequence taken, and so
// does a character of several bytes (UTF-8); a lone Escape reads as 1Bh;
// Ctrl-C is Ctrl-Break. From a redirected standard input the key is its next
// byte, and 0 at its end.
void SystemWaitForKey() { gKey = TerminalReadKey(); }

uint8_t SystemTakeKey() { return gKey; }

bool SystemTakeBreak() {
  TakeEndRequest();
  return TerminalTakeBreak();
}

void SystemEmptyKeyboard() { TerminalDropTypeAhead(); }

// Standard output is the console. Once writing it has failed, the line goes
// to standard error, so that the user still learns why the program ended;
// should that fail too, the exit code still tells.
void SystemWriteLine(const char* text) {
  if (TerminalOutputFailed()) return TerminalWriteErrorLine(text);
  WriteRuntimeLine(text);
}

void SystemEnd(uint8_t code) {
  TerminalFinish();
  std::exit(code);
}

void EndAtRequest() {
  int signal = RequestedEndSignal();
  if (signal == 0 || ProgramEnding()) return;
  RunExitProcedure();
  TerminalFinish();
  EndBySignal(signal);
}
