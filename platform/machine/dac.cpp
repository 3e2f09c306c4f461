#include "platform/machine/dac.h"

#include <cstring>

#include "platform/api/ports.h"

namespace {

constexpr uint8_t kComponentMask = 0x3F;

uint8_t read_p3c6(VgaDac& dac) { return dac.pixelMask; }

void write_p3c6(VgaDac& dac, uint8_t value) { dac.pixelMask = value; }

uint8_t read_p3c7(VgaDac& dac) { return dac.lastIndexWasRead ? 0x03 : 0x00; }

void write_p3c7(VgaDac& dac, uint8_t value) {
  dac.readIndex = value;
  dac.readStep = 0;
  dac.lastIndexWasRead = true;
}

uint8_t read_p3c8(VgaDac& dac) { return dac.writeIndex; }

void write_p3c8(VgaDac& dac, uint8_t value) {
  dac.writeIndex = value;
  dac.writeStep = 0;
  dac.lastIndexWasRead = false;
}

uint8_t read_p3c9(VgaDac& dac) {
  uint8_t value = dac.components[dac.readIndex * 3 + dac.readStep];
  if (++dac.readStep == 3) {
    dac.readStep = 0;
    ++dac.readIndex;
  }
  return value;
}

void write_p3c9(VgaDac& dac, uint8_t value) {
  dac.writeLatch[dac.writeStep] = value & kComponentMask;
  if (++dac.writeStep < 3) return;
  std::memcpy(&dac.components[dac.writeIndex * 3], dac.writeLatch, 3);
  dac.writeStep = 0;
  ++dac.writeIndex;
}

struct DacPort {
  uint16_t port;
  uint8_t (*read)(VgaDac&);
  void (*write)(VgaDac&, uint8_t);
};

constexpr DacPort kDacPorts[] = {
    {kDacPixelMaskPort, read_p3c6, write_p3c6},
    {kDacReadIndexPort, read_p3c7, write_p3c7},
    {kDacWriteIndexPort, read_p3c8, write_p3c8},
    {kDacDataPort, read_p3c9, write_p3c9},
};

const DacPort* Handlers(uint16_t port) {
  for (const DacPort& entry : kDacPorts)
    if (entry.port == port) return &entry;
  return nullptr;
}

}  // namespace

uint8_t DacRead(VgaDac& dac, uint16_t port) {
  const DacPort* handlers = Handlers(port);
  return handlers ? handlers->read(dac) : 0xFF;
}

void DacWrite(VgaDac& dac, uint16_t port, uint8_t value) {
  if (const DacPort* handlers = Handlers(port)) handlers->write(dac, value);
}

void DacLoad(VgaDac& dac, const uint8_t* components, uint16_t firstEntry, uint16_t count) {
  for (uint16_t i = 0; i < count * 3; ++i) dac.components[firstEntry * 3 + i] = components[i] & kComponentMask;
}
