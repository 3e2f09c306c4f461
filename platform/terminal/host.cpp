// The runtime's host side on a real terminal: the console line of a run-time
// error and the end of the process, by an exit code or by a signal.
#include "platform/runtime/host.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "platform/terminal/end_request.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/text_output_terminal.h"

// Standard output is the console. Once writing it has failed, the line goes
// to standard error, so that the user still learns why the program ended;
// should that fail too, the exit code still tells.
void HostWriteConsoleLine(const char* text) {
  if (TerminalOutputFailed()) return TerminalWriteErrorLine(text);
  for (const char* c = text; *c; ++c) TerminalTextWriteRaw(static_cast<uint8_t>(*c));
  TerminalTextLineEndRaw();
}

void HostTerminate(uint8_t code) {
  TerminalFinish();
  std::exit(code);
}

namespace {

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

void EndAtRequest() {
  int signal = RequestedEndSignal();
  if (signal == 0 || ProgramEnding()) return;
  RunExitProcedure(static_cast<uint8_t>(128 + signal));
  TerminalFinish();
  EndBySignal(signal);
}
