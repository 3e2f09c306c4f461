// I/O ports of the PC: the VGA DAC (3C6h to 3C9h), input status register 1
// (3DAh) and the FM chip (388h, 389h). Every access costs 1 us of machine time.
#pragma once
#include <stdint.h>

// Read one byte from an I/O port. Called by the VGA layer, the text fades and
// the music code whenever they talk to the hardware.
uint8_t PortIn(uint16_t port);

// Write one byte to an I/O port.
void PortOut(uint16_t port, uint8_t value);
