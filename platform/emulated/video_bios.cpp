// Interrupt 10h of the emulated PC's video BIOS.
#include "platform/api/video_bios.h"

#include "platform/machine/machine.h"

void BiosSetVideoMode(uint8_t mode) {
  MachineEnterCall();
  Machine& m = TheMachine();
  MachineNoteWrite();
  SetVideoMode(m.video, m.dac, mode);
  m.bda.bytes[kBiosVideoMode] = mode;
  MachineTrace("video_mode", "\"mode\":%u", mode);
}

uint8_t BiosVideoMode() {
  MachineEnterCall();
  return TheMachine().video.mode;
}

DisplayCombination BiosReadDisplayCombination() {
  MachineEnterCall();
  Adapter adapter = TheMachine().video.adapter;
  DisplayCombination answer{adapter != Adapter::None, DisplayCode(adapter)};
  if (answer.supported) MachineTrace("display_code", "\"supported\":true,\"code\":%u", answer.activeCode);
  else MachineTrace("display_code", "\"supported\":false");
  return answer;
}
