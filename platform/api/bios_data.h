// The BIOS data area at segment 0040h. Program code reads and writes the
// keyboard ring here directly, as DOS programs did: head at 001Ah, tail at
// 001Ch, 16 entries of character code and scan code from 001Eh to 003Dh.
// Every access costs 1 us of machine time, like a port access.
#pragma once
#include <stdint.h>

constexpr uint16_t kKeyboardHead = 0x1A;
constexpr uint16_t kKeyboardTail = 0x1C;
constexpr uint16_t kKeyboardRingFirst = 0x1E;  // first byte of the ring
constexpr uint16_t kKeyboardRingLast = 0x3D;   // last byte of the ring

uint8_t BiosDataReadByte(uint16_t offset);
uint16_t BiosDataReadWord(uint16_t offset);
void BiosDataWriteWord(uint16_t offset, uint16_t value);
