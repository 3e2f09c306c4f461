// The front ends of `intro` on the host. Each runs the program on the
// emulated PC for the given options and returns only when it could not
// start, with the exit code to end with; otherwise the program's own exit
// ends the process.
#pragma once
#include "platform/host/options.h"

// No window and no sound device; the virtual clock runs as fast as it can.
int RunHeadless(const IntroOptions& options);
// The emulated PC's monitor in a window, its FM card on the sound device,
// the host's keyboard as the PC's, all in real time. In the web build the
// page is the window (platform/web/page_front_end.cpp).
int RunWindow(const IntroOptions& options);

// Powers the machine on with the front end attached and runs the program;
// the program's exit ends the process.
[[noreturn]] void RunProgramOnMachine(const IntroOptions& options, MachineObserver& observer);
