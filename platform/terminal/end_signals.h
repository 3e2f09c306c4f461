// The handlers of the signals that would end the process: each notes its
// request (posix/end_request.h), to be taken at the next service call. A
// signal the process brings on itself (a fault of its code, an abort) cannot
// wait: the terminal gets its mode back at once and the process ends by it.
#pragma once

// Installs the handlers for every signal whose default ends the process,
// except SIGINT (Ctrl-Break) and SIGPIPE and SIGXFSZ (ignored: the write
// fails instead). Called by TerminalStart.
void WatchEndSignals();
