// The VGA DAC: 256 palette entries of three 6-bit components.
//
//   3C6h  R/W  pixel mask, ANDed with every pixel value before the lookup
//   3C7h  W    read index: the next three reads of 3C9h give red, green, blue
//              of this entry, then the index moves on by itself
//         R    DAC state: 03h after a read index was set, 00h after a write index
//   3C8h  W    write index: the next three writes of 3C9h are red, green, blue
//              of this entry, stored together after the blue one; the index
//              then moves on by itself
//         R    the write index
//   3C9h  R/W  data; only the low 6 bits of a written byte are kept
//
// Not emulated: 8-bit DAC mode, the snow of writes during the active display.
#pragma once
#include <stdint.h>

#include "platform/machine/port_map.h"

struct VgaDac {
  uint8_t components[768] = {};  // entry i: red, green, blue at 3i .. 3i + 2, 0 to 63
  uint8_t pixelMask = 0xFF;
  uint8_t writeIndex = 0;
  uint8_t writeStep = 0;         // components of the entry being written so far
  uint8_t writeLatch[3] = {};
  uint8_t readIndex = 0;
  uint8_t readStep = 0;
  bool lastIndexWasRead = false;
};

// Claims 3C6h to 3C9h; the machine calls it at a reset when its adapter has a DAC.
void MapDacPorts(PortMap& ports);
// Loads count entries from a table of 6-bit components, as the BIOS does at a mode set.
void DacLoad(VgaDac& dac, const uint8_t* components, uint16_t firstEntry, uint16_t count);
