// The host program `intro`: reads the options of the emulated PC, powers it
// on and runs the program on it in the chosen front end.
#include <cstdio>
#include <string>

#include "platform/host/front_ends.h"

int main(int argc, char** argv) {
  IntroOptions options;
  std::string message;
  switch (ParseIntroOptions(argc, argv, options, message)) {
    case ParseOutcome::Help: std::fputs(kIntroUsage, stdout); return 0;
    case ParseOutcome::Version: std::puts("intro " INTRO_VERSION); return 0;
    case ParseOutcome::Error:
      std::fprintf(stderr, "intro: %s (try --help)\n", message.c_str());
      return 2;
    case ParseOutcome::Run: break;
  }
  return options.headless ? RunHeadless(options) : RunWindow(options);
}
