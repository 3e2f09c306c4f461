#include "coverage.h"

namespace art {

Grid downsample(const Grid& fine, int factor) {
  Grid coarse(fine.width() / factor, fine.height() / factor);
  const float weight = 1.0f / float(factor * factor);
  for (int y = 0; y < coarse.height(); ++y) {
    for (int x = 0; x < coarse.width(); ++x) {
      float sum = 0.0f;
      for (int fy = 0; fy < factor; ++fy)
        for (int fx = 0; fx < factor; ++fx) sum += fine.at(x * factor + fx, y * factor + fy);
      coarse.at(x, y) = sum * weight;
    }
  }
  return coarse;
}

namespace {

Grid boxBlurPass(const Grid& grid, int radius, int stepX, int stepY) {
  Grid out(grid.width(), grid.height());
  const float weight = 1.0f / float(2 * radius + 1);
  for (int y = 0; y < grid.height(); ++y) {
    for (int x = 0; x < grid.width(); ++x) {
      float sum = 0.0f;
      for (int i = -radius; i <= radius; ++i) sum += grid.sample(x + i * stepX, y + i * stepY);
      out.at(x, y) = sum * weight;
    }
  }
  return out;
}

}  // namespace

Grid blur(const Grid& grid, int radius) {
  Grid out = grid;
  for (int pass = 0; pass < 3; ++pass) {
    out = boxBlurPass(out, radius, 1, 0);
    out = boxBlurPass(out, radius, 0, 1);
  }
  return out;
}

Grid shifted(const Grid& grid, int dx, int dy) {
  Grid out(grid.width(), grid.height());
  for (int y = 0; y < grid.height(); ++y)
    for (int x = 0; x < grid.width(); ++x) out.at(x, y) = grid.sample(x - dx, y - dy);
  return out;
}

}  // namespace art
