// The runtime's DOS side: the entry from the start-up code, the heap, the
// runtime's own vectors, the console line of a run-time error and the end
// of the program through DOS.
#include "platform/api/runtime.h"
#include "platform/api/text_output.h"
#include "platform/dos/real_mode.h"
#include "platform/dos/test_hooks.h"
#include "platform/dos/text_output_dos.h"
#include "platform/dos/vectors.h"
#include "platform/runtime/host.h"

extern "C" {
void dos_break_entry();
void dos_critical_error_entry();
[[noreturn]] void DosStart();
}

namespace {

constexpr uint8_t kCtrlBreakVector = 0x1B;
constexpr uint8_t kCtrlCVector = 0x23;
constexpr uint8_t kCriticalErrorVector = 0x24;
// The song buffer is all the programs ask of the heap.
constexpr uint16_t kHeapBytes = 6000;

uint8_t gHeap[kHeapBytes];
uint16_t gHeapUsed = 0;
uint16_t gHeapAvailable = kHeapBytes;
uint32_t gUserBreakVector = 0;

// Ctrl-Break reaches the program from the BIOS (1Bh); DOS's own Ctrl-C
// check (23h) would end the program without its exit path, leaving the tick
// vector hooked, so it is noted the same way. A critical disk error fails
// the call that met it (24h).
void InstallRuntimeVectors() {
  gUserBreakVector = ReadVector(kCtrlBreakVector);
  WriteVector(kCtrlBreakVector, CodeVector(&dos_break_entry));
  WriteVector(kCtrlCVector, CodeVector(&dos_break_entry));
  WriteVector(kCriticalErrorVector, CodeVector(&dos_critical_error_entry));
}

// DOS puts back 22h to 24h from the program's PSP when it ends, but not
// the BIOS vectors: a tick or Ctrl-Break handler left behind would run
// whatever the next program loads there.
void RestoreVectors() {
  RestoreHookedVector();
  WriteVector(kCtrlBreakVector, gUserBreakVector);
}

}  // namespace

void DosStart() {
  if (kTestHooks) {
    HookStart();
    gHeapAvailable = HookHeapBytes(kHeapBytes);
  }
  InstallRuntimeVectors();
  TextStart();
  ProgramMain();
  ExitProgram(0);
}

uint8_t* GetMem(uint16_t size, CodeLocation where) {
  if (size > gHeapAvailable - gHeapUsed) RunError(203, where);
  uint8_t* block = gHeap + gHeapUsed;
  gHeapUsed = static_cast<uint16_t>(gHeapUsed + size);
  return block;
}

void HostWriteConsoleLine(const char* text) {
  for (const char* c = text; *c; ++c) DosTextWriteRaw(static_cast<uint8_t>(*c));
  DosTextLineEndRaw();
}

void HostTerminate(uint8_t code) {
  RestoreVectors();
  if (kTestHooks) HookExit(code);
  Registers r;
  r.ax = static_cast<uint16_t>(0x4C00 | code);
  CallDos(r);
  __builtin_unreachable();
}
