// BIOS video services (interrupt 10h).
#pragma once
#include <stdint.h>

// Function 00h: set the video mode. Modes 03h (80x25 colour text) and 13h
// (320x200, 256 colours) clear their frame buffer and load the adapter's
// default palette. Called by the intro at the mode switches and by the text
// runtime at start-up.
void BiosSetVideoMode(uint8_t mode);

// The current video mode as the BIOS keeps it (0040:0049h).
uint8_t BiosVideoMode();

struct DisplayCombination {
  bool supported;       // the BIOS handed back function number 1Ah
  uint8_t activeCode;   // active display code (08h: VGA with colour display)
};

// Function 1Ah, subfunction 00h: read the display combination code. Called by
// the intro's VGA test.
DisplayCombination BiosReadDisplayCombination();
