#include "platform/machine/dac.h"

#include <cstring>

#include "platform/api/ports.h"

namespace {

constexpr uint8_t kComponentMask = 0x3F;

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

}  // namespace

uint8_t DacRead(VgaDac& dac, uint16_t port) {
  switch (port) {
    case kDacPixelMaskPort: return dac.pixelMask;
    case kDacReadIndexPort: return dac.lastIndexWasRead ? 0x03 : 0x00;
    case kDacWriteIndexPort: return dac.writeIndex;
    case kDacDataPort: return read_p3c9(dac);
    default: return 0xFF;
  }
}

void DacWrite(VgaDac& dac, uint16_t port, uint8_t value) {
  switch (port) {
    case kDacPixelMaskPort: dac.pixelMask = value; break;
    case kDacReadIndexPort:
      dac.readIndex = value;
      dac.readStep = 0;
      dac.lastIndexWasRead = true;
      break;
    case kDacWriteIndexPort:
      dac.writeIndex = value;
      dac.writeStep = 0;
      dac.lastIndexWasRead = false;
      break;
    case kDacDataPort: write_p3c9(dac, value); break;
    default: break;
  }
}

void DacLoad(VgaDac& dac, const uint8_t* components, uint16_t firstEntry, uint16_t count) {
  for (uint16_t i = 0; i < count * 3; ++i) dac.components[firstEntry * 3 + i] = components[i] & kComponentMask;
}
