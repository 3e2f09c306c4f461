// The parts of the runtime that are the same on every host: the exit
// procedure, the exit code and the run-time error report.
#include "platform/api/runtime.h"

#include <cstdio>

#include "platform/runtime/host.h"

namespace {

void (*gExitProcedure)() = nullptr;
uint8_t gExitCode = 0;
bool gEnding = false;

}  // namespace

void SetExitProcedure(void (*procedure)()) { gExitProcedure = procedure; }

uint8_t ExitCode() { return gExitCode; }

bool ProgramEnding() { return gEnding; }

void RunExitProcedure(uint8_t code) {
  gEnding = true;
  gExitCode = code;
  void (*procedure)() = gExitProcedure;
  gExitProcedure = nullptr;
  if (procedure) procedure();
}

void ExitProgram(uint8_t code) {
  RunExitProcedure(code);
  HostTerminate(code);
}

void RunError(uint8_t code, CodeLocation where) {
  RunExitProcedure(code);
  char line[48];
  std::snprintf(line, sizeof line, "Runtime error %03u at %04X:%04X.", code, where.segment, where.offset);
  HostWriteConsoleLine(line);
  HostTerminate(code);
}
