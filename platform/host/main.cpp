// The host program `intro`: reads the options of the emulated PC, powers it
// on and runs the program on it in the chosen front end.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/host/front_ends.h"
#include "platform/host/one_line.h"
#include "platform/host/output_failures.h"

namespace {

// The help and the version go to standard output; a failed write is an
// error like any other output's.
int WriteToStandardOutput(const std::string& text) {
  bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  if (written) return 0;
  OutputFailures().Report("standard output", errno);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  SetProgramName(argv[0]);
  // A closed pipe is a failed write like any other, reported and finalised.
  std::signal(SIGPIPE, SIG_IGN);
  IntroOptions options;
  std::string message;
  switch (ParseIntroOptions(argc, argv, options, message)) {
    case ParseOutcome::Help: return WriteToStandardOutput(IntroHelp());
    case ParseOutcome::Version: return WriteToStandardOutput(ProgramName() + " " INTRO_VERSION "\n");
    case ParseOutcome::Error:
      Say("%s (try --help)", OneLine(message).c_str());
      return 2;
    case ParseOutcome::Run: break;
  }
  return options.headless ? RunHeadless(options) : RunWindow(options);
}
