// The runtime's host side on the emulated PC: the heap, the end of the
// program and the console line of a run-time error.
#include <cstdio>
#include <cstdlib>

#include "platform/api/runtime.h"
#include "platform/emulated/text_output_emulated.h"
#include "platform/machine/machine.h"
#include "platform/runtime/host.h"

uint8_t* GetMem(uint16_t size, CodeLocation where) {
  EnterCall();
  uint8_t* block = MachineAllocate(size);
  if (!block) RunError(203, where);
  return block;
}

void HostWriteConsoleLine(const char* text) {
  for (const char* c = text; *c; ++c) EmulatedTextWriteRaw(static_cast<uint8_t>(*c));
  EmulatedTextLineEndRaw();
  std::fprintf(stderr, "%s\n", text);
}

void HostTerminate(uint8_t code) {
  MachineProgramEnds(code);
  std::fflush(nullptr);
  std::exit(code);
}
