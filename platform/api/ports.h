// I/O ports of the PC: the VGA DAC (3C6h to 3C9h), input status register 1
// (3DAh) and the FM chip (388h, 389h). Every access costs 1 us of machine time.
#pragma once
#include <stdint.h>

// The ports this PC has, as the programs use them.
constexpr uint16_t kDacPixelMaskPort = 0x3C6;
constexpr uint16_t kDacReadIndexPort = 0x3C7;
constexpr uint16_t kDacWriteIndexPort = 0x3C8;
constexpr uint16_t kDacDataPort = 0x3C9;
constexpr uint16_t kInputStatus1Port = 0x3DA;  // bit 3: vertical retrace
constexpr uint16_t kFmIndexPort = 0x388;       // register index on write, status on read
constexpr uint16_t kFmDataPort = 0x389;

// Read one byte from an I/O port. Called by the VGA layer, the text fades and
// the music code whenever they talk to the hardware.
uint8_t PortIn(uint16_t port);

// Write one byte to an I/O port.
void PortOut(uint16_t port, uint8_t value);
