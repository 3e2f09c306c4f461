/*
 * Paints brush strokes by pressing an oval nib along each path at close, even steps. A path is
 * flattened to a polyline and measured, and every step along it yields a stamp with its own size
 * and direction. Stamps merge into one layer that the strokes share: coverage keeps the strongest
 * ink, and the bristle grid keeps the streak value that belongs to it. The streaks come from a
 * hash of the stroke's seed, so they repeat from run to run.
 */
#include "tools/logo/brush.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace logo {

namespace {

constexpr double NibAngle = -0.62;     // radians; broad side leans like a right-handed pen
constexpr double NibRoundness = 0.6;   // minor / major axis of the oval nib
constexpr double StampSpacing = 0.35;  // fine cells between stamps along the path
constexpr int BristleCount = 23;       // streaks across a stroke
constexpr double DryReach = 0.55;      // how far into the taper a bristle may run out

// Fixed integer hash so every run paints the same streaks.
double UnitHash(uint32_t n) {
  n ^= n >> 16;
  n *= 0x7feb352dU;
  n ^= n >> 15;
  n *= 0x846ca68bU;
  n ^= n >> 16;
  // The low 24 bits over their largest value give 0 to 1, both ends included.
  return double(n & 0xffffff) / double(0xffffff);
}

Point CubicPoint(const Point* p, double t) {
  const double u = 1.0 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x, a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
}

// The path as a dense polyline in fine cells.
std::vector<Point> Flatten(const std::vector<Point>& path, int scale) {
  std::vector<Point> points;
  // Neighbouring curves share an end point, so 7 points make two curves, starting at 0 and 3.
  for (size_t i = 0; i + 3 < path.size(); i += 3) {
    // Stops at 63/64, because the next curve or the final point supplies the end. Two curves thus
    // give 129 points, with no doubled joint.
    for (int step = 0; step < 64; ++step) {
      const Point p = CubicPoint(&path[i], step / 64.0);
      points.push_back({p.x * scale, p.y * scale});
    }
  }
  const Point last = path.back();
  points.push_back({last.x * scale, last.y * scale});
  return points;
}

double Pressure(const Stroke& stroke, double along) {
  const double in = stroke.taperIn > 0 ? art::SmoothStep(0.0, stroke.taperIn, along) : 1.0;
  const double out = stroke.taperOut > 0 ? art::SmoothStep(1.0, 1.0 - stroke.taperOut, along) : 1.0;
  // The lighter of the two tapers wins where they overlap, and a quarter of the width remains even
  // at the tips.
  return 0.25 + 0.75 * std::min(in, out);
}

struct Stamp {
  Point centre;
  double along;  // 0..1 position within the stroke
  double major;  // nib half-length here, fine cells
  Point across;  // unit vector across the direction of travel
};

// Holds references to the layer and the stroke, so both must outlive it.
class StrokePainter {
 public:
  StrokePainter(BrushLayer& layer, const Stroke& stroke, uint32_t seed) : layer_(layer), stroke_(stroke), seed_(seed) {}

  // The path needs at least one whole curve of some length, as StampAt reads two points and
  // divides by the total.
  void Paint(int scale) {
    const std::vector<Point> points = Flatten(stroke_.path, scale);
    // Running length along the polyline. Stepping by it spaces the stamps evenly, where equal
    // steps of t would bunch them in slow parts of a curve.
    std::vector<double> distance(points.size(), 0.0);
    for (size_t i = 1; i < points.size(); ++i)
      distance[i] = distance[i - 1] + std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    const double length = distance.back();
    size_t segment = 0;
    for (double d = 0.0; d <= length; d += StampSpacing) {
      while (segment + 2 < points.size() && distance[segment + 1] < d) ++segment;
      PutStamp(StampAt(points, distance, segment, d, length, scale));
    }
  }

 private:
  Stamp StampAt(const std::vector<Point>& points, const std::vector<double>& distance, size_t segment, double d,
                double length, int scale) const {
    const Point a = points[segment], b = points[segment + 1];
    // The floor avoids a division by zero where two points coincide.
    const double span = std::max(1e-9, distance[segment + 1] - distance[segment]);
    const double f = std::clamp((d - distance[segment]) / span, 0.0, 1.0);
    const double dx = (b.x - a.x) / span, dy = (b.y - a.y) / span;
    const double along = d / length;
    // The last entry is the direction of travel turned by a quarter.
    return {{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f},
            along,
            stroke_.width * scale * Pressure(stroke_, along),
            {-dy, dx}};
  }

