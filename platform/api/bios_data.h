// The BIOS data area at segment 0040h. Program code reads and writes the
// keyboard ring here directly, as DOS programs did: head at 001Ah, tail at
// 001Ch, 16 entries of character code and scan code from 001Eh to 003Dh.
// Every access costs 1 us of machine time, like a port access. The DOS tests'
// hooks use the same calls to type keys and to read the cursor and the mode.
#pragma once
#include <stdint.h>

constexpr uint16_t kKeyboardHead = 0x1A;
constexpr uint16_t kKeyboardTail = 0x1C;
constexpr uint16_t kKeyboardRingFirst = 0x1E;  // first byte of the ring
constexpr uint16_t kKeyboardRingLast = 0x3D;   // last byte of the ring

// Called by the VGA layer's key read for the bytes of a keystroke in the
// ring, and on DOS by the video BIOS service for the video mode (0049h).
uint8_t BiosDataReadByte(uint16_t offset);
// Called by the VGA layer's key test and key read for head and tail, and by
// the runtime's key wait (emulated) and its Ctrl-Break end (DOS).
uint16_t BiosDataReadWord(uint16_t offset);
// Called by the VGA layer's key read to move the head past a keystroke, and
// by the runtime's Ctrl-Break end on DOS to empty the ring.
void BiosDataWriteWord(uint16_t offset, uint16_t value);
