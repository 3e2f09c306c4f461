// Signals that would end the process, on the host that runs the patcher. DOS
// has none; the nearest is Ctrl-Break, which the runtime takes at its next
// output. So a signal is noted by its handler, where the program's state may
// be half changed, and taken at the start of the next service call (a DOS
// file service, text output, the key wait): the program's exit procedure runs
// (the patcher's removes a backup it has not completed), the terminal gets
// its mode back, and the process ends by the signal, which the shell shows as
// 128 + its number. A signal the process brings on itself (a fault of its
// code, an abort) cannot wait: the terminal gets its mode back at once and
// the process ends by it.
#pragma once
#include <signal.h>

// Installs the handlers for every signal whose default ends the process,
// except SIGINT (Ctrl-Break) and SIGPIPE and SIGXFSZ (ignored: the write
// fails instead).
void WatchEndSignals();

// Set by the handlers only; every service call looks at it, so the two looks
// below are inline.
extern volatile sig_atomic_t gRequestedEndSignal;

// The signal whose request to end waits, or 0; a wait that it interrupts ends early.
inline int RequestedEndSignal() { return gRequestedEndSignal; }

// Ends the program as described above, unless it is ending already (its exit
// procedure then runs service calls of its own).
void EndAtRequest();

// Called at the start of every service.
inline void TakeEndRequest() {
  if (gRequestedEndSignal != 0) EndAtRequest();
}
