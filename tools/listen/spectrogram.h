// A picture of one loop of the song: its spectrogram with the sections
// marked and named, and under it the level of every bar.
#pragma once

#include <string>
#include <vector>

#include "tools/listen/song_render.h"
#include "tools/listen/song_timeline.h"

// The first loop of `timeline`; names label the patterns 0, 1, ...
bool WriteSpectrogram(const std::string& path, const Rendering& mix, const SongTimeline& timeline,
                      const std::vector<std::string>& names);
