// The runtime's host side on the emulated PC: the heap, the end of the
// program and the console line of a run-time error.
#include <cstdio>
#include <cstdlib>

#include "platform/runtime/host.h"
#include "platform/machine/machine.h"
#include "platform/api/runtime.h"
#include "platform/api/text_output.h"
#include "platform/emulated/text_output_emulated.h"

uint8_t* GetMem(uint16_t size, CodeLocation where) {
  MachineEnterCall();
  Machine& m = TheMachine();
  if (size > m.config.heapBytes - m.heapUsed) RunError(203, where);
  m.heapUsed += size;
  m.heapBlocks.push_back(std::make_unique<uint8_t[]>(size));
  return m.heapBlocks.back().get();
}

void HostWriteConsoleLine(const char* text) {
  for (const char* c = text; *c; ++c) EmulatedTextWriteRaw(static_cast<uint8_t>(*c));
  EmulatedTextLineEndRaw();
  std::fprintf(stderr, "%s\n", text);
}

void HostTerminate(uint8_t code) {
  MachineTrace("exit", "\"code\":%u", code);
  if (MachineObserver* observer = TheMachine().observer) observer->ProgramEnds(code);
  std::fflush(nullptr);
  std::exit(code);
}
