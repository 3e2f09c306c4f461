// Where the song's positions, bars and notes fall in time, read from the
// module's order list and patterns.
#pragma once
#include <stdint.h>

#include <vector>

#include "tools/listen/song_render.h"

struct Section {
  int position;  // in the order list
  int pattern;
  double start, end;  // seconds from power-on
};

struct SongTimeline {
  std::vector<Section> sections;  // every position played, loop after loop
  int positionsPerLoop;
  double barSeconds;
};

// The positions from 0 up to the order list's end, repeated `loops` times.
SongTimeline ReadTimeline(const std::vector<uint8_t>& module, const Rendering& rendering, int loops);
// The times at which `channel` starts a note.
std::vector<double> NoteStarts(const std::vector<uint8_t>& module, const SongTimeline& timeline, int channel);
