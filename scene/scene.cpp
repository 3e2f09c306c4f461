// The graphics part: the logo fades in and out, the title is written and the
// logo comes back; then, one pass a frame, the logo wobbles across the screen,
// the title pulses and the scroller runs until a key; then a white flash and
// the collapse.
#include "scene/scene.h"

#include "assets.h"
#include "platform/api/video_memory.h"
#include "scene/collapse.h"
#include "scene/scene_state.h"
#include "scene/scroller.h"
#include "scene/title_text.h"
#include "scene/wobble_band.h"
#include "tables.h"
#include "vga/palette_fades.h"
#include "vga/vga.h"

Palette WorkPalette;
Palette FlashPalette;
Palette PulsePalette;
Palette RisePalette;
uint8_t PulseFrame;
bool PulseFalling;

namespace {

constexpr uint16_t kScreenPixels = 64000;
constexpr uint8_t kPulseFirst = 1, kPulseLast = 8;
constexpr uint8_t kPulseHalfFrames = 64;
constexpr uint16_t kBandWrapPhase = 320;
constexpr uint8_t kFlashColour = 1;

// Length-prefixed title text.
const uint8_t kTitleText[] = "\x09" "VuRK PeNT";

void SetAllComponents(Palette& palette, uint8_t value) {
  for (uint16_t k = 0; k < sizeof palette.components; ++k) palette.components[k] = value;
}

void CopyEntries(Palette& to, const uint8_t* from, uint8_t first, uint8_t last) {
  for (uint16_t k = 3 * first; k < 3 * (last + 1); ++k) to.components[k] = from[k - 3 * first];
}

void LoadWorkPalette() {
  CopyEntries(WorkPalette, LogoPicture + LogoPaletteOffset, 0, 255);
  CopyEntries(WorkPalette, TitleColours, 0, TitleColourEntries - 1);
}

void BlackenDac() {
  for (uint16_t i = 0; i <= 255; ++i) SetDacEntry(static_cast<uint8_t>(i), 0, 0, 0);
}

void StepPulse() {
  ++PulseFrame;
  if (PulseFalling)
    StepRangeDown(kPulseFirst, kPulseLast, PulsePalette);
  else
    StepRangeUp(kPulseFirst, kPulseLast, WorkPalette, RisePalette);
}

// At the end of each half the falling table starts again from full and the
// rising one from black, and the pulse turns.
void TurnPulseAtHalf() {
  if (PulseFrame != kPulseHalfFrames) return;
  PulseFrame = 0;
  CopyEntries(PulsePalette, WorkPalette.components + 3 * kPulseFirst, kPulseFirst, kPulseLast);
  for (uint16_t k = 3 * kPulseFirst; k < 3 * (kPulseLast + 1); ++k) RisePalette.components[k] = 0;
  PulseFalling = !PulseFalling;
}

void AdvanceBandPhase() {
  if (BandPhase == kBandWrapPhase) BandPhase = 0;
  ++BandPhase;
}

}  // namespace

void PrepareScene() {
  SetAllComponents(FlashPalette, kFullLevel);
  PulseFalling = true;
  ResetScroller();
  LoadScrollStrip();
  BandPhase = 1;
  LoadWorkPalette();
  PulsePalette = WorkPalette;
  BlackenDac();
  VgaWindowCopyIn(0, LogoPicture + LogoPixelsOffset, kScreenPixels);
  FadeRangeIn(0, 255, WorkPalette);
  FadeRangeOut(0, 255, WorkPalette);
  DrawTitleText(80, 10, kTitleText);
  FadeRangeIn(0, 255, WorkPalette);
  FillRun(PixelOffset(0, 30), 40000, 0);
}

void RunScenePass() {
  DrawWobbleBand(34, 45, 256, 94);
  RotateWobbleTable();
  WaitRetrace();
  StepPulse();
  TurnPulseAtHalf();
  DrawScrollStrip(ScrollX, 170, ScrollWidth, ScrollColumn);
  AdvanceScroller();
  AdvanceBandPhase();
}

void CloseScene() {
  ReadBufferedKey();
  CrossFade(WorkPalette, FlashPalette, 1);
  SetDacEntry(kFlashColour, kFullLevel, kFullLevel, kFullLevel);
  FillRun(0, kScreenPixels, kFlashColour);
  SetDacEntry(0, 0, 0, 0);
  PulsePalette.components[3 * kFlashColour] = kFullLevel;
  PulsePalette.components[3 * kFlashColour + 1] = kFullLevel;
  PulsePalette.components[3 * kFlashColour + 2] = kFullLevel;
  CollapseScreen();
}

void RunScene() {
  PrepareScene();
  do {
    RunScenePass();
  } while (!KeyWaiting());
  CloseScene();
}
