#include "platform/machine/bios_data_area.h"

uint16_t NextRingOffset(uint16_t offset) {
  offset += 2;
  return offset >= kKeyboardRingEnd ? kKeyboardRingStart : offset;
}

void ResetBiosDataArea(BiosDataArea& bda) {
  bda = {};
  WriteWord(bda, kKeyboardHead, kKeyboardRingStart);
  WriteWord(bda, kKeyboardTail, kKeyboardRingStart);
  WriteWord(bda, 0x80, kKeyboardRingStart);
  WriteWord(bda, 0x82, kKeyboardRingEnd);
}

uint16_t ReadWord(const BiosDataArea& bda, uint16_t offset) {
  return static_cast<uint16_t>(bda.bytes[offset & 0xFF] | bda.bytes[(offset + 1) & 0xFF] << 8);
}

void WriteWord(BiosDataArea& bda, uint16_t offset, uint16_t value) {
  bda.bytes[offset & 0xFF] = static_cast<uint8_t>(value);
  bda.bytes[(offset + 1) & 0xFF] = static_cast<uint8_t>(value >> 8);
}

bool StoreKeystroke(BiosDataArea& bda, uint8_t character, uint8_t scan) {
  uint16_t tail = ReadWord(bda, kKeyboardTail);
  uint16_t next = NextRingOffset(tail);
  if (next == ReadWord(bda, kKeyboardHead)) return false;
  WriteWord(bda, tail, static_cast<uint16_t>(character | scan << 8));
  WriteWord(bda, kKeyboardTail, next);
  return true;
}

void ResetRingForBreak(BiosDataArea& bda) {
  WriteWord(bda, kKeyboardHead, kKeyboardRingStart);
  WriteWord(bda, kKeyboardTail, kKeyboardRingStart);
  StoreKeystroke(bda, 0, 0);
}

void CountTimerTick(BiosDataArea& bda) {
  uint32_t ticks = ReadWord(bda, kBiosTickCount) | static_cast<uint32_t>(ReadWord(bda, kBiosTickCount + 2)) << 16;
  ++ticks;
  WriteWord(bda, kBiosTickCount, static_cast<uint16_t>(ticks));
  WriteWord(bda, kBiosTickCount + 2, static_cast<uint16_t>(ticks >> 16));
}
