// The scene's palettes and pulse state, shared by its parts.
#pragma once
#include <stdint.h>

#include "vga/palette_fades.h"

// The logo's palette with the title colours over entries 0 to 7.
extern Palette WorkPalette;
// All white: where the close's cross-fade ends.
extern Palette FlashPalette;
// Entries 1 to 8 fading to black while the pulse falls; entry 1 for the close.
extern Palette PulsePalette;
// Entries 1 to 8 rising from black while the pulse rises.
extern Palette RisePalette;
// Frames into the pulse's present half, 0..63; kept from one run to the next.
extern uint8_t PulseFrame;
extern bool PulseFalling;

// The parts of RunScene, in its order.
void PrepareScene();
// One frame of the frame loop, up to the key test.
void RunScenePass();
void CloseScene();
