// The headless front end: the scripted session alone, on a virtual clock
// that runs as fast as the host can take it.
#include <cstdio>

#include "platform/host/front_ends.h"
#include "platform/host/one_line.h"
#include "platform/host/session.h"

int RunHeadless(const IntroOptions& options) {
  Session session(options);
  std::string message;
  if (!session.Open(message)) {
    Say("%s", OneLine(message).c_str());
    return 2;
  }
  RunProgramOnMachine(options, session);
}
