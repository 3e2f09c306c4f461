// The parts of the runtime that are the same on every platform: the exit
// procedure and the run-time error report.
#include "platform/api/runtime.h"

#include "platform/runtime/system.h"

namespace {

void (*gExitProcedure)() = nullptr;
bool gEnding = false;

// Formatted by hand: the DOS build has no C library.
char* PutText(char* to, const char* text) {
  while (*text) *to++ = *text++;
  return to;
}

char* PutDecimal3(char* to, uint8_t value) {
  to[0] = static_cast<char>('0' + value / 100);
  to[1] = static_cast<char>('0' + value / 10 % 10);
  to[2] = static_cast<char>('0' + value % 10);
  return to + 3;
}

char* PutHex4(char* to, uint16_t value) {
  for (int shift = 12; shift >= 0; shift -= 4) *to++ = "0123456789ABCDEF"[(value >> shift) & 0xF];
  return to;
}

}  // namespace

void SetExitProcedure(void (*procedure)()) { gExitProcedure = procedure; }

bool ProgramEnding() { return gEnding; }

void RunExitProcedure() {
  gEnding = true;
  void (*procedure)() = gExitProcedure;
  gExitProcedure = nullptr;
  if (procedure) procedure();
}

void ExitProgram(uint8_t code) {
  RunExitProcedure();
  SystemEnd(code);
}

void RunError(uint8_t code, CodeLocation where) {
  RunExitProcedure();
  char line[48];
  char* end = PutText(line, "Runtime error ");
  end = PutDecimal3(end, code);
  end = PutText(end, " at ");
  end = PutHex4(end, where.segment);
  *end++ = ':';
  end = PutHex4(end, where.offset);
  end = PutText(end, ".");
  *end = '\0';
  SystemWriteLine(line);
  SystemEnd(code);
}
