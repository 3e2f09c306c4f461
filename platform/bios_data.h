// The BIOS data area at segment 0040h. Program code reads and writes the
// keyboard ring here directly, as DOS programs did: head at 001Ah, tail at
// 001Ch, 16 entries of character code and scan code from 001Eh to 003Dh.
// Every access costs 1 us of machine time, like a port access.
#pragma once
#include <stdint.h>

uint8_t BiosDataReadByte(uint16_t offset);
uint16_t BiosDataReadWord(uint16_t offset);
void BiosDataWriteWord(uint16_t offset, uint16_t value);
