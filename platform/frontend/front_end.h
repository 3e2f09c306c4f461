// A front end runs the program on the emulated PC for the given options and
// returns only when it could not start (with the exit code to end with);
// otherwise the program's own exit ends the process.
#pragma once
#include "platform/frontend/options.h"

int RunFrontEnd(const IntroOptions& options);
// Powers the machine on with the session attached and runs the program.
[[noreturn]] void RunProgramOnMachine(const IntroOptions& options, MachineObserver& observer);
