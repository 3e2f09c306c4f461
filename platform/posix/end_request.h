// A signal's request to end the process, shared by the services on the host
// that runs the patcher (the terminal's text runtime and the DOS file
// services). DOS has no signals; the nearest is Ctrl-Break, which the runtime
// takes at its next output. So a signal that would end the process is noted
// by its handler (terminal/end_signals.cpp), where the program's state may be
// half changed, and taken at the start of the next service call (a DOS file
// service, text output, the key wait; the file services let it wait through
// a change that must be made whole, files/dos_files.cpp): the program's exit
// procedure runs (the
// patcher's removes a backup it has not completed), the terminal gets its
// mode back, and the process ends by the signal, which the shell shows as
// 128 + its number.
#pragma once
#include <signal.h>

// Set by the signal handlers only; every service call looks at it, so the two
// looks below are inline.
extern volatile sig_atomic_t gRequestedEndSignal;

// The signal whose request to end waits, or 0; a wait that it interrupts ends early.
inline int RequestedEndSignal() { return gRequestedEndSignal; }

// Ends the program as described above, unless it is ending already (its exit
// procedure then runs service calls of its own). Given by the platform the
// program runs on, the terminal (terminal/system.cpp), which has the mode to
// put back.
void EndAtRequest();

// Called at the start of every service.
inline void TakeEndRequest() {
  if (gRequestedEndSignal != 0) EndAtRequest();
}
