#include "platform/terminal/end_signals.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>

#include "platform/posix/end_request.h"
#include "platform/terminal/terminal.h"

namespace {

// Every signal whose default action ends the process, but for SIGINT, SIGPIPE
// and SIGXFSZ, and for the real-time signals, which are added by range.
constexpr int kEndingSignals[] = {SIGHUP,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS, SIGFPE,
                                  SIGUSR1, SIGSEGV,   SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
                                  SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
// Signals that a fault of the running code raises; sent by another process
// they wait like the rest.
constexpr int kFaultSignals[] = {SIGILL, SIGTRAP, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};

bool IsFault(int signal, const siginfo_t& info) {
  if (info.si_code <= 0) return false;  // sent by a process, not by the kernel
  for (int fault : kFaultSignals)
    if (fault == signal) return true;
  return false;
}

bool BroughtOnItself(int signal, const siginfo_t& info) {
  return IsFault(signal, info) || (info.si_code <= 0 && info.si_pid == getpid());
}

void NoteEndSignal(int signal, siginfo_t* info, void*) {
  if (BroughtOnItself(signal, *info)) {
    TerminalFinish();
    std::signal(signal, SIG_DFL);
    raise(signal);  // delivered when the handler returns
    return;
  }
  if (gRequestedEndSignal == 0) gRequestedEndSignal = signal;
}

void Watch(int signal) {
  struct sigaction action = {};
  action.sa_sigaction = NoteEndSignal;
  action.sa_flags = SA_SIGINFO;  // no SA_RESTART: a wait is cut short
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

void WatchEndSignals() {
  for (int signal : kEndingSignals) Watch(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Watch(signal);
}
