// The song built into the intro: an HSC-Tracker module.
#pragma once
#include <stdint.h>

constexpr uint16_t kEmbeddedSongSize = 5043;
extern const uint8_t EmbeddedSong[kEmbeddedSongSize];
