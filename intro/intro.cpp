#include "intro/intro.h"

#include "music/music.h"
#include "platform/api/video_bios.h"
#include "scene/scene.h"
#include "vga/vga.h"

namespace {

uint16_t RetraceCounter;
bool SongStarted;

constexpr uint8_t kFirstVgaDisplayCode = 0x07;
constexpr uint8_t kUnknownDisplay = 0xFF;
constexpr uint16_t kFinalMusicWaits = 130;

}  // namespace

bool IsVgaPresent() {
  DisplayCombination display = BiosReadDisplayCombination();
  return display.supported && display.activeCode >= kFirstVgaDisplayCode && display.activeCode != kUnknownDisplay;
}

void RunGraphicsPart() {
  LoadSong(TheSong);
  SongStarted = DetectFmChip();
  if (SongStarted) StartSong(TheSong.data, 0, 1);
  SetGraphicsMode();
  RunScene();
  FadeSong();
  RetraceCounter = 1;
  for (;;) {
    WaitRetrace();
    if (RetraceCounter == kFinalMusicWaits) break;
    ++RetraceCounter;
  }
  // A started song must not outlive the program, even if the chip stops
  // answering the test; without a chip, stop is not called at all.
  if (DetectFmChip() || SongStarted) StopSong();
  SetTextMode();
}
