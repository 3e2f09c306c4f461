// The US keyboard layout as the PC's BIOS stores its keys: used by the
// options (a scripted character's scan code, Space's by default) and by the
// window (the codes of the letter keys).
#pragma once
#include <stdint.h>

// Scan code of the US-layout key that types the character; 0 when none does.
uint8_t UsScanCode(uint8_t character);
