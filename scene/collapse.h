// The close of the scene: black lines close in on the white screen from all
// four edges while its colour fades, until a short white dash is left.
#pragma once

// 100 frames, one retrace each; fades DAC entry 1 down from PulsePalette.
void CollapseScreen();
