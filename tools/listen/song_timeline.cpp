#include "tools/listen/song_timeline.h"

#include <cstddef>

namespace {

constexpr size_t kOrderList = 0x600;
constexpr size_t kOrderEntries = 51;
constexpr size_t kPatterns = 0x633;
constexpr size_t kPatternBytes = 1152;
constexpr size_t kChannels = 9;
constexpr uint8_t kFirstJump = 0x80;
constexpr uint8_t kFirstNote = 0x02, kLastNote = 0x61;

}  // namespace

SongTimeline ReadTimeline(const std::vector<uint8_t>& module, const Rendering& rendering, int loops) {
  std::vector<int> patterns;
  for (size_t p = 0; p < kOrderEntries && module[kOrderList + p] < kFirstJump; ++p) patterns.push_back(module[kOrderList + p]);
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
      const size_t at = kPatterns + size_t(section.pattern) * kPatternBytes + (size_t(r) * kChannels + channel) * 2;
      const uint8_t note = at < module.size() ? module[at] : 0;
      if (note >= kFirstNote && note <= kLastNote) starts.push_back(section.start + r * row);
    }
  }
  return starts;
}
