// The figures the song is held to, for each loop: the kick through a small
// speaker and where its energy lies, the snare over the rest at its hits,
// the crash's ring, the accents of the rows and of the hats, the top octave,
// each channel's level in the second loop against the first, and the
// steepest step of each channel.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "tools/listen/song_render.h"
#include "tools/listen/song_timeline.h"

struct SongRenders {
  Rendering mix;
  std::vector<Rendering> solos;  // each channel alone, 0 to 8
};

// names label the patterns 0, 1, ...
void ReportFigures(const std::vector<uint8_t>& module, const SongTimeline& timeline, const SongRenders& renders,
                   const std::vector<std::string>& names);
