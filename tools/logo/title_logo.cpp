#include "tools/logo/title_logo.h"

#include <algorithm>
#include <cmath>

#include "tools/art/coverage.h"
#include "tools/logo/block_letters.h"
#include "tools/logo/brush.h"

namespace logo {

namespace {

constexpr int Fine = 4;  // drawing happens on a grid this many times finer than the picture

// Palette plan: entry 0 and the run-time entries 1..10 stay black; each
// ramp runs from just above black to its brightest so soft edges and
// shadows fade into the background along one ramp. The chrome has two:
// the sky it mirrors above its horizon and the ground below.
constexpr int SkyFirst = 11, SkyCount = 46;        // entries 11..56
constexpr int GroundFirst = 57, GroundCount = 46;  // entries 57..102
constexpr int RedFirst = 103, RedCount = 92;       // entries 103..194
constexpr int MaxLevel = 62;                       // brightest DAC level used

// The chrome's horizon, as a fraction of the cap height from the top.
constexpr double Horizon = 0.52;

// Where each capital catches the light: one glint per letter, in letter
// units from its left edge and the cap top.
struct Glint {
  double x, y;
};
constexpr Glint Glints[BlockLetterCount] = {{4, 5}, {34, 15}, {3, 5}, {37, 5}};
constexpr double GlintReach = 5.5;  // arm length of the star in picture pixels
constexpr float ShadowLevel = 0.12f;  // the capitals' shadow on the background

// "PeNT" as brush strokes, drawn leaning right on a grid of their own and
// set into the picture by ScriptPlacement.
const std::vector<Stroke> ScriptStrokes = {
    // P: main downstroke, then the bowl swung in from the left back to the stem
    {{{116, 62}, {115, 88}, {111, 112}, {103, 133}}, 10.0, 0.1, 0.4},
    {{{90, 84}, {96, 64}, {124, 57}, {146, 61}, {168, 66}, {168, 98}, {140, 106}, {128, 109}, {116, 108}, {108, 103}},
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
    // T, set apart from the N's curl: rising bar over a broad stem that dries out at the foot
    {{{252, 70}, {264, 63}, {278, 60}, {292, 61}}, 6.5, 0.15, 0.15},
    {{{275, 62}, {274, 88}, {271, 112}, {265, 134}}, 8.5, 0.05, 0.45},
};

// The script lies mostly below the capitals, so the P's bowl stands free:
// the strokes' grid is scaled and moved to picture pixels.
struct Placement {
  double scaleX, scaleY, scaleWidth, left, top, fromX, fromY;
};
constexpr Placement ScriptPlacement = {0.78, 0.64, 0.9, 92.0, 86.0, 44.0, 57.0};

std::vector<Stroke> placedScript() {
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

double smoothstep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Treats a blurred mask as a height field and lights it: 1 on flat areas,
// brighter on slopes facing the light, darker on those facing away.
art::Grid relief(const art::Grid& mask, int radius, double depth) {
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

// Polished metal: a bright sky fading to a dark horizon line across the
// middle, then dark ground brightening towards the baseline.
double chromeBand(double t) {
  if (t < Horizon) return 0.98 - 0.62 * smoothstep(0.0, Horizon, t);
  return 0.12 + 0.70 * smoothstep(Horizon, 1.05, t);
}

double capTopFine() { return BlockCapTop * Fine; }
double baselineFine() { return BlockBaseline * Fine; }

art::Grid silverShade(const art::Grid& mask) {
  const art::Grid bevel = relief(mask, 3 * Fine / 2, 110.0);
  art::Grid shade(mask.Width(), mask.Height());
  for (int y = 0; y < mask.Height(); ++y) {
    const double band = chromeBand((y - capTopFine()) / (baselineFine() - capTopFine()));
    for (int x = 0; x < mask.Width(); ++x) {
      const double lit = bevel.At(x, y);
      const double sheen = std::pow(std::max(0.0, lit - 1.0), 1.5);
      shade.At(x, y) = float(std::clamp(band * lit + sheen, 0.0, 1.0));
    }
  }
  return shade;
}

// A four-pointed star: a hot centre and thin arms along the rows and columns.
art::Grid glints() {
  art::Grid light(PictureWidth * Fine, PictureHeight * Fine);
  const BlockLetter* letters = blockLetters();
  for (int i = 0; i < BlockLetterCount; ++i) {
    const double cx = (letters[i].left + Glints[i].x) * Fine, cy = (BlockCapTop + Glints[i].y) * Fine;
    const int reach = int(GlintReach * Fine) + 1;
    for (int y = int(cy) - reach; y <= int(cy) + reach; ++y)
      for (int x = int(cx) - reach; x <= int(cx) + reach; ++x) {
        const double dx = std::fabs(x + 0.5 - cx) / Fine, dy = std::fabs(y + 0.5 - cy) / Fine;
        const double arms = std::max(std::max(0.0, 1.0 - dx / GlintReach) * std::exp(-dy * 3.0),
                                     std::max(0.0, 1.0 - dy / GlintReach) * std::exp(-dx * 3.0));
        const double centre = std::exp(-(dx * dx + dy * dy) * 1.5);
        light.At(x, y) = std::max(light.At(x, y), float(std::max(arms, centre)));
      }
  }
  return light;
}

art::Grid redShade(const BrushLayer& paint) {
  const art::Grid bevel = relief(paint.coverage, Fine, 40.0);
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

// How much of the script is blacked out behind the capitals: a thin dark
// rim around them and a soft drop shadow to the lower right.
art::Grid cutOut(const art::Grid& mask) {
  const art::Grid rim = art::Blur(mask, Fine);
  const art::Grid drop = art::Blur(art::Shifted(mask, 3 * Fine, 4 * Fine), 2 * Fine);
  art::Grid cut(mask.Width(), mask.Height());
  for (int i = 0; i < cut.Width() * cut.Height(); ++i) {
    const int x = i % cut.Width(), y = i / cut.Width();
    const double ring = std::clamp(rim.At(x, y) * 3.0, 0.0, 1.0);
    cut.At(x, y) = float(std::max(ring, 0.8 * drop.At(x, y)));
  }
  return cut;
}

uint8_t rampIndex(double level, int first, int count) {
  const int step = int(std::lround(level * (count - 1)));
  return level * count < 0.5 ? 0 : uint8_t(first + std::clamp(step, 0, count - 1));
}

art::Rgb6 level(double red, double green, double blue) {
  auto component = [](double v) { return uint8_t(std::lround(MaxLevel * std::clamp(v, 0.0, 1.0))); };
  return {component(red), component(green), component(blue)};
}

}  // namespace

std::vector<art::Rgb6> logoPalette() {
  std::vector<art::Rgb6> palette(256, art::Rgb6{0, 0, 0});
  // Both chrome ramps read as silver-grey; the sky's is cool, its dark end
  // the deep blue of the horizon, the ground's warm like earth.
  for (int i = 0; i < SkyCount; ++i) {
    const double t = double(i + 1) / SkyCount;
    palette[SkyFirst + i] = level(std::pow(t, 1.25), std::pow(t, 1.1), std::pow(t, 0.8));
  }
  for (int i = 0; i < GroundCount; ++i) {
    const double t = double(i + 1) / GroundCount;
    palette[GroundFirst + i] = level(std::pow(t, 0.85), std::pow(t, 1.05), std::pow(t, 1.45));
  }
  // Deep red up to full red, then warming to orange and a hot yellow tip.
  // Below full red the entries are pure red: a fade-in, which raises every
  // component by one step at a time, then shows them red all the way.
  for (int i = 0; i < RedCount; ++i) {
    const double t = double(i + 1) / RedCount;
    palette[RedFirst + i] = level(std::min(1.0, t / 0.62), 0.9 * std::pow(smoothstep(0.62, 1.0, t), 1.3),
                                  0.5 * smoothstep(0.9, 1.0, t));
  }
  return palette;
}

std::vector<uint8_t> logoPixels() {
  const art::Grid block = blockMask(PictureWidth, PictureHeight, Fine);
  const art::Grid silver = silverShade(block);
  const art::Grid glint = glints();
  // The capitals stand a little off the background: a soft shadow to the lower right.
  const art::Grid shadow = art::Blur(art::Shifted(block, 3 * Fine, 4 * Fine), 2 * Fine);
  const BrushLayer script = paintStrokes(placedScript(), PictureWidth, PictureHeight, Fine);
  const art::Grid red = redShade(script);
  const art::Grid cut = cutOut(block);

  art::Grid silverLight(block.Width(), block.Height()), redLight(block.Width(), block.Height());
  for (int y = 0; y < block.Height(); ++y) {
    for (int x = 0; x < block.Width(); ++x) {
      const float cast = ShadowLevel * shadow.At(x, y) * (1.0f - block.At(x, y));
      silverLight.At(x, y) = std::max({block.At(x, y) * silver.At(x, y), glint.At(x, y), cast});
      redLight.At(x, y) = (1.0f - cut.At(x, y)) * script.coverage.At(x, y) * red.At(x, y);
    }
  }
  const art::Grid silverPixels = art::Downsample(silverLight, Fine);
  const art::Grid redPixels = art::Downsample(redLight, Fine);

  std::vector<uint8_t> pixels(PictureWidth * PictureHeight, 0);
  for (int y = 0; y < PictureHeight; ++y) {
    for (int x = 0; x < PictureWidth; ++x) {
      const double s = silverPixels.At(x, y), r = redPixels.At(x, y);
      const bool sky = y < BlockCapTop + Horizon * (BlockBaseline - BlockCapTop);
      pixels[y * PictureWidth + x] = s < r    ? rampIndex(r, RedFirst, RedCount)
                                     : sky ? rampIndex(s, SkyFirst, SkyCount)
                                           : rampIndex(s, GroundFirst, GroundCount);
    }
  }
  return pixels;
}

std::vector<uint8_t> rixFile(const std::vector<uint8_t>& pixels, const std::vector<art::Rgb6>& palette) {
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
