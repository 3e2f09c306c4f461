// Brush lettering: strokes swept along cubic curves with a slanted oval
// nib, so downstrokes come out broad and upstrokes thin, with bristle
// streaks along the stroke and a dry, ragged tail.
#pragma once

#include <vector>

#include "tools/art/coverage.h"

namespace logo {

struct Point {
  double x, y;
};

struct Stroke {
  // A chain of cubic curves: start, then (control, control, end) per curve.
  std::vector<Point> path;
  double width;     // nib half-length at full pressure, in final pixels
  double taperIn;   // fraction of the stroke spent pressing down
  double taperOut;  // fraction spent lifting off, where the bristles run dry
};

struct BrushLayer {
  art::Grid coverage;  // how much paint lies on each fine cell
  art::Grid bristle;   // streak brightness 0..1 of the paint there
};

// Paints strokes given in final pixels into grids `scale` times finer.
BrushLayer PaintStrokes(const std::vector<Stroke>& strokes, int width, int height, int scale);

}  // namespace logo
