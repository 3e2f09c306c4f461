// Interrupt vectors and the interrupt flag of the emulated PC.
#include "platform/api/interrupts.h"

#include "platform/machine/machine.h"

InterruptHandler GetInterruptVector(uint8_t number) {
  MachineEnterCall();
  return TheMachine().vectors[number];
}

void SetInterruptVector(uint8_t number, InterruptHandler handler) {
  MachineEnterCall();
  MachineNoteWrite();
  TheMachine().vectors[number] = handler;
  MachineTrace("vector", "\"number\":%u,\"action\":\"%s\"", number, handler == &PowerOnTickHandler ? "restored" : "set");
}

void DisableInterrupts() {
  MachineEnterCall();
  TheMachine().interruptsEnabled = false;
}

void EnableInterrupts() {
  MachineEnterCall();
  TheMachine().interruptsEnabled = true;
}