  double BristleAt(double acrossUnit) const {
    const double position = (acrossUnit * 0.5 + 0.5) * (BristleCount - 1);
    // Limited so that lower + 1 exists: the edge at 1 gives position 22, lower 21 and a full blend
    // to bristle 22.
    const int lower = std::clamp(int(position), 0, BristleCount - 2);
    const double blend = art::SmoothStep(0.0, 1.0, position - lower);
    // The factor 131 exceeds the bristle count, so strokes with neighbouring seeds share no hash
    // inputs.
    const double a = UnitHash(seed_ * 131 + lower), b = UnitHash(seed_ * 131 + lower + 1);
    return a + (b - a) * blend;
  }

  // Bristles near the edge of the nib lift off first as the stroke ends.
  bool BristleRunsDry(double acrossUnit, double along) const {
    const double out = stroke_.taperOut;
    if (out <= 0.0 || along < 1.0 - out) return false;
    const int bristle = std::clamp(int((acrossUnit * 0.5 + 0.5) * BristleCount), 0, BristleCount - 1);
    // With a taper of 0.4 and a hash of 1, a bristle at the edge ends at 0.692 of the stroke and
    // one at the centre at 0.912. At most 0.77 of the taper is lost.
    const double lasting = 1.0 - out * DryReach * UnitHash(seed_ * 977 + bristle) * (0.4 + std::fabs(acrossUnit));
    return along > lasting;
  }

  void PutStamp(const Stamp& s) {
    const double cosA = std::cos(NibAngle), sinA = std::sin(NibAngle);
    const double major = s.major, minor = s.major * NibRoundness;
    // The major axis is the longer one, so it bounds the nib at any angle; the 2 covers the soft
    // edge and the truncated centre.
    const int reach = int(std::ceil(major)) + 2;
    // The nib's reach across the stroke, found by turning `across` into the nib's own axes. The
    // sum is never less than the oval's true reach, so streaks are not squeezed against its edge.
    const double spread = std::max(1.0, std::fabs((s.across.x * cosA + s.across.y * sinA) * major) +
                                            std::fabs((-s.across.x * sinA + s.across.y * cosA) * minor));
    for (int y = int(s.centre.y) - reach; y <= int(s.centre.y) + reach; ++y) {
      for (int x = int(s.centre.x) - reach; x <= int(s.centre.x) + reach; ++x) {
        if (!layer_.coverage.Contains(x, y)) continue;
        const double ox = x + 0.5 - s.centre.x, oy = y + 0.5 - s.centre.y;
        const double u = (ox * cosA + oy * sinA) / major, v = (-ox * sinA + oy * cosA) / minor;
        const double radial = std::sqrt(u * u + v * v);
        // One fine cell of soft edge keeps the outline free of steps.
        const double ink = std::clamp((1.0 - radial) * minor + 0.5, 0.0, 1.0);
        if (ink <= 0.0) continue;
        const double acrossUnit = std::clamp((ox * s.across.x + oy * s.across.y) / spread, -1.0, 1.0);
        if (BristleRunsDry(acrossUnit, s.along)) continue;
        float& cover = layer_.coverage.At(x, y);
        // Must come before `cover` is raised. On equal ink the later stamp wins, so its streaks
        // show where solid stamps overlap.
        if (ink >= cover) layer_.bristle.At(x, y) = float(BristleAt(acrossUnit));
        cover = std::max(cover, float(ink));
      }
    }
  }

  BrushLayer& layer_;
  const Stroke& stroke_;
  uint32_t seed_;
};

}  // namespace

BrushLayer PaintStrokes(const std::vector<Stroke>& strokes, int width, int height, int scale) {
  BrushLayer layer{art::Grid(width * scale, height * scale), art::Grid(width * scale, height * scale)};
  // Seeds follow the order of the strokes, so reordering them changes their streaks.
  for (size_t i = 0; i < strokes.size(); ++i) StrokePainter(layer, strokes[i], uint32_t(i + 1)).Paint(scale);
  return layer;
}

}  // namespace logo
