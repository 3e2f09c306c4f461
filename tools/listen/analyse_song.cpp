// Measures a song module as the intro plays it: the whole mix and each
// channel alone, rendered through the emulated PC and our module player.
//
//   analyse_song MODULE [--spectrogram OUT.png] [--names NAME,NAME,...]
//
// Prints, for two loops: each position's RMS and A-weighted level, the
// spread of the bars, peak and DC; each pattern's mean level; for each
// channel alone its A-weighted level against the mix, how long its notes
// take to fall 20 dB (the whole note, its low body and its click or noise
// on top) and where its low body lies; then the figures of the drums, the
// accents, the top octave, the second loop and the steepest steps. The
// names label the patterns 0, 1, ... in the picture and the report.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/api/hsc_player.h"
#include "tools/listen/figures.h"
#include "tools/listen/measure.h"
#include "tools/listen/song_render.h"
#include "tools/listen/song_timeline.h"
#include "tools/listen/spectrogram.h"

namespace {

constexpr int kLoops = 2;
constexpr int kChannels = kHscChannels;
constexpr double kDecayDb = 20.0;
constexpr double kEnvelopeHopSeconds = 0.002;
constexpr double kPeakWithinSeconds = 0.03;
// A note's level is read over a period of its lowest tone, 40 Hz, or over a
// few periods of what lies above kHighPassHz, fine enough for a click.
constexpr double kToneWindowSeconds = 0.025, kClickWindowSeconds = 0.002;
constexpr double kBodyLowHz = 30.0, kBodyHighHz = 400.0;
constexpr double kLowPassHz = 100.0;    // what is left of a drum below this is its body
constexpr double kHighPassHz = 1000.0;  // and above this its click or noise

struct Options {
  std::string module, spectrogram;
  std::vector<std::string> names;
};

std::string PatternName(const Options& options, int pattern) {
  return size_t(pattern) < options.names.size() ? options.names[pattern] : "pattern " + std::to_string(pattern);
}

void ReportMix(const Options& options, const Rendering& mix, const SongTimeline& timeline) {
  const Stretch all = Between(mix, timeline.sections.front().start, timeline.sections.back().end);
  size_t clipped = 0;
  for (size_t i = 0; i < all.count; ++i) clipped += std::fabs(all.samples[i]) >= 32767.0f / 32768.0f;
  std::printf("mix over %d loops: RMS %.1f dBFS, A-weighted %.1f dB, peak %.1f dBFS, %zu clipped samples, DC %.5f\n",
              kLoops, RmsDb(all), AWeightedDb(all, kSampleRate), PeakDb(all), clipped, Mean(all));

  std::printf("\n%-6s %-8s %-10s %9s %9s\n", "loop", "position", "pattern", "RMS dBFS", "A-wt dB");
  std::vector<std::vector<double>> byPattern, byPatternA;
  for (size_t i = 0; i < timeline.sections.size(); ++i) {
    const Section& s = timeline.sections[i];
    const Stretch part = Between(mix, s.start, s.end);
    const double rms = RmsDb(part), weighted = AWeightedDb(part, kSampleRate);
    std::printf("%-6zu %-8d %-10s %9.1f %9.1f\n", i / timeline.positionsPerLoop + 1, s.position,
                PatternName(options, s.pattern).c_str(), rms, weighted);
    byPattern.resize(std::max(byPattern.size(), size_t(s.pattern + 1)));
    byPatternA.resize(byPattern.size());
    byPattern[s.pattern].push_back(rms);
    byPatternA[s.pattern].push_back(weighted);
  }

  std::printf("\n%-10s %9s %9s\n", "pattern", "RMS dBFS", "A-wt dB");
  for (size_t p = 0; p < byPattern.size(); ++p)
    if (!byPattern[p].empty())
      std::printf("%-10s %9.1f %9.1f\n", PatternName(options, int(p)).c_str(), PowerMeanDb(byPattern[p]), PowerMeanDb(byPatternA[p]));

  std::vector<double> bars;
  for (double t = timeline.sections.front().start; t + timeline.barSeconds <= timeline.sections.back().end + 1e-6;
       t += timeline.barSeconds)
    bars.push_back(RmsDb(Between(mix, t, t + timeline.barSeconds)));
  const auto [quietest, loudest] = std::minmax_element(bars.begin(), bars.end());
  std::printf("\n%zu bars: RMS from %.1f to %.1f dBFS, a spread of %.1f dB\n", bars.size(), *quietest, *loudest,
              *loudest - *quietest);
}

// How long after its start each note takes to fall kDecayDb below its peak,
// its level read over `windowSeconds` every kEnvelopeHopSeconds, counting
// only notes that do so before the channel's next note.
std::vector<double> DecayTimes(Stretch signal, double signalStart, const std::vector<NoteStart>& starts, double end,
                               double windowSeconds) {
  const size_t window = size_t(windowSeconds * kSampleRate), hop = size_t(kEnvelopeHopSeconds * kSampleRate);
  const size_t peakWithin = size_t(kPeakWithinSeconds / kEnvelopeHopSeconds);
  std::vector<double> times;
  for (size_t n = 0; n < starts.size(); ++n) {
    const double next = n + 1 < starts.size() ? starts[n + 1].time : end;
    const size_t from = size_t((starts[n].time - signalStart) * kSampleRate), to = size_t((next - signalStart) * kSampleRate);
    if (to > signal.count || to <= from) continue;
    const std::vector<double> envelope = EnvelopeDb({signal.samples + from, to - from}, window, hop);
    if (envelope.empty()) continue;
    const size_t peak =
        std::max_element(envelope.begin(), envelope.begin() + std::min(envelope.size(), peakWithin)) - envelope.begin();
    for (size_t w = peak; w < envelope.size(); ++w)
      if (envelope[w] < envelope[peak] - kDecayDb) {
        times.push_back(double(w) * kEnvelopeHopSeconds);
        break;
      }
  }
  return times;
}

std::string Median(std::vector<double> values, size_t of) {
  if (values.empty()) return "   -     ";
  std::sort(values.begin(), values.end());
  char text[40];
  std::snprintf(text, sizeof text, "%4.0f ms (%zu/%zu)", values[values.size() / 2] * 1000, values.size(), of);
  return text;
}

void ReportChannels(const std::vector<uint8_t>& module, const SongRenders& renders, const SongTimeline& timeline) {
  const Rendering& mix = renders.mix;
  const double loopSeconds = timeline.sections[timeline.positionsPerLoop].start - timeline.sections.front().start;
  std::printf("\nchannels alone: A-weighted and plain RMS level against the mix's, the median time their notes take to fall %.0f dB,\n"
              "the same below %.0f Hz and above %.0f Hz, their strongest frequency from %.0f to %.0f Hz, their peak and DC:\n",
              kDecayDb, kLowPassHz, kHighPassHz, kBodyLowHz, kBodyHighHz);
  std::printf("%-8s %9s %9s %9s %9s %-20s %-20s %-20s %8s %9s %9s\n", "channel", "A loop 1", "A loop 2", "loop 1", "loop 2",
              "fall", "fall low", "fall high", "body Hz", "peak dBFS", "DC");
  const double end = timeline.sections.back().end;
  for (int c = 0; c < kChannels; ++c) {
    const Rendering& solo = renders.solos[c];
    double relative[kLoops], plain[kLoops];
    for (int loop = 0; loop < kLoops; ++loop) {
      const double from = timeline.sections.front().start + loop * loopSeconds;
      const Stretch alone = Between(solo, from, from + loopSeconds), whole = Between(mix, from, from + loopSeconds);
      relative[loop] = AWeightedDb(alone, kSampleRate) - AWeightedDb(whole, kSampleRate);
      plain[loop] = RmsDb(alone) - RmsDb(whole);
    }
    const std::vector<NoteStart> starts = NoteStarts(module, timeline, c);
    const double from = timeline.sections.front().start;
    const Stretch all = Between(solo, from, end);
    const std::vector<float> low = LowPassed(all, kSampleRate, kLowPassHz), high = HighPassed(all, kSampleRate, kHighPassHz);
    auto fall = [&](Stretch band, double window) {
      return Median(DecayTimes(band, from, starts, end, window), starts.size());
    };
    std::printf("%-8d %9.1f %9.1f %9.1f %9.1f %-20s %-20s %-20s %8.0f %9.1f %9.5f\n", c, relative[0], relative[1], plain[0],
                plain[1], fall(all, kToneWindowSeconds).c_str(), fall({low.data(), low.size()}, kToneWindowSeconds).c_str(),
                fall({high.data(), high.size()}, kClickWindowSeconds).c_str(),
                StrongestFrequency(all, kSampleRate, kBodyLowHz, kBodyHighHz), PeakDb(all), Mean(all));
  }
}

bool ParseOptions(int argc, char** argv, Options& options) {
  if (argc < 2) return false;
  options.module = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--spectrogram") {
      options.spectrogram = argv[i + 1];
    } else if (option == "--names") {
      std::istringstream list(argv[i + 1]);
      for (std::string name; std::getline(list, name, ',');) options.names.push_back(name);
    } else {
      return false;
    }
  }
  return argc % 2 == 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: analyse_song MODULE [--spectrogram OUT.png] [--names NAME,NAME,...]\n");
    return 2;
  }
  std::ifstream in(options.module, std::ios::binary);
  const std::vector<uint8_t> module{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (module.size() < kHscPatterns) {
    std::fprintf(stderr, "analyse_song: '%s' is no song module\n", options.module.c_str());
    return 1;
  }
  const Rendering probe = RenderSong(module, 0.2);
  SongTimeline timeline = ReadTimeline(module, probe, kLoops);
  const double seconds = timeline.sections.back().end + 0.5;
  SongRenders renders{RenderSong(module, seconds), {}};
  for (int c = 0; c < kChannels; ++c) renders.solos.push_back(RenderSong(module, seconds, c));
  const Rendering& mix = renders.mix;
  std::printf("%s: %zu bytes; a row %.1f ms, a bar %.3f s, a loop of %d positions %.2f s\n", options.module.c_str(),
              module.size(), mix.rowSeconds * 1000, timeline.barSeconds, timeline.positionsPerLoop,
              timeline.sections[timeline.positionsPerLoop].start - timeline.sections.front().start);
  ReportMix(options, mix, timeline);
  ReportChannels(module, renders, timeline);
  ReportFigures(module, timeline, renders, options.names);
  if (!options.spectrogram.empty() && !WriteSpectrogram(options.spectrogram, mix, timeline, options.names)) {
    std::fprintf(stderr, "analyse_song: cannot write '%s'\n", options.spectrogram.c_str());
    return 1;
  }
  return 0;
}
