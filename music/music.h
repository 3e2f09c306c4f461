// Music control of the intro: the FM-chip test, the song record and the
// calls that start, fade and stop the song through the module player.
#pragma once
#include <stdint.h>

struct Song {
  uint8_t* data;   // the song buffer, held until the program ends
  uint16_t size;   // 6000
  bool loaded;
};

extern Song TheSong;

// One register write to the FM chip: index to 388h, data to 389h, with the
// chip's settling reads between and after.
void WriteFmRegister(uint8_t reg, uint8_t value);
// The timer test: true when the chip's timer 1 ran out as a real chip's does.
bool DetectFmChip();
void LoadSong(Song& song);
void StartSong(const uint8_t* data, uint8_t polling, uint8_t exclusive);
void FadeSong();
void StopSong();
