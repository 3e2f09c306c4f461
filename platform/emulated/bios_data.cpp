// BIOS data area access on the emulated PC: 1 us an access, like a port, so
// that a program polling the keyboard ring lets time pass.
#include "platform/api/bios_data.h"

#include "platform/machine/machine.h"

namespace {

uint32_t ReadHead() { return ReadWord(TheMachine().bda, kKeyboardHead); }
uint32_t ReadTail() { return ReadWord(TheMachine().bda, kKeyboardTail); }

// The entry a head write has just finished taking, when it completes one:
// a program takes the character and then the scan code, moving the head a
// byte at a time.
void TraceKeyTaken(uint16_t oldHead, uint16_t newHead) {
  if ((oldHead & 1) == 0 || (newHead & 1) != 0) return;
  const BiosDataArea& bda = TheMachine().bda;
  uint16_t entry = static_cast<uint16_t>(oldHead - 1);
  MachineTrace("key_taken", "\"char\":%u,\"scan\":%u", bda.bytes[entry & 0xFF], bda.bytes[(entry + 1) & 0xFF]);
}

}  // namespace

uint8_t BiosDataReadByte(uint16_t offset) {
  MachineEnterCall();
  uint8_t value = TheMachine().bda.bytes[offset & 0xFF];
  MachineSpend(kPortAccessNs);
  return value;
}

uint16_t BiosDataReadWord(uint16_t offset) {
  MachineEnterCall();
  uint16_t value;
  if (offset == kKeyboardHead) value = static_cast<uint16_t>(MachinePolledRead(PolledLocation::KeyboardHead, ReadHead));
  else if (offset == kKeyboardTail) value = static_cast<uint16_t>(MachinePolledRead(PolledLocation::KeyboardTail, ReadTail));
  else value = ReadWord(TheMachine().bda, offset);
  MachineSpend(kPortAccessNs);
  return value;
}

void BiosDataWriteWord(uint16_t offset, uint16_t value) {
  MachineEnterCall();
  MachineNoteWrite();
  BiosDataArea& bda = TheMachine().bda;
  if (offset == kKeyboardHead) TraceKeyTaken(ReadWord(bda, kKeyboardHead), value);
  WriteWord(bda, offset, value);
  MachineSpend(kPortAccessNs);
}
