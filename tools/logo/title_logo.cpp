#include "title_logo.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "../art/coverage.h"
#include "brush.h"

namespace logo {

namespace {

constexpr int Fine = 4;  // drawing happens on a grid this many times finer than the picture

// Palette plan: entry 0 and the run-time entries 1..10 stay black; each
// ramp runs from just above black to its brightest so soft edges and
// shadows fade into the background along one ramp.
constexpr int SilverFirst = 11, SilverCount = 92;  // entries 11..102
constexpr int RedFirst = 103, RedCount = 92;       // entries 103..194
constexpr int MaxLevel = 62;                       // brightest DAC level used

// "VuRK" placement in picture pixels.
constexpr std::string_view BlockWord = "VuRK";
constexpr double BlockCapHeight = 44.0;
constexpr double BlockLeft = 38.0;
constexpr double BlockBaseline = 91.0;
constexpr double BlockWidthScale = 1.08;  // a touch wider than the book face
constexpr double BlockTracking = -2.0;    // pixels between letters

// "PeNT" as brush strokes in picture pixels, drawn leaning right.
const std::vector<Stroke> ScriptStrokes = {
    // P: main downstroke, then the bowl swung in from the left back to the stem
    {{{116, 62}, {115, 88}, {111, 112}, {103, 133}}, 10.0, 0.1, 0.4},
    {{{90, 84}, {96, 64}, {124, 57}, {146, 61}, {168, 66}, {168, 98}, {140, 106}, {128, 109}, {116, 108}, {108, 103}},
     8.0,
     0.2,
     0.2},
    // a swash from under the V that runs into the foot of the P
    {{{44, 116}, {50, 129}, {74, 132}, {104, 126}}, 4.5, 0.5, 0.2},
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
    // N: thin upstroke, broad diagonal, rising stem with a curl
    {{{187, 131}, {190, 110}, {194, 86}, {199, 64}}, 7.0, 0.3, 0.0},
    {{{199, 64}, {207, 88}, {215, 110}, {225, 131}}, 8.0, 0.0, 0.0},
    {{{225, 131}, {228, 108}, {232, 86}, {237, 66}, {239, 61}, {242, 59}, {245, 60}}, 6.0, 0.0, 0.3},
    // T: rising bar over a broad stem that dries out at the foot
    {{{236, 72}, {250, 62}, {270, 59}, {286, 61}}, 6.0, 0.2, 0.4},
    {{{267, 61}, {266, 88}, {263, 112}, {257, 134}}, 8.5, 0.05, 0.45},
};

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
  const art::Grid height = art::blur(mask, radius);
  art::Grid lit(mask.width(), mask.height());
  for (int y = 0; y < mask.height(); ++y) {
    for (int x = 0; x < mask.width(); ++x) {
      const double gx = (height.sample(x + 1, y) - height.sample(x - 1, y)) * depth;
      const double gy = (height.sample(x, y + 1) - height.sample(x, y - 1)) * depth;
      const double norm = std::sqrt(gx * gx + gy * gy + 1.0);
      const double facing = (-gx * KeyLight.x - gy * KeyLight.y + KeyLight.z) / norm;
      lit.at(x, y) = float(facing / KeyLight.z);
    }
  }
  return lit;
}

// Polished metal: a bright sky fading to a horizon line across the middle,
// then dark ground brightening towards the baseline.
double chromeBand(double t) {
  if (t < 0.52) return 0.98 - 0.5 * smoothstep(0.0, 0.52, t);
  return 0.22 + 0.62 * smoothstep(0.52, 1.05, t);
}

art::Grid blockMask(art::OutlineFont& font) {
  font.setStyle(1000.0, 1.0, 0.0);
  const double emSize = 1000.0 * BlockCapHeight * Fine / font.measureChar(U'H', 0, 0).height();
  font.setStyle(emSize, BlockWidthScale, 0.0);
  art::Grid mask(PictureWidth * Fine, PictureHeight * Fine);
  double pen = BlockLeft * Fine;
  for (char c : BlockWord) pen += font.drawChar(mask, char32_t(c), pen, BlockBaseline * Fine) + BlockTracking * Fine;
  return mask;
}

art::Grid silverShade(const art::Grid& mask) {
  const art::Grid bevel = relief(mask, 3 * Fine / 2, 110.0);
  const double top = (BlockBaseline - BlockCapHeight) * Fine, bottom = BlockBaseline * Fine;
  art::Grid shade(mask.width(), mask.height());
  for (int y = 0; y < mask.height(); ++y) {
    const double band = chromeBand((y - top) / (bottom - top));
    for (int x = 0; x < mask.width(); ++x) {
      const double lit = bevel.at(x, y);
      const double glint = std::pow(std::max(0.0, lit - 1.0), 1.5);
      shade.at(x, y) = float(std::clamp(band * lit + glint, 0.0, 1.0));
    }
  }
  return shade;
}

art::Grid redShade(const BrushLayer& paint) {
  const art::Grid bevel = relief(paint.coverage, Fine, 40.0);
  art::Grid shade(paint.coverage.width(), paint.coverage.height());
  const double top = 56.0 * Fine, bottom = 137.0 * Fine;
  for (int y = 0; y < shade.height(); ++y) {
    const double depth = std::clamp((y - top) / (bottom - top), 0.0, 1.0);
    for (int x = 0; x < shade.width(); ++x) {
      const double base = (0.78 - 0.28 * depth) * (0.72 + 0.28 * paint.bristle.at(x, y));
      shade.at(x, y) = float(std::clamp(base * bevel.at(x, y), 0.0, 1.0));
    }
  }
  return shade;
}

// How much of the script is blacked out behind the capitals: a thin dark
// rim around them and a soft drop shadow to the lower right.
art::Grid cutOut(const art::Grid& mask) {
  const art::Grid rim = art::blur(mask, Fine);
  const art::Grid drop = art::blur(art::shifted(mask, 3 * Fine, 4 * Fine), 2 * Fine);
  art::Grid cut(mask.width(), mask.height());
  for (int i = 0; i < cut.width() * cut.height(); ++i) {
    const int x = i % cut.width(), y = i / cut.width();
    const double ring = std::clamp(rim.at(x, y) * 3.0, 0.0, 1.0);
    cut.at(x, y) = float(std::max(ring, 0.8 * drop.at(x, y)));
  }
  return cut;
}

uint8_t rampIndex(double level, int first, int count) {
  const int step = int(std::lround(level * (count - 1)));
  return level * count < 0.5 ? 0 : uint8_t(first + std::clamp(step, 0, count - 1));
}

}  // namespace

