// Stands in for the window front end on builds without one.
#include <cstdio>

#include "platform/frontend/options.h"

int RunWindow(const IntroOptions&) {
  std::fprintf(stderr, "intro: this build has no window front end; run it with --headless\n");
  return 2;
}
