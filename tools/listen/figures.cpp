/*
 * Prints the figures on drums, accents, treble, second loop and sample steps that close the song
 * report. Each report takes note times or section bounds from the timeline, cuts the matching
 * stretches out of the rendered mix or a channel's solo, and prints their levels or the difference
 * between two of them in dB. They share one read-only Context and keep no state between them, so
 * their order decides only the order of the printout. The channel numbers below tie the drum
 * reports to the score's layout.
 */
#include "tools/listen/figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/api/hsc_player.h"
#include "tools/listen/measure.h"

namespace {

// The channels as the score lays them out.
constexpr int kSnareChannel = 3, kKickChannel = 7, kHatChannel = 8;
// On the hat's channel a note below this block is the crash.
constexpr int kLowestHatBlock = 4;

constexpr double kSmallSpeakerHz = 150.0;  // a period desktop speaker or a laptop
constexpr double kKickHitSeconds = 0.1, kKickBodySeconds = 0.2;
constexpr double kKickBandLowHz = 60.0, kKickBandHighHz = 200.0;
constexpr double kSnareHitSeconds = 0.08;
constexpr double kAccentSeconds = 0.04;  // the start of a row, where an accent is heard
constexpr double kTopOctaveLowHz = 8000.0, kTopOctaveHighHz = 16000.0;
// Level is read over 25 ms, stepped by 2 ms, and the peak is looked for in the first 30 ms, about
// 15 steps.
constexpr double kRingWindowSeconds = 0.025, kRingHopSeconds = 0.002, kRingPeakWithinSeconds = 0.03;
constexpr double kRingFallDb = 20.0;
constexpr double kSilentDbfs = -80.0;  // below this a channel plays nothing but the tail of a note before

// Holds references only, so it must not outlive the arguments of ReportFigures.
struct Context {
  const std::vector<uint8_t>& module;
  const SongTimeline& timeline;
  const SongRenders& renders;
  const std::vector<std::string>& names;

