// Port access on the emulated PC.
#include "platform/api/ports.h"

#include "platform/machine/machine.h"

uint8_t PortIn(uint16_t port) {
  EnterCall();
  return MachinePortIn(port);
}

void PortOut(uint16_t port, uint8_t value) {
  EnterCall();
  MachinePortOut(port, value);
}
