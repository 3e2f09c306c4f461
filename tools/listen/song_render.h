// Plays a song module through the emulated PC and its module player, as the
// intro does, and keeps what the FM card sounds.
#pragma once
#include <stdint.h>

#include <vector>

// The song's timing on the player: a row every 2 timer ticks, the first row
// on the first tick after the start.
constexpr int kRowsPerPattern = 64;
constexpr int kRowsPerBar = 16;
constexpr int kSampleRate = 49716;  // the card's own rate

struct Rendering {
  std::vector<float> samples;  // the left output, full scale = 1
  double firstRowSeconds;      // when row 0 of position 0 plays
  double rowSeconds;           // the length of one row
};

// `seconds` of the module from its start; with solo 0 to 8 only that
// channel's events are kept, so the other eight never sound.
Rendering RenderSong(const std::vector<uint8_t>& module, double seconds, int solo = -1);
