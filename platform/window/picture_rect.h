// Where the emulated monitor's picture goes in the window, and how it gets
// there. A VGA monitor shows every mode across the same 4:3 tube, so the
// 320 x 200 frame and the 720 x 400 text screen alike fill the largest
// centred 4:3 rectangle; the rest of the window stays black.
#pragma once
#include <stdint.h>

#include <vector>

struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PictureRect&) const = default;
};

// Sizes are in output pixels; an empty window gets an empty rectangle.
PictureRect FitMonitorPicture(int windowWidth, int windowHeight);

struct PixelPicture {
  const uint32_t* pixels;
  int width, height;  // rows follow each other without gaps
};

// Scales the picture's rows marked in `rows` (one flag a picture row) into
// rect of the target (pitch in pixels) by nearest neighbour: each target
// pixel shows the picture's pixel under its centre. Returns the bands of the
// target that were drawn, for the display to update.
std::vector<PictureRect> ScaleNearest(PixelPicture picture, const std::vector<bool>& rows, uint32_t* target, int targetPitch,
                                      PictureRect rect);
