/*
 * Lays the order list out in time as sections, one pattern long each, then finds a channel's notes
 * by walking those sections through the pattern data. Row times come from the rendering's measured
 * first row and row length.
 */
#include "tools/listen/song_timeline.h"

#include <cstddef>

#include "platform/api/hsc_player.h"

SongTimeline ReadTimeline(const std::vector<uint8_t>& module, const Rendering& rendering, int loops) {
  std::vector<int> patterns;
  // The first entry from kHscFirstJump up ends the list; the jump itself is not followed.
  for (size_t p = 0; p < kHscOrderPositions && module[kHscOrderList + p] < kHscFirstJump; ++p) patterns.push_back(module[kHscOrderList + p]);
  SongTimeline timeline{{}, int(patterns.size()), rendering.rowSeconds, kRowsPerBar * rendering.rowSeconds};
  const double patternSeconds = kRowsPerPattern * rendering.rowSeconds;
  double start = rendering.firstRowSeconds;
  // `start` runs on across loops, so position p of loop n is section n * positionsPerLoop + p.
  for (int loop = 0; loop < loops; ++loop)
    for (size_t p = 0; p < patterns.size(); ++p, start += patternSeconds)
      timeline.sections.push_back({int(p), patterns[p], start, start + patternSeconds});
  return timeline;
}

double RowTime(const SongTimeline& timeline, int section, int row) {
  return timeline.sections[section].start + row * timeline.rowSeconds;
}

std::vector<NoteStart> NoteStarts(const std::vector<uint8_t>& module, const SongTimeline& timeline, int channel) {
  std::vector<NoteStart> starts;
  for (size_t s = 0; s < timeline.sections.size(); ++s)
    for (int r = 0; r < kRowsPerPattern; ++r) {
      // Events lie row by row, two bytes per channel: with nine channels, row 2 of channel 3 is 42
      // bytes into its pattern.
      const size_t at = kHscPatterns + size_t(timeline.sections[s].pattern) * kHscPatternBytes + (size_t(r) * kHscChannels + channel) * 2;
      const uint8_t note = at < module.size() ? module[at] : 0;
      if (note >= kHscFirstNote && note <= kHscLastNote) starts.push_back({RowTime(timeline, int(s), r), int(s), r, note});
    }
  return starts;
}
