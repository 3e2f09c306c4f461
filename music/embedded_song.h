// The song built into the intro: an HSC-Tracker module, made by tools/song
// from its score and committed as music/song.hsc.
#pragma once
#include <stdint.h>

constexpr uint16_t kEmbeddedSongSize = 5043;
extern const uint8_t EmbeddedSong[kEmbeddedSongSize];