std::vector<art::Rgb6> logoPalette() {
  std::vector<art::Rgb6> palette(256, art::Rgb6{0, 0, 0});
  for (int i = 0; i < SilverCount; ++i) {
    const double t = double(i + 1) / SilverCount;
    // A faint blue cast in the shadows reads as cold metal.
    palette[SilverFirst + i] = {uint8_t(std::lround(MaxLevel * std::pow(t, 1.08))),
                                uint8_t(std::lround(MaxLevel * std::pow(t, 1.03))),
                                uint8_t(std::lround(MaxLevel * std::pow(t, 0.92)))};
  }
  for (int i = 0; i < RedCount; ++i) {
    const double t = double(i + 1) / RedCount;
    // Deep red up to full red, then warming to orange and a hot yellow tip.
    palette[RedFirst + i] = {uint8_t(std::lround(MaxLevel * std::min(1.0, t / 0.62))),
                             uint8_t(std::lround(MaxLevel * 0.9 * std::pow(smoothstep(0.55, 1.0, t), 1.3))),
                             uint8_t(std::lround(MaxLevel * 0.12 * t + MaxLevel * 0.5 * smoothstep(0.88, 1.0, t)))};
  }
  return palette;
}

std::vector<uint8_t> logoPixels(art::OutlineFont& blockFont) {
  const art::Grid block = blockMask(blockFont);
  const art::Grid silver = silverShade(block);
  const BrushLayer script = paintStrokes(ScriptStrokes, PictureWidth, PictureHeight, Fine);
  const art::Grid red = redShade(script);
  const art::Grid cut = cutOut(block);

  art::Grid silverLight(block.width(), block.height()), redLight(block.width(), block.height());
  for (int y = 0; y < block.height(); ++y) {
    for (int x = 0; x < block.width(); ++x) {
      silverLight.at(x, y) = block.at(x, y) * silver.at(x, y);
      redLight.at(x, y) = (1.0f - cut.at(x, y)) * script.coverage.at(x, y) * red.at(x, y);
    }
  }
  const art::Grid silverPixels = art::downsample(silverLight, Fine);
  const art::Grid redPixels = art::downsample(redLight, Fine);

  std::vector<uint8_t> pixels(PictureWidth * PictureHeight, 0);
  for (int y = 0; y < PictureHeight; ++y) {
    for (int x = 0; x < PictureWidth; ++x) {
      const double s = silverPixels.at(x, y), r = redPixels.at(x, y);
      pixels[y * PictureWidth + x] = s >= r ? rampIndex(s, SilverFirst, SilverCount) : rampIndex(r, RedFirst, RedCount);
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
