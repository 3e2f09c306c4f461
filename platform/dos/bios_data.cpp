// The BIOS data area at segment 0040h.
#include "platform/api/bios_data.h"

#include "platform/dos/real_mode.h"

namespace {

constexpr uint16_t kBiosDataSegment = 0x40;

}  // namespace

uint8_t BiosDataReadByte(uint16_t offset) { return FarReadByte(kBiosDataSegment, offset); }

uint16_t BiosDataReadWord(uint16_t offset) { return FarReadWord(kBiosDataSegment, offset); }

void BiosDataWriteWord(uint16_t offset, uint16_t value) { FarWriteWord(kBiosDataSegment, offset, value); }
