// Plays a song module through the emulated PC and its module player, as the
// intro does, and keeps what the FM card sounds.
#pragma once
#include <stdint.h>

#include <vector>

#include "tools/listen/measure.h"

// The song's timing on the player: a row every 2 timer ticks, the first row
// on the first tick after the start.
constexpr int kRowsPerPattern = 64;
constexpr int kRowsPerBar = 16;
constexpr int kSampleRate = 49716;  // the FM chip's own rate, the one place the tools name it

struct Rendering {
  std::vector<float> samples;  // the left output, full scale = 1
  double firstRowSeconds;      // when row 0 of position 0 plays
  double rowSeconds;           // the length of one row
};

// `seconds` of the module from its start; with solo 0 to 8 only that
// channel's events are kept, so the other eight never sound.
Rendering RenderSong(const std::vector<uint8_t>& module, double seconds, int solo = -1);

// The samples from `from` to `to` seconds, cut to what was rendered.
Stretch Between(const Rendering& r, double from, double to);
// The mix less one channel alone: what the other eight sound. The chip adds
// its channels before it rounds the sum, so this is exact to the last step
// of the output while nothing clips.
Rendering Without(const Rendering& mix, const Rendering& solo);
