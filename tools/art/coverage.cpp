/*
 * Filters float grids into new ones, leaving the input unchanged, and supplies the S-curve for
 * soft edges.
 */
#include "tools/art/coverage.h"

#include <algorithm>

namespace art {

// The edges must differ, or the division has no meaning. Halfway, t = 0.5 gives 0.25 * 2 = 0.5.
double SmoothStep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

Grid Downsample(const Grid& fine, int factor) {
  // Integer division drops leftover cells: width 10 with factor 4 gives 2, and columns 8 and 9 are
  // ignored.
  Grid coarse(fine.Width() / factor, fine.Height() / factor);
  const float weight = 1.0f / float(factor * factor);
  for (int y = 0; y < coarse.Height(); ++y) {
    for (int x = 0; x < coarse.Width(); ++x) {
      float sum = 0.0f;
      for (int fy = 0; fy < factor; ++fy)
        for (int fx = 0; fx < factor; ++fx) sum += fine.At(x * factor + fx, y * factor + fy);
      coarse.At(x, y) = sum * weight;
    }
  }
  return coarse;
}

namespace {

Grid BoxBlurPass(const Grid& grid, int radius, int stepX, int stepY) {
  Grid out(grid.Width(), grid.Height());
  const float weight = 1.0f / float(2 * radius + 1);
  for (int y = 0; y < grid.Height(); ++y) {
    for (int x = 0; x < grid.Width(); ++x) {
      float sum = 0.0f;
      // Cells outside count as 0 while the weight stays fixed, so values fade towards the border.
      for (int i = -radius; i <= radius; ++i) sum += grid.Sample(x + i * stepX, y + i * stepY);
      out.At(x, y) = sum * weight;
    }
  }
  return out;
}

}  // namespace

Grid Blur(const Grid& grid, int radius) {
  Grid out = grid;
  // Three passes widen the reach to 3 * radius cells each way.
  for (int pass = 0; pass < 3; ++pass) {
    out = BoxBlurPass(out, radius, 1, 0);
    out = BoxBlurPass(out, radius, 0, 1);
  }
  return out;
}

}  // namespace art
