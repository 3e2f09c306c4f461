// Port access on the PC itself.
#include "platform/api/ports.h"

#include "platform/dos/real_mode.h"
#include "platform/dos/test_hooks.h"

// The port access comes first, so a test build's hook gets the value just read or already written.
uint8_t PortIn(uint16_t port) {
  uint8_t value = InByte(port);
  if (kTestHooks && port == kInputStatus1Port) HookStatusRead(value);
  return value;
}

void PortOut(uint16_t port, uint8_t value) {
  OutByte(port, value);
  if (kTestHooks) HookPortWrite(port, value);
}
