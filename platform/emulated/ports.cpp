// Port access on the emulated PC: 1 us a port; polls of the retrace status
// skip to the next change.
#include "platform/api/ports.h"

#include "platform/machine/machine.h"

namespace {


uint32_t ReadInputStatus() { return MachinePortIn(kInputStatus1Port); }

}  // namespace

uint8_t PortIn(uint16_t port) {
  MachineEnterCall();
  uint8_t value = port == kInputStatus1Port ? static_cast<uint8_t>(MachinePolledRead(PolledLocation::InputStatus, ReadInputStatus))
                                        : MachinePortIn(port);
  MachineSpend(kPortAccessNs);
  return value;
}

void PortOut(uint16_t port, uint8_t value) {
  MachineEnterCall();
  MachinePortOut(port, value);
  MachineSpend(kPortAccessNs);
}
