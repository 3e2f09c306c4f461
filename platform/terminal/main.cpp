// The process entry of a program on the real terminal. The program reads no
// command line; the host answers --help and --version before it runs, and
// every other argument is ignored, as DOS would pass it to a program that
// never looks.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/runtime/system.h"

namespace {

// Each entry is one line, "  TERM  MEANING", as the man page has them too.
const char kHelp[] =
    "usage: basepatch\n"
    "Backs up BASE.DAT in the current folder to BASE.BAK and sets bytes 290 and 291 of the base record chosen\n"
    "with one key (1 to 8) to 0. It never leaves a changed BASE.DAT without a complete BASE.BAK beside it.\n"
    "\n"
    "Options:\n"
    "  -h, --help               show this help and exit, patching nothing\n"
    "  --version                show the version and exit, patching nothing\n"
    "\n"
    "Exit codes:\n"
    "  0                        the run ended, with the patch made or an error block shown\n"
    "  1                        the help or the version could not be written\n"
    "  2 to 162                 the DOS error code of its Runtime error line, such as 5 access denied, 101 disk full, 160 a write fault\n"
    "  255                      ended by Ctrl-Break\n";

int Answer(const char* text) {
  if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "basepatch: cannot write 'standard output': %s\n", std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return Answer(kHelp);
    if (std::strcmp(argv[i], "--version") == 0) return Answer("basepatch " PROGRAM_VERSION "\n");
  }
  StartProgram();
}