  // Whole loops only, by integer division. Loops and sections count from 0 here, and the printouts
  // add 1 to the loop.
  int Loops() const { return int(timeline.sections.size()) / timeline.positionsPerLoop; }
  int LoopOf(int section) const { return section / timeline.positionsPerLoop; }
  std::string Name(int section) const { return PatternName(timeline.sections[section].pattern); }
  // The patterns of one loop in their order of first appearance.
  std::vector<int> Patterns() const {
    // Only the first loop's sections are searched, so the list stands for every loop as long as
    // they all play the same patterns. A pattern used twice in the loop is listed once.
    std::vector<int> patterns;
    for (int p = 0; p < timeline.positionsPerLoop; ++p)
      if (std::find(patterns.begin(), patterns.end(), timeline.sections[p].pattern) == patterns.end())
        patterns.push_back(timeline.sections[p].pattern);
    return patterns;
  }
  std::string PatternName(int pattern) const {
    // The cast lets the number be compared with the unsigned size; patterns past the end of the
    // list fall back to their number.
    return size_t(pattern) < names.size() ? names[pattern] : "pattern " + std::to_string(pattern);
  }
};

Rendering HighPassedRendering(const Rendering& r, double highPassHz) {
  // Copies the whole rendering and replaces just the samples, so its other fields stay as they
  // were and Between can cut it by the same times as the original.
  Rendering out = r;
  out.samples = HighPassed({r.samples.data(), r.samples.size()}, kSampleRate, highPassHz);
  return out;
}

// Collects the figures of single hits, to be shown as lowest, median and highest, since a mean
// would hide one weak hit.
struct Range {
  std::vector<double> values;
  void Add(double v) { values.push_back(v); }
  // The format must take exactly one double. Sorting works on a copy, which leaves the values in
  // the order they were added.
  std::string Text(const char* format) const {
    if (values.empty()) return "-";
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    char lowest[32], median[32], highest[32], text[128];
    std::snprintf(lowest, sizeof lowest, format, sorted.front());
    // With an even count this is the upper of the two middle values: of four hits, the third
    // lowest.
    std::snprintf(median, sizeof median, format, sorted[sorted.size() / 2]);
    std::snprintf(highest, sizeof highest, format, sorted.back());
    std::snprintf(text, sizeof text, "%s / %s / %s (%zu)", lowest, median, highest, sorted.size());
    return text;
  }
};

// Through a small speaker's high-pass, the kick at each hit against the
// rest of the mix; and the share of each hit's energy in the kick's band.
void ReportKick(const Context& c) {
  const Rendering& kick = c.renders.solos[kKickChannel];
  const Rendering kickHigh = HighPassedRendering(kick, kSmallSpeakerHz);
  // The kick is taken out of the mix before filtering, and both sides pass the same high-pass, so
  // their difference compares what a small speaker would play of each.
  const Rendering restHigh = HighPassedRendering(Without(c.renders.mix, kick), kSmallSpeakerHz);
  const std::vector<NoteStart> hits = NoteStarts(c.module, c.timeline, kKickChannel);
  std::vector<Range> overRest(c.Loops()), bandShare(c.Loops());
  for (size_t h = 0; h < hits.size(); ++h) {
    // The last hit has no follower, so its end is set to the full 0.2 s and the std::min below
    // leaves it there.
    const double t = hits[h].time, next = h + 1 < hits.size() ? hits[h + 1].time : t + kKickBodySeconds;
    const int loop = c.LoopOf(hits[h].section);
    // A difference of levels in dB is a ratio: +6 dB means the kick has about twice the amplitude
    // of everything else.
    overRest[loop].Add(RmsDb(Between(kickHigh, t, t + kKickHitSeconds)) - RmsDb(Between(restHigh, t, t + kKickHitSeconds)));
    // The share comes in dB and is turned into a percentage of energy: -3 dB gives 100 *
    // 10^(-0.3), about 50 %. The stretch stops at the next hit, so with hits 0.12 s apart only
    // 0.12 s is measured and the following kick stays out.
    bandShare[loop].Add(100 * std::pow(10.0, BandShareDb(Between(kick, t, std::min(next, t + kKickBodySeconds)), kSampleRate,
                                                        kKickBandLowHz, kKickBandHighHz) / 10));
  }
  std::printf("\nkick, lowest / median / highest of its hits (count):\n");
  for (int loop = 0; loop < c.Loops(); ++loop)
    std::printf("  loop %d: through a %.0f Hz high-pass %s dB against the rest in its first %.0f ms; %.0f-%.0f Hz %s %% of a hit\n",
                loop + 1, kSmallSpeakerHz, overRest[loop].Text("%+.1f").c_str(), kKickHitSeconds * 1000, kKickBandLowHz,
                kKickBandHighHz, bandShare[loop].Text("%.0f").c_str());
}

// The snare alone against the other eight channels in each hit's start.
void ReportSnare(const Context& c) {
  const Rendering& snare = c.renders.solos[kSnareChannel];
  // Built once ahead of the loops, as it covers the whole song and serves every hit.
  const Rendering rest = Without(c.renders.mix, snare);
  std::printf("\nsnare over the rest in the first %.0f ms of its hits, lowest / median / highest (count):\n",
              kSnareHitSeconds * 1000);
  for (int loop = 0; loop < c.Loops(); ++loop)
    for (int pattern : c.Patterns()) {
      // One range for each pair of loop and pattern, so a pattern where the snare gets buried
      // shows up by itself.
      Range over;
      for (const NoteStart& hit : NoteStarts(c.module, c.timeline, kSnareChannel))
        if (c.LoopOf(hit.section) == loop && c.timeline.sections[hit.section].pattern == pattern)
          over.Add(RmsDb(Between(snare, hit.time, hit.time + kSnareHitSeconds)) -
                   RmsDb(Between(rest, hit.time, hit.time + kSnareHitSeconds)));
      // Patterns without a snare hit print no line.
      if (!over.values.empty())
        std::printf("  loop %d %-8s %s dB\n", loop + 1, c.PatternName(pattern).c_str(), over.Text("%+.1f").c_str());
    }
}

// How long each crash rings before it is 20 dB down, or how long it had
// before its channel's next note.
void ReportCrash(const Context& c) {
  const Rendering& channel = c.renders.solos[kHatChannel];
  // Keeps the hats in the list as well, because a note of either kind on this channel ends the
  // crash before it.
  const std::vector<NoteStart> notes = NoteStarts(c.module, c.timeline, kHatChannel);
  const size_t window = size_t(kRingWindowSeconds * kSampleRate), hop = size_t(kRingHopSeconds * kSampleRate);
  std::printf("\ncrashes, the time to fall %.0f dB:\n", kRingFallDb);
  for (size_t n = 0; n < notes.size(); ++n) {
    // Twelve notes make a block, and the division rounds down: 47 notes above the first is block
    // 3, a crash, while 48 above is block 4, a hat.
    if ((notes[n].note - kHscFirstNote) / 12 >= kLowestHatBlock) continue;
    // The last note rings to the end of the timeline, which then takes the place of a next note in
    // the printout.
    const double next = n + 1 < notes.size() ? notes[n + 1].time : c.timeline.sections.back().end;
    const std::vector<double> envelope = EnvelopeDb(Between(channel, notes[n].time, next), window, hop);
    // Without an envelope there is no peak to dereference below.
    if (envelope.empty()) continue;
    // Limits the peak to the strike itself, and to the envelope's length when the next note
    // follows sooner than that.
    const size_t within = std::min(envelope.size(), size_t(kRingPeakWithinSeconds / kRingHopSeconds));
    const size_t peak = std::max_element(envelope.begin(), envelope.begin() + within) - envelope.begin();
    // The search starts at the peak, so the quiet rise before it cannot pass for the fall. The
    // time printed still counts from the note's start: step 300 is 300 * 0.002 = 0.60 s.
    const auto fallen = std::find_if(envelope.begin() + peak, envelope.end(),
                                     [&](double db) { return db < envelope[peak] - kRingFallDb; });
    std::printf("  loop %d %-8s row %2d: ", c.LoopOf(notes[n].section) + 1, c.Name(notes[n].section).c_str(), notes[n].row);
    if (fallen == envelope.end())
      std::printf("still within %.0f dB when its channel's next note comes, after %.2f s\n", kRingFallDb, next - notes[n].time);
    else
      std::printf("%.2f s\n", double(fallen - envelope.begin()) * kRingHopSeconds);
  }
}

// The mean level of the first 40 ms of the given rows of a bar, over the
// bars of one pattern in one loop; only rows where `notes` start one when
// given.
double RowStartsDb(const Context& c, const Rendering& r, int loop, int pattern, const std::vector<int>& barRows,
                   const std::vector<NoteStart>* notes) {
  // Gathers one level per matching row, over all sections of that loop with that pattern, and
  // averages them with PowerMeanDb. The list stays empty when no row matches.
  std::vector<double> levels;
  for (size_t s = 0; s < c.timeline.sections.size(); ++s) {
    if (c.LoopOf(int(s)) != loop || c.timeline.sections[s].pattern != pattern) continue;
    for (int row = 0; row < kRowsPerPattern; ++row) {
      // The row is reduced to its place in the bar, so one list of bar rows serves each bar of the
      // pattern.
      if (std::find(barRows.begin(), barRows.end(), row % kRowsPerBar) == barRows.end()) continue;
      // With a null list every chosen row counts, whether or not something starts there, which is
      // how the mix is measured. Section and row must both match, since the same row number recurs
      // in each section.
      if (notes && std::none_of(notes->begin(), notes->end(), [&](const NoteStart& n) { return n.section == int(s) && n.row == row; }))
        continue;
      const double t = RowTime(c.timeline, int(s), row);
      levels.push_back(RmsDb(Between(r, t, t + kAccentSeconds)));
    }
  }
  return PowerMeanDb(levels);
}

// Beat 1 and the backbeat against the other eighths in the mix; the hats'
// off-beat eighths against their sixteenths.
void ReportAccents(const Context& c) {
  // Row 0 is beat 1, and rows 4 and 12 are the backbeat at four rows to a beat. The two lists
  // share no row and together cover the eight even rows of a bar.
  const std::vector<int> accented = {0, 4, 12}, otherEighths = {2, 6, 8, 10, 14};
  const std::vector<int> offBeats = {2, 6, 10, 14}, sixteenths = {1, 3, 5, 7, 9, 11, 13, 15};
  std::vector<NoteStart> hats = NoteStarts(c.module, c.timeline, kHatChannel);
  // Crashes share the channel with the hats and would pass for very loud ones, so rows where a
  // crash starts are left out of both hat levels.
  hats.erase(std::remove_if(hats.begin(), hats.end(),
                            [](const NoteStart& n) { return (n.note - kHscFirstNote) / 12 < kLowestHatBlock; }),
             hats.end());
  std::printf("\naccents in the first %.0f ms of a row: beat 1 and the backbeat over the other eighths (mix), the hats'\n"
              "off-beat eighths over their sixteenths (hats alone):\n", kAccentSeconds * 1000);
  for (int loop = 0; loop < c.Loops(); ++loop)
    for (int pattern : c.Patterns()) {
      // Both means come from the same sections of the mix, so the pattern's overall loudness
      // cancels and only the accent remains.
      const double rows = RowStartsDb(c, c.renders.mix, loop, pattern, accented, nullptr) -
                          RowStartsDb(c, c.renders.mix, loop, pattern, otherEighths, nullptr);
      const Rendering& hat = c.renders.solos[kHatChannel];
      const double loud = RowStartsDb(c, hat, loop, pattern, offBeats, &hats);
      const double soft = RowStartsDb(c, hat, loop, pattern, sixteenths, &hats);
      std::printf("  loop %d %-8s rows %+5.1f dB   hats ", loop + 1, c.PatternName(pattern).c_str(), rows);
      // A level this low means that no hat of that kind was there to measure, and a difference
      // from it would be meaningless.
      if (loud > -150 && soft > -150) std::printf("%+5.1f dB\n", loud - soft);
      else std::printf("(no off-beats and sixteenths both)\n");
    }
}

// Goes through the sections in playing order, one line each, so a position appears once per loop.
// The result is a share of the section's own energy: -20 dB is one hundredth of it.
void ReportTopOctave(const Context& c) {
  std::printf("\nthe %.0f-%.0f kHz octave against the whole mix:\n", kTopOctaveLowHz / 1000, kTopOctaveHighHz / 1000);
  for (size_t s = 0; s < c.timeline.sections.size(); ++s) {
    const Section& section = c.timeline.sections[s];
    std::printf("  loop %d position %d %-8s %6.1f dB\n", c.LoopOf(int(s)) + 1, section.position, c.Name(int(s)).c_str(),
                BandShareDb(Between(c.renders.mix, section.start, section.end), kSampleRate, kTopOctaveLowHz,
                            kTopOctaveHighHz));
  }
}

// Each channel's level in each position of the second loop against the
// first: channels 4 and 6 play another instrument there.
void ReportLoopTwo(const Context& c) {
  const int positions = c.timeline.positionsPerLoop;
  // The loop below reads section p + positions, which lies past the end of the sections when there
  // is only one loop.
  if (c.Loops() < 2) return;
  std::printf("\nloop 2 against loop 1, each channel alone, dB by position:\n%-8s", "channel");
  for (int p = 0; p < positions; ++p) std::printf(" %8s", c.Name(p).c_str());
  std::printf("\n");
  for (size_t ch = 0; ch < c.renders.solos.size(); ++ch) {
    std::printf("%-8zu", ch);
    for (int p = 0; p < positions; ++p) {
      // The same position one loop later: with 8 positions, section 2 is compared with section 10.
      const Section &first = c.timeline.sections[p], &second = c.timeline.sections[p + positions];
      const double one = RmsDb(Between(c.renders.solos[ch], first.start, first.end));
      const double two = RmsDb(Between(c.renders.solos[ch], second.start, second.end));
      // Near silence in the first loop gives no base to compare with, as the difference would
      // measure little but leftover tails. Both branches print the same width to keep the columns
      // aligned.
      if (one < kSilentDbfs) std::printf(" %8s", "silent");
      else std::printf(" %+8.1f", two - one);
    }
    std::printf("\n");
  }
}

// Measures each channel over all loops at once. Being a ratio of steps within one channel, the
// figure does not depend on how loud that channel is, so a rare hard jump stands out in a quiet
// part too.
void ReportSteepestSteps(const Context& c) {
  const double from = c.timeline.sections.front().start, to = c.timeline.sections.back().end;
  std::printf("\nthe steepest sample step over the 99th percentile of the steps, each channel alone:\n");
  for (size_t ch = 0; ch < c.renders.solos.size(); ++ch)
    std::printf("  channel %zu %5.1f\n", ch, SteepestStepRatio(Between(c.renders.solos[ch], from, to)));
}

}  // namespace

void ReportFigures(const std::vector<uint8_t>& module, const SongTimeline& timeline, const SongRenders& renders,
                   const std::vector<std::string>& names) {
  // The braces fill the members in the order they are declared, so a new member of Context has to
  // be matched here.
  const Context context{module, timeline, renders, names};
  ReportKick(context);
  ReportSnare(context);
  ReportCrash(context);
  ReportAccents(context);
  ReportTopOctave(context);
  ReportLoopTwo(context);
  ReportSteepestSteps(context);
}
