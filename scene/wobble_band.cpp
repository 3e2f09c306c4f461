/*
 * Draws straight from the logo's pixels, so the wave never builds up from one frame to the next.
 */
#include "scene/wobble_band.h"

#include "assets.h"
#include "platform/api/video_memory.h"
#include "tables.h"
#include "vga/vga.h"

uint16_t BandPhase;

void DrawWobbleBand(uint16_t left, uint16_t top, uint16_t width, uint16_t lastLine) {
  for (uint16_t r = 0; r <= lastLine; ++r) {
    uint16_t source = static_cast<uint16_t>((top + r) * kScreenWidth + left);
    uint16_t destination = static_cast<uint16_t>(source + WobbleTable[r] + BandPhase);
    VgaWindowCopyIn(destination, LogoPicture + LogoPixelsOffset + source, width);
  }
}

void RotateWobbleTable() {
  int8_t last = WobbleTable[WobbleTableEntries - 1];
  // Runs from the end down, so that each entry is read before it is overwritten.
  for (uint16_t k = WobbleTableEntries - 1; k > 0; --k) WobbleTable[k] = WobbleTable[k - 1];
  WobbleTable[0] = last;
}
