// Until the composed song is in, the module is all zeros: no instruments,
// every position pattern 0 with no notes, so the player plays silence.
#include "music/embedded_song.h"

const uint8_t EmbeddedSong[kEmbeddedSongSize] = {};
