// The points where the test build of the DOS platform calls its hooks
// (tests/platform/dos/): the same code compiled with DOS_TEST_HOOKS and linked with
// them. The release programs are built without, and there these calls
// compile to nothing.
#pragma once
#include <stdint.h>

#ifdef DOS_TEST_HOOKS
constexpr bool kTestHooks = true;
#else
constexpr bool kTestHooks = false;
#endif

// First of all once the heap is taken, before the runtime sets its vectors.
void HookStart();
// Every read of the input status register, with the value read.
void HookStatusRead(uint8_t status);
void HookPortWrite(uint16_t port, uint8_t value);
// The handler the program installs on a vector; the hooks may stand a
// counting one in front of it.
void (*HookProgramHandler(void (*handler)()))();
// The bytes the heap may hand out.
uint16_t HookHeapBytes(uint16_t available);
// The DOS version (major << 8 | minor) the file services go by; the hooks
// may stand an older one in.
uint16_t HookDosVersion(uint16_t reported);
// Each commit of a file (function 68h) at its close.
void HookCommit();
// The program ends with this code, after its last output, vectors restored.
void HookExit(uint8_t code);
