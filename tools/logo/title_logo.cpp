#include "tools/logo/title_logo.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tools/art/coverage.h"
#include "tools/logo/brush.h"
#include "tools/logo/logo_ramps.h"

namespace logo {

namespace {

constexpr int Fine = 4;  // the script is painted on a grid this many times finer than the picture

// Where the capitals' drawing lies in the picture, and their chrome's
// horizon: rows above it mirror the sky, rows from it on the ground.
constexpr int CapitalsLeft = 41, CapTop = 46, CapitalsWidth = 203, CapitalsHeight = 42;
constexpr int HorizonRow = CapTop + 22;

// The capitals' shades as places on their ramp (0 darkest, 45 brightest).
// The outline lies in the darkest entries, the bright rim just inside the
// edges that face the light, and only the glints reach the very top.
constexpr int ShadedOutline = 0, LitOutline = 3;
constexpr int Rim = 41, LitBevel = 35;             // one and two pixels inside an edge facing the light
constexpr int DarkRim = 9, DarkBevel = 14;         // the same on the edges facing away
constexpr int SkyTop = 40, SkyHorizon = 11;        // the face from the cap top down to the horizon
constexpr int GroundHorizon = 8, GroundBase = 36;  // and from the horizon down to the baseline
constexpr int BevelDepth = 3;                      // outline and two bevel pixels

// The star glints, on corners that catch the light: a white centre with
// arms of four pixels along the row and the column and short diagonal
// points, all in the ramps' two top entries, which nothing else reaches.
struct Glint {
  int x, y;
};
constexpr Glint Glints[] = {{46, 49}, {150, 49}, {237, 49}};
constexpr int GlintArm[] = {45, 45, 44, 44, 44};  // ramp places from the centre out
constexpr int GlintPoint = 44;

// The T's bar and stem, in the script's grid: the bar starts at the N's curl.
constexpr double TBarLeft = 240, TStem = 263;

// "PeNT" as brush strokes, drawn leaning right on a grid of their own and
// set into the picture by ScriptPlacement.
const std::vector<Stroke> ScriptStrokes = {
    // P: main downstroke, then the bowl swung in from the left back to the
    // stem, closing above the stem's middle so that it reads as a P
    {{{116, 62}, {115, 88}, {111, 112}, {103, 133}}, 10.0, 0.1, 0.4},
    {{{90, 84}, {96, 64}, {124, 57}, {146, 61}, {168, 65}, {166, 88}, {140, 93}, {128, 95}, {117, 94}, {110, 90}},
     8.0,
     0.2,
     0.2},
    // e
    {{{148, 119},
      {162, 118},
      {178, 112},
      {178, 102},
      {178, 92},
      {162, 92},
      {154, 104},
      {147, 116},
      {151, 131},
      {165, 131},
      {174, 131},
      {181, 125},
      {187, 118}},
     5.5,
     0.15,
     0.3},
    // N: thin upstroke, broad diagonal, rising stem with a short curl
    {{{187, 131}, {190, 110}, {194, 86}, {199, 64}}, 7.0, 0.3, 0.0},
    {{{199, 64}, {207, 88}, {215, 110}, {225, 131}}, 8.0, 0.0, 0.0},
    {{{225, 131}, {228, 108}, {231, 88}, {234, 70}, {235, 66}, {237, 64}, {239, 64}}, 6.0, 0.0, 0.3},
    // T, its bar rising from the N's curl: a bar over a broad stem that dries out at the foot
    {{{TBarLeft, 70}, {TBarLeft + 12, 63}, {TBarLeft + 26, 60}, {TBarLeft + 40, 61}}, 6.5, 0.15, 0.15},
    {{{TStem, 62}, {TStem - 1, 88}, {TStem - 4, 112}, {TStem - 10, 134}}, 8.5, 0.05, 0.45},
};

// The script lies mostly below the capitals, so the P's bowl stands free:
// the strokes' grid is scaled and moved to picture pixels.
struct Placement {
  double scaleX, scaleY, scaleWidth, left, top, fromX, fromY;
};
constexpr Placement ScriptPlacement = {0.78, 0.64, 0.9, 92.0, 86.0, 44.0, 57.0};

std::vector<Stroke> PlacedScript() {
  std::vector<Stroke> placed = ScriptStrokes;
  const Placement& p = ScriptPlacement;
  for (Stroke& stroke : placed) {
    for (Point& point : stroke.path)
      point = {p.left + (point.x - p.fromX) * p.scaleX, p.top + (point.y - p.fromY) * p.scaleY};
    stroke.width *= p.scaleWidth;
  }
  return placed;
}

struct Light {
  double x, y, z;
};
constexpr Light KeyLight = {-0.5, -0.65, 0.57};  // from the upper left, in front

// Treats a blurred mask as a height field and lights it: 1 on flat areas,
// brighter on slopes facing the light, darker on those facing away.
art::Grid Relief(const art::Grid& mask, int radius, double depth) {
  const art::Grid height = art::Blur(mask, radius);
  art::Grid lit(mask.Width(), mask.Height());
  for (int y = 0; y < mask.Height(); ++y) {
    for (int x = 0; x < mask.Width(); ++x) {
      const double gx = (height.Sample(x + 1, y) - height.Sample(x - 1, y)) * depth;
      const double gy = (height.Sample(x, y + 1) - height.Sample(x, y - 1)) * depth;
      const double norm = std::sqrt(gx * gx + gy * gy + 1.0);
      const double facing = (-gx * KeyLight.x - gy * KeyLight.y + KeyLight.z) / norm;
      lit.At(x, y) = float(facing / KeyLight.z);
    }
  }
  return lit;
}

art::Grid RedShade(const BrushLayer& paint) {
  const art::Grid bevel = Relief(paint.coverage, Fine, 40.0);
  art::Grid shade(paint.coverage.Width(), paint.coverage.Height());
  const double top = ScriptPlacement.top * Fine, bottom = (ContentBottom + 1) * Fine;
  for (int y = 0; y < shade.Height(); ++y) {
    const double depth = std::clamp((y - top) / (bottom - top), 0.0, 1.0);
    for (int x = 0; x < shade.Width(); ++x) {
      const double base = (0.78 - 0.28 * depth) * (0.72 + 0.28 * paint.bristle.At(x, y));
      shade.At(x, y) = float(std::clamp(base * bevel.At(x, y), 0.0, 1.0));
    }
  }
  return shade;
}

// The red at each picture pixel, 0..1, before the capitals are set over it.
art::Grid ScriptLight() {
  const BrushLayer script = PaintStrokes(PlacedScript(), PictureWidth, PictureHeight, Fine);
  const art::Grid red = RedShade(script);
  art::Grid light(script.coverage.Width(), script.coverage.Height());
  for (int y = 0; y < light.Height(); ++y)
    for (int x = 0; x < light.Width(); ++x) light.At(x, y) = script.coverage.At(x, y) * red.At(x, y);
  return art::Downsample(light, Fine);
}

bool Covered(const Mask& mask, int x, int y) {
  return x >= 0 && y >= 0 && x < PictureWidth && y < PictureHeight && mask[size_t(y * PictureWidth + x)];
}

// Chessboard distance of each capital pixel to the background, up to
// BevelDepth + 1: 1 on the outline, 2 and 3 in the bevel, more on the face.
std::vector<int> EdgeDistance(const Mask& capitals) {
  std::vector<int> distance(capitals.size(), 0);
  for (size_t i = 0; i < capitals.size(); ++i) distance[i] = capitals[i] ? BevelDepth + 1 : 0;
  for (int ring = 1; ring <= BevelDepth; ++ring)
    for (int y = 0; y < PictureHeight; ++y)
      for (int x = 0; x < PictureWidth; ++x) {
        int& d = distance[size_t(y * PictureWidth + x)];
        if (d <= ring) continue;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (!Covered(capitals, x + dx, y + dy) || distance[size_t((y + dy) * PictureWidth + x + dx)] == ring - 1)
              d = std::min(d, ring);
      }
  return distance;
}

int DistanceAt(const std::vector<int>& distance, int x, int y) {
  return x >= 0 && y >= 0 && x < PictureWidth && y < PictureHeight ? distance[size_t(y * PictureWidth + x)] : 0;
}

// The polished face: bright sky darkening down to the horizon, then dark
// ground brightening towards the baseline.
int FacePlace(int y) {
  if (y < HorizonRow) return SkyTop + (SkyHorizon - SkyTop) * (y - CapTop) / (HorizonRow - 1 - CapTop);
  return GroundHorizon + (GroundBase - GroundHorizon) * (y - HorizonRow) / (CapTop + CapitalsHeight - 1 - HorizonRow);
}

// How squarely the edges near (x, y) face the light from the upper left,
// -1 to 1: the background within a few pixels, weighted by where it lies,
// gives the outward direction. A wide look keeps stepped diagonals even.
constexpr int FacingReach = 5;
constexpr double SideFacing = 0.22;  // below this either way the edge runs across the light

double Facing(const Mask& capitals, int x, int y) {
  double outX = 0, outY = 0;
  for (int dy = -FacingReach; dy <= FacingReach; ++dy)
    for (int dx = -FacingReach; dx <= FacingReach; ++dx)
      if (!Covered(capitals, x + dx, y + dy)) outX += dx, outY += dy;
  const double length = std::hypot(outX, outY);
  return length > 0 ? -(outX + outY) / (length * std::sqrt(2.0)) : 0.0;
}

// The place on its ramp of a capital pixel, from its depth inside the edge
// and the way that edge faces.
int CapitalPlace(const Mask& capitals, const std::vector<int>& distance, int x, int y) {
  const int d = DistanceAt(distance, x, y);
  if (d > BevelDepth) return FacePlace(y);
  const double facing = Facing(capitals, x, y);
  if (d == 1) return facing > SideFacing ? LitOutline : ShadedOutline;
  if (facing > SideFacing) return d == 2 ? Rim : LitBevel;
  if (facing < -SideFacing) return d == 2 ? DarkRim : DarkBevel;
  return FacePlace(y);
}

uint8_t ChromeIndex(int place, int y) { return uint8_t((y < HorizonRow ? SkyFirst : GroundFirst) + place); }

void PutGlints(std::vector<uint8_t>& pixels) {
  constexpr int Arms[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  constexpr int Points[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  auto put = [&](int x, int y, int place) { pixels[size_t(y * PictureWidth + x)] = ChromeIndex(place, y); };
  for (const Glint& glint : Glints) {
    put(glint.x, glint.y, GlintArm[0]);
    for (const auto& arm : Arms)
      for (int reach = 1; reach < int(std::size(GlintArm)); ++reach)
        put(glint.x + arm[0] * reach, glint.y + arm[1] * reach, GlintArm[reach]);
    for (const auto& point : Points) put(glint.x + point[0], glint.y + point[1], GlintPoint);
  }
}

// Where the script passes behind the capitals it is cut away one pixel
// round them, and the capitals cast a hard shadow on it to the lower right.
constexpr int ShadowX = 2, ShadowY = 3;
constexpr double ShadowLight = 0.45;

double ScriptSeen(const Mask& capitals, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (Covered(capitals, x + dx, y + dy)) return 0.0;
  return Covered(capitals, x - ShadowX, y - ShadowY) ? ShadowLight : 1.0;
}

uint8_t RedIndex(double level) {
  const int step = int(std::lround(level * (RedCount - 1)));
  return level * RedCount < 0.5 ? 0 : uint8_t(RedFirst + std::clamp(step, 0, RedCount - 1));
}

art::Rgb6 Level(double red, double green, double blue) {
  auto component = [](double v) { return uint8_t(std::lround(MaxLevel * std::clamp(v, 0.0, 1.0))); };
  return {component(red), component(green), component(blue)};
}

}  // namespace

Mask ReadCapitals(std::istream& drawing) {
  Mask capitals(PictureWidth * PictureHeight, false);
  std::string line;
  int row = 0;
  while (std::getline(drawing, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (row == CapitalsHeight) throw std::runtime_error("the capitals' drawing has more than 42 rows");
    if (int(line.size()) != CapitalsWidth || line.find_first_not_of("X.") != std::string::npos)
      throw std::runtime_error("row " + std::to_string(row + 1) + " of the capitals is not 203 of 'X' and '.'");
    for (int col = 0; col < CapitalsWidth; ++col)
      capitals[size_t((CapTop + row) * PictureWidth + CapitalsLeft + col)] = line[size_t(col)] == 'X';
    ++row;
  }
  if (row != CapitalsHeight) throw std::runtime_error("the capitals' drawing has fewer than 42 rows");
  return capitals;
}

std::vector<art::Rgb6> LogoPalette() {
  std::vector<art::Rgb6> palette(256, art::Rgb6{0, 0, 0});
  // Both chrome ramps are silver-grey: the sky's with a faint cool cast
  // that rhymes with the title's blues, the ground's nearly neutral.
  for (int i = 0; i < SkyCount; ++i) {
    const double t = double(i + 1) / SkyCount;
    palette[size_t(SkyFirst + i)] = Level(std::pow(t, 1.1), std::pow(t, 1.04), std::pow(t, 0.9));
  }
  for (int i = 0; i < GroundCount; ++i) {
    const double t = double(i + 1) / GroundCount;
    palette[size_t(GroundFirst + i)] = Level(std::pow(t, 1.04), std::pow(t, 1.02), std::pow(t, 0.97));
  }
  // Deep red up to full red, then warming to orange and a hot yellow tip.
  // Below full red the entries are pure red: a fade-in, which raises every
  // component by one step at a time, then shows them red all the way.
  for (int i = 0; i < RedCount; ++i) {
    const double t = double(i + 1) / RedCount;
    palette[size_t(RedFirst + i)] = Level(std::min(1.0, t / 0.62), 0.9 * std::pow(art::SmoothStep(0.62, 1.0, t), 1.3),
                                          0.5 * art::SmoothStep(0.9, 1.0, t));
  }
  return palette;
}

std::vector<uint8_t> LogoPixels(const Mask& capitals) {
  const art::Grid red = ScriptLight();
  const std::vector<int> distance = EdgeDistance(capitals);
  std::vector<uint8_t> pixels(PictureWidth * PictureHeight, 0);
  for (int y = 0; y < PictureHeight; ++y)
    for (int x = 0; x < PictureWidth; ++x) {
      uint8_t& pixel = pixels[size_t(y * PictureWidth + x)];
      if (Covered(capitals, x, y))
        pixel = ChromeIndex(CapitalPlace(capitals, distance, x, y), y);
      else
        pixel = RedIndex(red.At(x, y) * ScriptSeen(capitals, x, y));
    }
  PutGlints(pixels);
  return pixels;
}

std::vector<uint8_t> RixFile(const std::vector<uint8_t>& pixels, const std::vector<art::Rgb6>& palette) {
  constexpr uint8_t PaletteType = 0xAF;  // 256 entries of 6-bit red, green, blue
  constexpr uint8_t StorageType = 0;     // pixels stored uncompressed
  std::vector<uint8_t> file = {'R',
                               'I',
                               'X',
                               '3',
                               PictureWidth & 0xFF,
                               PictureWidth >> 8,
                               PictureHeight & 0xFF,
                               PictureHeight >> 8,
                               PaletteType,
                               StorageType};
  for (const art::Rgb6& entry : palette) file.insert(file.end(), {entry.red, entry.green, entry.blue});
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

}  // namespace logo
