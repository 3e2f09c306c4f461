#include "music/music.h"

#include "music/embedded_song.h"
#include "platform/api/hsc_player.h"
#include "platform/api/interrupts.h"
#include "platform/api/ports.h"
#include "platform/api/runtime.h"
#include "platform/api/text_output.h"

Song TheSong;

namespace {

constexpr uint16_t kSongBufferSize = 6000;
constexpr uint8_t kStatusFlagBits = 0xE0;   // interrupt, timer 1, timer 2 flags
constexpr uint8_t kTimer1Expired = 0xC0;
constexpr CodeLocation kSongBufferRequest = {0x0000, 0x01A4};

void ReadStatusTimes(uint8_t count) {
  for (uint8_t i = 0; i < count; ++i) PortIn(kFmIndexPort);
}

}  // namespace

void WriteFmRegister(uint8_t reg, uint8_t value) {
  // The tick handler writes the chip too; a tick between the index and the
  // data write would send this value to the register it selected.
  DisableInterrupts();
  PortOut(kFmIndexPort, reg);
  ReadStatusTimes(6);
  PortOut(kFmDataPort, value);
  EnableInterrupts();
  ReadStatusTimes(35);
}

bool DetectFmChip() {
  WriteFmRegister(0x04, 0x60);
  WriteFmRegister(0x04, 0x80);
  Delay(10);
  uint8_t before = PortIn(kFmIndexPort);
  WriteFmRegister(0x02, 0xFF);
  WriteFmRegister(0x04, 0x21);
  Delay(10);
  uint8_t after = PortIn(kFmIndexPort);
  WriteFmRegister(0x04, 0x60);
  WriteFmRegister(0x04, 0x80);
  return (before & kStatusFlagBits) == 0x00 && (after & kStatusFlagBits) == kTimer1Expired;
}

void LoadSong(Song& song) {
  song.size = kSongBufferSize;
  song.data = GetMem(song.size, kSongBufferRequest);
  for (uint16_t i = 0; i < kEmbeddedSongSize; ++i) song.data[i] = EmbeddedSong[i];
  song.loaded = true;
}

void StartSong(const uint8_t* data, uint8_t polling, uint8_t exclusive) {
  HscPlayer(kHscStart, data, polling, exclusive == 1 ? 0 : 1);
}

void FadeSong() { HscPlayer(kHscFade, nullptr, 0, 0); }

void StopSong() { HscPlayer(kHscStop, nullptr, 0, 0); }
