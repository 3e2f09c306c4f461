// Interrupt vectors through DOS (functions 35h and 25h) and the interrupt
// flag. A program handler is entered through dos_tick_entry (start.S), which
// sets up the program's segments and a stack of its own; the vector that was
// there before is handed to the program as dos_tick_chain, a near procedure
// that calls it. The programs hook one vector, the timer tick; one hooked
// vector at a time is what this provides.
#include "platform/api/interrupts.h"

#include "platform/dos/real_mode.h"
#include "platform/dos/test_hooks.h"
#include "platform/dos/vectors.h"

extern "C" {
void dos_tick_entry();
void dos_tick_chain();
extern uint32_t dos_tick_previous;  // segment:offset, in the code segment
extern InterruptHandler dos_tick_handler;
}

namespace {

bool gHooked = false;
uint8_t gHookedNumber = 0;
InterruptHandler gProgramHandler = nullptr;

// dos_tick_previous lives in the code segment, beside the thunk that uses it.
void StorePrevious(uint32_t vector) {
  uint16_t codeSegment;
  asm("mov %%cs, %0" : "=r"(codeSegment));
  uint16_t at = static_cast<uint16_t>(reinterpret_cast<uint32_t>(&dos_tick_previous));
  FarWriteWord(codeSegment, at, static_cast<uint16_t>(vector));
  FarWriteWord(codeSegment, static_cast<uint16_t>(at + 2), static_cast<uint16_t>(vector >> 16));
}

uint32_t LoadPrevious() {
  uint16_t codeSegment;
  asm("mov %%cs, %0" : "=r"(codeSegment));
  uint16_t at = static_cast<uint16_t>(reinterpret_cast<uint32_t>(&dos_tick_previous));
  return FarReadWord(codeSegment, at) | static_cast<uint32_t>(FarReadWord(codeSegment, static_cast<uint16_t>(at + 2))) << 16;
}

void RememberPrevious(uint8_t number) {
  if (gHooked) return;
  StorePrevious(ReadVector(number));
  gHookedNumber = number;
}

}  // namespace

uint32_t ReadVector(uint8_t number) {
  uint16_t function = static_cast<uint16_t>(0x3500 | number), segment, offset;
  asm volatile("pushw %%es\n\tint $0x21\n\tmov %%es, %1\n\tpopw %%es"
               : "+a"(function), "=r"(segment), "=b"(offset)
               :
               : "memory");
  return static_cast<uint32_t>(segment) << 16 | offset;
}

void WriteVector(uint8_t number, uint32_t vector) {
  asm volatile("pushw %%ds\n\tmov %w1, %%ds\n\tint $0x21\n\tpopw %%ds"
               :
               : "a"(static_cast<uint16_t>(0x2500 | number)), "r"(static_cast<uint16_t>(vector >> 16)),
                 "d"(static_cast<uint16_t>(vector))
               : "memory");
}

uint32_t CodeVector(void (*entry)()) {
  uint16_t codeSegment;
  asm("mov %%cs, %0" : "=r"(codeSegment));
  return static_cast<uint32_t>(codeSegment) << 16 | static_cast<uint16_t>(reinterpret_cast<uint32_t>(entry));
}

void RestoreHookedVector() {
  if (!gHooked) return;
  WriteVector(gHookedNumber, LoadPrevious());
  gHooked = false;
}

InterruptHandler GetInterruptVector(uint8_t number) {
  if (gHooked && number == gHookedNumber) return gProgramHandler;
  RememberPrevious(number);
  return &dos_tick_chain;
}

void SetInterruptVector(uint8_t number, InterruptHandler handler) {
  if (handler == &dos_tick_chain) return RestoreHookedVector();
  RememberPrevious(number);
  gProgramHandler = handler;
  DisableInterrupts();
  dos_tick_handler = kTestHooks ? HookProgramHandler(handler) : handler;
  EnableInterrupts();
  WriteVector(number, CodeVector(&dos_tick_entry));
  gHooked = true;
}

void DisableInterrupts() { asm volatile("cli" ::: "memory"); }

void EnableInterrupts() { asm volatile("sti" ::: "memory"); }
