// What the viewer sees on the emulated monitor, as pictures for the front
// ends: the mode-13h frame with the DAC as its palette, or the text screen
// rendered with the code-page-437 font in 9 x 16 cells (720 x 400).
#pragma once
#include <stdint.h>

#include <vector>

struct Machine;

struct IndexedFrame {
  static constexpr int kWidth = 320, kHeight = 200;
  std::vector<uint8_t> pixels;    // 320 x 200 palette indices
  std::vector<uint8_t> palette;   // 256 entries of 8-bit red, green, blue
};

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;       // width x height x 3
};

// A 6-bit DAC component as an 8-bit one: c << 2 | c >> 4, so 63 is 255.
uint8_t ExpandComponent(uint8_t component);

bool InGraphicsMode(const Machine& machine);
IndexedFrame CaptureGraphicsFrame(const Machine& machine);
// blinkOn: the phase of the blinking cursor and of blinking characters.
RgbImage RenderTextScreen(const Machine& machine, bool blinkOn);
RgbImage ToRgb(const IndexedFrame& frame);
