// The video memory windows of the emulated PC. Memory accesses cost no
// machine time; only ports and the BIOS data area do.
#include "platform/api/video_memory.h"

#include "platform/machine/machine.h"

void VgaWindowWrite(uint16_t offset, uint8_t value) { WriteGraphicsByte(EnterCall().video, offset, value); }

void VgaWindowCopyIn(uint16_t offset, const uint8_t* source, uint16_t count) {
  CopyIntoGraphics(EnterCall().video, offset, source, count);
}

void VgaWindowFill(uint16_t offset, uint16_t count, uint8_t value) { FillGraphics(EnterCall().video, offset, count, value); }

void TextBufferCopyIn(uint16_t offset, const uint8_t* source, uint16_t count) {
  CopyIntoText(EnterCall().video, offset, source, count);
}

void TextBufferCopyOut(uint16_t offset, uint8_t* destination, uint16_t count) {
  CopyOutOfText(EnterCall().video, offset, destination, count);
}
