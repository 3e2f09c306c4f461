// Interrupt 10h of the emulated PC's video BIOS.
#include "platform/api/video_bios.h"

#include "platform/machine/machine.h"

void BiosSetVideoMode(uint8_t mode) {
  EnterCall();
  MachineSetVideoMode(mode);
}

uint8_t BiosVideoMode() { return EnterCall().video.mode; }

DisplayCombination BiosReadDisplayCombination() {
  EnterCall();
  return MachineReadDisplayCombination();
}
