#include "tools/logo/block_letters.h"

#include <cmath>
#include <initializer_list>

namespace logo {

namespace {

constexpr double Height = BlockBaseline - BlockCapTop;
constexpr double XHeightTop = 10.0;  // the u's top, below the cap top
constexpr double Gap = 7.0;          // between every pair of letters
constexpr double FirstLeft = 41.0;

struct P {
  double x, y;  // in letter units: x from the letter's left, y from the cap top
};

// Even-odd test against a closed polygon.
bool insidePolygon(std::initializer_list<P> polygon, P p) {
  bool inside = false;
  const P* points = polygon.begin();
  const size_t count = polygon.size();
  for (size_t i = 0, j = count - 1; i < count; j = i++) {
    const P a = points[i], b = points[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

bool insideRect(double left, double top, double right, double bottom, P p) {
  return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

double distance(P a, P b) { return std::hypot(a.x - b.x, a.y - b.y); }

constexpr double S = BlockStroke;

// V: two arms meeting in a flat foot.
bool insideV(P p) { return insidePolygon({{0, 0}, {S + 2, 0}, {25, 27}, {37 - S, 0}, {50, 0}, {31, Height}, {19, Height}}, p); }

// u: two stems joined by a ring's lower half; the right stem runs to the baseline.
bool insideU(P p) {
  constexpr double Width = 41, Radius = Width / 2, CentreY = Height - Radius;
  const P centre{Radius, CentreY};
  const bool stems = insideRect(0, XHeightTop, S, CentreY, p) || insideRect(Width - S, XHeightTop, Width, Height, p);
  const double d = distance(p, centre);
  return stems || (p.y >= CentreY && d <= Radius && d >= Radius - S);
}

// R: a stem, a bowl of a ring's right half with straight top and middle
// bars, and a leg from the bowl to the baseline.
bool insideR(P p) {
  constexpr double BowlBottom = 24, Radius = BowlBottom / 2, Straight = 29;
  const P centre{Straight, Radius};
  const bool stem = insideRect(0, 0, S, Height, p);
  const bool bars = insideRect(0, 0, Straight, S - 1.5, p) || insideRect(0, BowlBottom - S + 1.5, Straight, BowlBottom, p);
  const double d = distance(p, centre);
  const bool round = p.x >= Straight && d <= Radius + 0.01 && d >= Radius - S + 1.5;
  const bool leg = insidePolygon({{16, BowlBottom - 3}, {29, BowlBottom - 3}, {44, Height}, {30, Height}}, p);
  return stem || bars || round || leg;
}

// K: a stem, an arm up to the right and a leg down to the right.
bool insideK(P p) {
  const bool stem = insideRect(0, 0, S, Height, p);
  const bool arm = insidePolygon({{S - 1, 17}, {31, 0}, {46, 0}, {S - 1, 31}}, p);
  const bool leg = insidePolygon({{18, 19}, {27, 13}, {46, Height}, {31, Height}}, p);
  return stem || arm || leg;
}

using Shape = bool (*)(P);
constexpr Shape Shapes[BlockLetterCount] = {insideV, insideU, insideR, insideK};
constexpr double Widths[BlockLetterCount] = {50, 41, 44, 46};

}  // namespace

const BlockLetter* blockLetters() {
  static BlockLetter letters[BlockLetterCount];
  double left = FirstLeft;
  for (int i = 0; i < BlockLetterCount; ++i) {
    letters[i] = {left, Widths[i]};
    left += Widths[i] + Gap;
  }
  return letters;
}

art::Grid blockMask(int width, int height, int scale) {
  art::Grid mask(width * scale, height * scale);
  const BlockLetter* letters = blockLetters();
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x) {
      const double px = (x + 0.5) / scale, py = (y + 0.5) / scale;
      for (int i = 0; i < BlockLetterCount; ++i)
        if (Shapes[i]({px - letters[i].left, py - BlockCapTop})) mask.At(x, y) = 1.0f;
    }
  return mask;
}

}  // namespace logo
