// What the viewer sees on the emulated monitor, as pictures for the front
// ends: the mode-13h frame with the DAC as its palette, or the text screen
// rendered with the code-page-437 font in 9 x 16 cells (720 x 400).
#pragma once
#include <stdint.h>

#include "platform/host/picture.h"

struct Machine;

bool InGraphicsMode(const Machine& machine);
IndexedFrame CaptureGraphicsFrame(const Machine& machine);
// blinkOn: the phase of the blinking cursor and of blinking characters.
RgbImage RenderTextScreen(const Machine& machine, bool blinkOn);
RgbImage ToRgb(const IndexedFrame& frame);
