// BIOS data area access on the emulated PC.
#include "platform/api/bios_data.h"

#include "platform/machine/machine.h"

uint8_t BiosDataReadByte(uint16_t offset) {
  EnterCall();
  return MachineBiosReadByte(offset);
}

uint16_t BiosDataReadWord(uint16_t offset) {
  EnterCall();
  return MachineBiosReadWord(offset);
}

void BiosDataWriteWord(uint16_t offset, uint16_t value) {
  EnterCall();
  MachineBiosWriteWord(offset, value);
}
