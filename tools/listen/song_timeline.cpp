#include "tools/listen/song_timeline.h"

#include <cstddef>

#include "platform/api/hsc_player.h"

SongTimeline ReadTimeline(const std::vector<uint8_t>& module, const Rendering& rendering, int loops) {
  std::vector<int> patterns;
  for (size_t p = 0; p < kHscOrderPositions && module[kHscOrderList + p] < kHscFirstJump; ++p) patterns.push_back(module[kHscOrderList + p]);
  SongTimeline timeline{{}, int(patterns.size()), kRowsPerBar * rendering.rowSeconds};
  const double patternSeconds = kRowsPerPattern * rendering.rowSeconds;
  double start = rendering.firstRowSeconds;
  for (int loop = 0; loop < loops; ++loop)
    for (size_t p = 0; p < patterns.size(); ++p, start += patternSeconds)
      timeline.sections.push_back({int(p), patterns[p], start, start + patternSeconds});
  return timeline;
}

std::vector<double> NoteStarts(const std::vector<uint8_t>& module, const SongTimeline& timeline, int channel) {
  std::vector<double> starts;
  for (const Section& section : timeline.sections) {
    const double row = (section.end - section.start) / kRowsPerPattern;
    for (int r = 0; r < kRowsPerPattern; ++r) {
      const size_t at = kHscPatterns + size_t(section.pattern) * kHscPatternBytes + (size_t(r) * kHscChannels + channel) * 2;
      const uint8_t note = at < module.size() ? module[at] : 0;
      if (note >= kHscFirstNote && note <= kHscLastNote) starts.push_back(section.start + r * row);
    }
  }
  return starts;
}
