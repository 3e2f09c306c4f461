/*
 * Keeps the 256-byte BIOS data area and runs the keyboard ring inside it. ReadWord and WriteWord
 * store words low byte first and wrap offsets within the area. Head and tail are the ring's whole
 * state: equal means empty, and StoreKeystroke refuses a keystroke that would make them equal.
 * ResetBiosDataArea must run before the ring is used, since a zeroed area has both offsets outside
 * it.
 */
#include "platform/machine/bios_data_area.h"

uint16_t NextRingOffset(uint16_t offset) {
  offset += 2;
  return offset >= kKeyboardRingEnd ? kKeyboardRingFirst : offset;
}

void ResetBiosDataArea(BiosDataArea& bda) {
  bda = {};
  WriteWord(bda, kKeyboardHead, kKeyboardRingFirst);
  WriteWord(bda, kKeyboardTail, kKeyboardRingFirst);
  WriteWord(bda, 0x80, kKeyboardRingFirst);
  WriteWord(bda, 0x82, kKeyboardRingEnd);
}

uint16_t ReadWord(const BiosDataArea& bda, uint16_t offset) {
  return static_cast<uint16_t>(bda.bytes[offset & 0xFF] | bda.bytes[(offset + 1) & 0xFF] << 8);
}

void WriteWord(BiosDataArea& bda, uint16_t offset, uint16_t value) {
  bda.bytes[offset & 0xFF] = static_cast<uint8_t>(value);
  bda.bytes[(offset + 1) & 0xFF] = static_cast<uint8_t>(value >> 8);
}

bool RingEmpty(const BiosDataArea& bda) { return ReadWord(bda, kKeyboardHead) == ReadWord(bda, kKeyboardTail); }

bool StoreKeystroke(BiosDataArea& bda, uint8_t character, uint8_t scan) {
  uint16_t tail = ReadWord(bda, kKeyboardTail);
  uint16_t next = NextRingOffset(tail);
  // Storing now would make the tail equal the head, which means empty. With head 001Eh and tail
  // 003Ch, next wraps to 001Eh and the 16th keystroke is refused.
  if (next == ReadWord(bda, kKeyboardHead)) return false;
  WriteWord(bda, tail, static_cast<uint16_t>(character | scan << 8));
  WriteWord(bda, kKeyboardTail, next);
  return true;
}

void ResetRingForBreak(BiosDataArea& bda) {
  WriteWord(bda, kKeyboardHead, kKeyboardRingFirst);
  WriteWord(bda, kKeyboardTail, kKeyboardRingFirst);
  StoreKeystroke(bda, 0, 0);
}

void CountTimerTick(BiosDataArea& bda) {
  uint32_t ticks = ReadWord(bda, kBiosTickCount) | static_cast<uint32_t>(ReadWord(bda, kBiosTickCount + 2)) << 16;
  // Counting in 32 bits carries into the high word: 0000FFFFh becomes 00010000h.
  ++ticks;
  WriteWord(bda, kBiosTickCount, static_cast<uint16_t>(ticks));
  WriteWord(bda, kBiosTickCount + 2, static_cast<uint16_t>(ticks >> 16));
}

bool WriteHead(BiosDataArea& bda, uint16_t head, Keystroke& taken) {
  uint16_t old = ReadWord(bda, kKeyboardHead);
  // After a byte-wise step the head may stand on an entry's second byte, so it is rounded down:
  // 001Fh gives 001Eh, and a write of 0020h then completes the take.
  uint16_t entry = static_cast<uint16_t>(kKeyboardRingFirst + ((old - kKeyboardRingFirst) & ~1u));
  taken = {bda.bytes[entry & 0xFF], bda.bytes[(entry + 1) & 0xFF]};
  WriteWord(bda, kKeyboardHead, head);
  return head == NextRingOffset(entry);
}

Keystroke TakeKeystroke(BiosDataArea& bda) {
  uint16_t head = ReadWord(bda, kKeyboardHead);
  Keystroke key{bda.bytes[head & 0xFF], bda.bytes[(head + 1) & 0xFF]};
  // On an empty ring this would move the head past the tail and make 15 stale entries look stored.
  WriteWord(bda, kKeyboardHead, NextRingOffset(head));
  return key;
}

void EmptyRing(BiosDataArea& bda) { WriteWord(bda, kKeyboardHead, ReadWord(bda, kKeyboardTail)); }

void SetCursorPosition(BiosDataArea& bda, uint8_t column, uint8_t row) {
  bda.bytes[kBiosCursorPosition] = column;
  bda.bytes[kBiosCursorPosition + 1] = row;
}
