/*
 * Serves the four palette ports from the VgaDac state that the machine owns. A write to an index
 * port restarts the component count on its side, and the data port then steps through that entry
 * and on to the next. Reading and writing keep separate indexes and steps, so they can interleave
 * without disturbing each other.
 */
#include "platform/machine/dac.h"

#include <cstring>

#include "platform/api/ports.h"
#include "platform/machine/machine.h"

namespace {

constexpr uint8_t kComponentMask = 0x3F;

uint8_t read_p3c6(Machine& m) { return m.dac.pixelMask; }

void write_p3c6(Machine& m, uint8_t value) { m.dac.pixelMask = value; }

uint8_t read_p3c7(Machine& m) { return m.dac.lastIndexWasRead ? 0x03 : 0x00; }

void write_p3c7(Machine& m, uint8_t value) {
  VgaDac& dac = m.dac;
  dac.readIndex = value;
  dac.readStep = 0;
  dac.lastIndexWasRead = true;
}

uint8_t read_p3c8(Machine& m) { return m.dac.writeIndex; }

void write_p3c8(Machine& m, uint8_t value) {
  VgaDac& dac = m.dac;
  dac.writeIndex = value;
  dac.writeStep = 0;
  dac.lastIndexWasRead = false;
}

uint8_t read_p3c9(Machine& m) {
  VgaDac& dac = m.dac;
  uint8_t value = dac.components[dac.readIndex * 3 + dac.readStep];
  if (++dac.readStep == 3) {
    dac.readStep = 0;
    // The 8-bit index wraps from 255 to 0, which keeps 3 * index + step within the 768 bytes.
    ++dac.readIndex;
  }
  return value;
}

void write_p3c9(Machine& m, uint8_t value) {
  VgaDac& dac = m.dac;
  dac.writeLatch[dac.writeStep] = value & kComponentMask;
  if (++dac.writeStep < 3) return;
  // An entry changes as a whole: setting a new write index after one or two components abandons
  // them and leaves the palette untouched.
  std::memcpy(&dac.components[dac.writeIndex * 3], dac.writeLatch, 3);
  dac.writeStep = 0;
  ++dac.writeIndex;
}

}  // namespace

void MapDacPorts(PortMap& ports) {
  ports[kDacPixelMaskPort] = {read_p3c6, write_p3c6};
  ports[kDacReadIndexPort] = {read_p3c7, write_p3c7};
  ports[kDacWriteIndexPort] = {read_p3c8, write_p3c8};
  ports[kDacDataPort] = {read_p3c9, write_p3c9};
}

void DacLoad(VgaDac& dac, const uint8_t* components, uint16_t firstEntry, uint16_t count) {
  // Callers must keep firstEntry + count within 256.
  for (uint16_t i = 0; i < count * 3; ++i) dac.components[firstEntry * 3 + i] = components[i] & kComponentMask;
}
