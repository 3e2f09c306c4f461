// What the runtime needs of the host it runs on: implemented once for the
// emulated PC (emulated/) and once for the real terminal (terminal/).
#pragma once
#include <stdint.h>

// Ends the process with the exit code after the front end has finished
// (final dumps, trace, terminal mode restored).
[[noreturn]] void HostTerminate(uint8_t code);

// Writes one line of the runtime's own (a run-time error report) to the
// console, followed by a line end.
void HostWriteConsoleLine(const char* text);

// Runs the program's exit procedure, if one is set and it has not run yet,
// with the exit code the program is ending with.
void RunExitProcedure(uint8_t code);

// True once the program has begun to end: from the first RunExitProcedure on.
bool ProgramEnding();
