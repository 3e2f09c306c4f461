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
  double rowSeconds, barSeconds;
};

struct NoteStart {
  double time;   // seconds from power-on
  int section;   // index into SongTimeline::sections
  int row;       // 0 to 63 in its pattern
  uint8_t note;  // the module's note byte
};

// The positions from 0 up to the order list's end, repeated `loops` times.
SongTimeline ReadTimeline(const std::vector<uint8_t>& module, const Rendering& rendering, int loops);
// When row `row` of section `section` begins.
double RowTime(const SongTimeline& timeline, int section, int row);
// Every note that `channel` starts, in time order.
std::vector<NoteStart> NoteStarts(const std::vector<uint8_t>& module, const SongTimeline& timeline, int channel);
