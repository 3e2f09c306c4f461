#include "music/music.h"

#include "music/embedded_song.h"
#include "platform/api/fm_registers.h"
#include "platform/api/hsc_player.h"
#include "platform/api/interrupts.h"
#include "platform/api/ports.h"
#include "platform/api/runtime.h"
#include "platform/api/text_output.h"

Song TheSong;

namespace {

constexpr uint8_t kStatusFlagBits = kFmStatusIrq | kFmStatusTimer1 | kFmStatusTimer2;
constexpr uint8_t kTimer1Expired = kFmStatusIrq | kFmStatusTimer1;
constexpr uint8_t kTimersStopped = kFmMaskTimer1 | kFmMaskTimer2;
constexpr uint8_t kTimer1Started = kFmMaskTimer2 | kFmStartTimer1;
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
  WriteFmRegister(kFmTimerControl, kTimersStopped);
  WriteFmRegister(kFmTimerControl, kFmResetFlags);
  Delay(10);
  uint8_t before = PortIn(kFmIndexPort);
  WriteFmRegister(kFmTimer1Count, 0xFF);
  WriteFmRegister(kFmTimerControl, kTimer1Started);
  Delay(10);
  uint8_t after = PortIn(kFmIndexPort);
  WriteFmRegister(kFmTimerControl, kTimersStopped);
  WriteFmRegister(kFmTimerControl, kFmResetFlags);
  return (before & kStatusFlagBits) == 0x00 && (after & kStatusFlagBits) == kTimer1Expired;
}

void LoadSong(Song& song) {
  song.size = kHscBufferBytes;
  song.data = GetMem(song.size, kSongBufferRequest);
  for (uint16_t i = 0; i < kEmbeddedSongSize; ++i) song.data[i] = EmbeddedSong[i];
  song.loaded = true;
}

void StartSong(const uint8_t* data, uint8_t polling, uint8_t exclusive) {
  HscPlayer(kHscStart, data, polling, exclusive == 1 ? 0 : 1);
}

void FadeSong() { HscPlayer(kHscFade, nullptr, 0, 0); }

void StopSong() { HscPlayer(kHscStop, nullptr, 0, 0); }
