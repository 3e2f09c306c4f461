/*
 * Draws the first loop of a song as one picture, with time running from left to right. The
 * spectrum goes in first, scaled to its own loudest cell, then the bar levels below it, and last
 * the section lines and names, which must lie on top. The three parts map time to columns with the
 * same start and length, so they line up.
 */
#include "tools/listen/spectrogram.h"

#include <algorithm>
#include <cmath>

#include "platform/host/png_file.h"
#include "tools/art/title_caption.h"
#include "tools/listen/measure.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kNameBand = 26;            // the sections' names above the spectrum
constexpr int kSpectrumHeight = 300;
constexpr int kLevelHeight = 96;         // the bars' levels below it
// 426 rows in all; the 4 are a black gap between the spectrum and the levels.
constexpr int kHeight = kNameBand + kSpectrumHeight + 4 + kLevelHeight;
constexpr size_t kWindow = 4096;         // 12 Hz bins
constexpr double kLowestHz = 40.0, kHighestHz = 12000.0;
// A cell this far below the loudest one, or further, is black.
constexpr double kSpectrumRangeDb = 72.0;
constexpr double kLevelTopDb = -12.0, kLevelBottomDb = -30.0, kGuideStepDb = 6.0;

struct Colour {
  uint8_t red, green, blue;
};

void Put(RgbImage& image, int x, int y, Colour colour) {
  uint8_t* px = image.At(x, y);
  px[0] = colour.red, px[1] = colour.green, px[2] = colour.blue;
}

// Black through deep blue, purple and red to orange, yellow and white: the
// colours of the intro's own palettes.
Colour HeatColour(double t) {
  static const Colour kStops[] = {{0, 0, 0}, {8, 12, 90}, {110, 20, 140}, {220, 30, 30}, {250, 140, 20}, {255, 240, 120},
                                  {255, 255, 255}};
  constexpr int kLast = int(std::size(kStops)) - 1;
  const double at = std::clamp(t, 0.0, 1.0) * kLast;
  // Stopping at the last but one stop keeps i + 1 inside the table: t = 1 gives i = 5 and f = 1,
  // pure white. t = 0.5 falls exactly on stop 3, the red.
  const int i = std::min(int(at), kLast - 1);
  const double f = at - i;
  auto mix = [f](uint8_t a, uint8_t b) { return uint8_t(std::lround(a + (b - a) * f)); };
  return {mix(kStops[i].red, kStops[i + 1].red), mix(kStops[i].green, kStops[i + 1].green),
          mix(kStops[i].blue, kStops[i + 1].blue)};
}

// Row y of the spectrum shows the bins around this frequency, high at the top.
double RowFrequency(double y) { return kHighestHz * std::pow(kLowestHz / kHighestHz, y / (kSpectrumHeight - 1)); }

// The strongest bin in the band of row y, so narrow tones stay visible at
// the top where a row spans many bins.
double RowLevel(const std::vector<double>& spectrum, int y) {
  const double binHz = double(kSampleRate) / kWindow;
  // A row reaches half a row up and down, and the larger y is the lower frequency. The top row
  // takes bins 979 to 998, while the bottom one lies wholly within bin 3, so the loop has to
  // include `to`.
  const size_t from = size_t(RowFrequency(y + 0.5) / binHz), to = size_t(RowFrequency(y - 0.5) / binHz);
  double level = spectrum[std::min(from, spectrum.size() - 1)];
  for (size_t k = from; k <= to && k < spectrum.size(); ++k) level = std::max(level, spectrum[k]);
  return level;
}

