// The module player's control: start installs the tick handler keeping the
// previous vector, stop puts it back, fade raises the fade level per tick.
// The handler does not read the module yet.
#include "platform/hsc_player.h"

#include "platform/interrupts.h"

namespace {

InterruptHandler gPreviousTick = nullptr;
bool gPlaying = false;
bool gFading = false;
uint8_t gFadeLevel = 0;
uint8_t gChaining = 0;

constexpr uint8_t kSilentFadeLevel = 63;

void TickHandler() {
  if (gFading && gFadeLevel < kSilentFadeLevel) ++gFadeLevel;
  if (gChaining == 1) gPreviousTick();
}

}  // namespace

void HscPlayer(uint8_t operation, const uint8_t*, uint8_t, uint8_t chaining) {
  switch (operation) {
    case kHscStart:
      gChaining = chaining;
      gPreviousTick = GetInterruptVector(kTimerTickVector);
      SetInterruptVector(kTimerTickVector, &TickHandler);
      gPlaying = true;
      break;
    case kHscStop:
      if (!gPlaying) break;
      SetInterruptVector(kTimerTickVector, gPreviousTick);
      gPlaying = false;
      break;
    case kHscFade:
      gFading = gPlaying;
      break;
    default: break;
  }
}
