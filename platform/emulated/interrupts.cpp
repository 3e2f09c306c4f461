// Interrupt vectors and the interrupt flag of the emulated PC.
#include "platform/api/interrupts.h"

#include "platform/machine/machine.h"

InterruptHandler GetInterruptVector(uint8_t number) {
  EnterCall();
  return MachineVector(number);
}

void SetInterruptVector(uint8_t number, InterruptHandler handler) {
  EnterCall();
  MachineSetVector(number, handler);
}

void DisableInterrupts() {
  EnterCall();
  MachineSetInterruptFlag(false);
}

void EnableInterrupts() {
  EnterCall();
  MachineSetInterruptFlag(true);
}