void PutSpectrum(RgbImage& image, const Rendering& mix, double start, double seconds) {
  std::vector<std::vector<double>> columns(kWidth);
  double loudest = -200;
  for (int x = 0; x < kWidth; ++x) {
    const double centre = start + seconds * (x + 0.5) / kWidth;
    // Centres the window on the middle of the column. The mix must hold 2048 samples, about 41 ms,
    // on both sides of each centre, so it has to start before the first row and run on past the
    // loop.
    const size_t first = size_t(centre * kSampleRate) - kWindow / 2;
    const std::vector<double> spectrum = SpectrumDb(mix.samples.data() + first, kWindow);
    columns[x].resize(kSpectrumHeight);
    for (int y = 0; y < kSpectrumHeight; ++y) loudest = std::max(loudest, columns[x][y] = RowLevel(spectrum, y));
  }
  // Colours need the loudest cell of the whole picture, so they wait for a second pass. A cell 36
  // dB below it gets 0.5, the red.
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kSpectrumHeight; ++y)
      Put(image, x, kNameBand + y, HeatColour(1.0 - (loudest - columns[x][y]) / kSpectrumRangeDb));
}

int LevelRow(double db) {
  // Levels beyond the scale stick to its edges. -12 dB is row 330, -18 dB row 362 and -30 dB row
  // 425, the last of the picture.
  const double t = std::clamp((kLevelTopDb - db) / (kLevelTopDb - kLevelBottomDb), 0.0, 1.0);
  return kHeight - kLevelHeight + int(std::lround(t * (kLevelHeight - 1)));
}

// One column per bar, as high as its RMS level; dotted guides every 6 dB
// from -12 dBFS at the top to -30 dBFS at the bottom.
void PutBarLevels(RgbImage& image, const Rendering& mix, const SongTimeline& timeline, double start, double seconds) {
  constexpr Colour kGuide{150, 150, 170}, kBar{200, 40, 24}, kBarTop{255, 200, 80};
  // The guides go in first so that the bars cover them.
  for (double db = kLevelTopDb; db >= kLevelBottomDb; db -= kGuideStepDb)
    for (int x = 0; x < kWidth; x += 4) Put(image, x, LevelRow(db), kGuide);
  // The small tolerance keeps the last bar when the repeated additions have rounded slightly past
  // the end.
  for (double bar = start; bar + timeline.barSeconds <= start + seconds + 1e-6; bar += timeline.barSeconds) {
    const size_t a = size_t(bar * kSampleRate), b = size_t((bar + timeline.barSeconds) * kSampleRate);
    const int top = LevelRow(RmsDb({mix.samples.data() + a, b - a}));
    const int left = int((bar - start) / seconds * kWidth), right = int((bar + timeline.barSeconds - start) / seconds * kWidth);
    // Two columns left free on either side part neighbouring bars by four.
    for (int x = left + 2; x < right - 2; ++x) {
      Put(image, x, top, kBarTop);
      for (int y = top + 1; y < kHeight; ++y) Put(image, x, y, kBar);
    }
  }
}

}  // namespace

bool WriteSpectrogram(const std::string& path, const Rendering& mix, const SongTimeline& timeline,
                      const std::vector<std::string>& names) {
  RgbImage image{kWidth, kHeight, std::vector<uint8_t>(size_t(kWidth) * kHeight * 3, 0)};
  const int positions = timeline.positionsPerLoop;
  // Needs at least one section, and positionsPerLoop of at least 1.
  const double start = timeline.sections.front().start;
  const double seconds = timeline.sections[positions - 1].end - start;
  PutSpectrum(image, mix, start, seconds);
  PutBarLevels(image, mix, timeline, start, seconds);
  for (int p = 0; p < positions; ++p) {
    const Section& s = timeline.sections[p];
    const int left = int((s.start - start) / seconds * kWidth), right = int((s.end - start) / seconds * kWidth);
    for (int y = 0; y < kHeight; ++y) Put(image, left, y, {150, 150, 150});
    // A pattern without a name is labelled with its number.
    const std::string name = size_t(s.pattern) < names.size() ? names[s.pattern] : std::to_string(s.pattern);
    PutTitleCaption(image, left + 6, 4, name, right - left - 8);
  }
  return WriteRgbPng(path, image);
}
