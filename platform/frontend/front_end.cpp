/*
 * Picks the headless or the window start. The headless one opens a session and hands it to the run
 * as the machine's observer.
 */
#include "platform/frontend/front_end.h"

#include <cstdio>

#include "platform/frontend/session.h"
#include "platform/api/runtime.h"
#include "platform/api/text_output.h"

int RunHeadless(const IntroOptions& options);
int RunWindow(const IntroOptions& options);

int RunFrontEnd(const IntroOptions& options) { return options.headless ? RunHeadless(options) : RunWindow(options); }

void RunProgramOnMachine(const IntroOptions& options, MachineObserver& observer) {
  // In a headless run the observer is a local of RunHeadless, which stays alive because this
  // function never returns.
  SetMachineObserver(&observer);
  ResetMachine(options.machine);
  TextStart();
  ProgramMain();
  ExitProgram(0);
}

int RunHeadless(const IntroOptions& options) {
  Session session(options);
  std::string message;
  if (!session.Open(message)) {
    std::fprintf(stderr, "intro: %s\n", message.c_str());
    return 2;
  }
  RunProgramOnMachine(options, session);
}
