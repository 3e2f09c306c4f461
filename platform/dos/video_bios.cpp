// Interrupt 10h of the video BIOS.
#include "platform/api/video_bios.h"

#include "platform/api/bios_data.h"
#include "platform/dos/real_mode.h"

namespace {

constexpr uint16_t kBiosVideoMode = 0x49;
constexpr uint8_t kDisplayCombination = 0x1A;

}  // namespace

void BiosSetVideoMode(uint8_t mode) {
  Registers r;
  // The mode fills only AL, leaving AH 0, which selects the set-mode function.
  r.ax = mode;
  CallVideoBios(r);
}

uint8_t BiosVideoMode() { return BiosDataReadByte(kBiosVideoMode); }

DisplayCombination BiosReadDisplayCombination() {
  Registers r;
  r.ax = kDisplayCombination << 8;
  CallVideoBios(r);
  // A BIOS that supports function 1Ah returns 1Ah in AL; without it, BL holds no display code.
  return {(r.ax & 0xFF) == kDisplayCombination, static_cast<uint8_t>(r.bx & 0xFF)};
}
