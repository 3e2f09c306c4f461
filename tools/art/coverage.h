// A float grid used while drawing artwork at a higher resolution than the
// final pixels; values are coverage or intensity, normally 0..1.
#pragma once

#include <vector>

namespace art {

class Grid {
 public:
  Grid(int width, int height) : width_(width), height_(height), cells_(width * height, 0.0f) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  float& At(int x, int y) { return cells_[y * width_ + x]; }
  float At(int x, int y) const { return cells_[y * width_ + x]; }
  // Reads outside the grid as empty, which is what every filter here wants.
  float Sample(int x, int y) const { return Contains(x, y) ? At(x, y) : 0.0f; }

 private:
  int width_;
  int height_;
  std::vector<float> cells_;
};

// 0 below edge0, 1 above edge1, and a smooth S-curve between them.
double SmoothStep(double edge0, double edge1, double x);

// Averages each factor x factor block into one cell.
Grid Downsample(const Grid& fine, int factor);

// Separable box blur applied three times: a cheap, deterministic near-Gaussian.
Grid Blur(const Grid& grid, int radius);

}  // namespace art
