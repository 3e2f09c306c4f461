// What the viewer sees on the emulated monitor, as pictures for the front
// ends: the mode-13h frame with the DAC as its palette, or the text screen
// rendered with the code-page-437 font in 9 x 16 cells (720 x 400).
#pragma once
#include <stdint.h>

#include <cstddef>

#include "platform/host/picture.h"

struct Machine;

// The text screen's blink (cursor, blinking characters): 16 frames on, as
// many off, counted in retraces.
constexpr bool BlinkOnAt(uint32_t retrace) { return retrace / 16 % 2 == 0; }

// What the viewer sees at one moment, for a front end to keep: the graphics
// frame, or the text screen rendered.
struct ViewerPicture {
  bool graphics = false;
  IndexedFrame frame;  // when graphics
  RgbImage text;       // otherwise
};

// Its size, and the 8-bit red, green and blue of its pixel i, row by row:
// what the front ends convert into their own pixel layouts.
inline int PictureWidth(const ViewerPicture& picture) {
  return picture.graphics ? IndexedFrame::kWidth : picture.text.width;
}
inline int PictureHeight(const ViewerPicture& picture) {
  return picture.graphics ? IndexedFrame::kHeight : picture.text.height;
}
inline const uint8_t* PictureColour(const ViewerPicture& picture, size_t i) {
  return picture.graphics ? &picture.frame.palette[picture.frame.pixels[i] * 3] : &picture.text.rgb[i * 3];
}

bool InGraphicsMode(const Machine& machine);
ViewerPicture TakeViewerPicture(const Machine& machine, bool blinkOn);
IndexedFrame CaptureGraphicsFrame(const Machine& machine);
// blinkOn: the phase of the blinking cursor and of blinking characters.
RgbImage RenderTextScreen(const Machine& machine, bool blinkOn);
