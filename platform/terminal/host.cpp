// The runtime's host side on a real terminal: the console line of a run-time
// error and the end of the process.
#include "platform/runtime/host.h"

#include <cstdlib>

#include "platform/terminal/terminal.h"
#include "platform/terminal/text_output_terminal.h"

// Standard output is the console; when writing it fails there is nowhere
// else to say so, and the exit code still tells.
void HostWriteConsoleLine(const char* text) {
  for (const char* c = text; *c; ++c) TerminalTextWriteRaw(static_cast<uint8_t>(*c));
  TerminalTextLineEndRaw();
}

void HostTerminate(uint8_t code) {
  TerminalFinish();
  std::exit(code);
}
