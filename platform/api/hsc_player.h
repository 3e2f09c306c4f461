// The module player for HSC-Tracker songs on the FM chip, driven by the
// timer tick. One entry point takes the operation number.
#pragma once
#include <stdint.h>

enum HscOperation : uint8_t {
  kHscStart = 0,  // module address, polling switch, chaining switch
  kHscStop = 2,
  kHscFade = 3,
};

// Called by the intro's music control: start (returns at once, the song
// then plays from the tick), fade (one volume step per tick from the next
// tick on) and stop (tick vector put back, chip silenced).
void HscPlayer(uint8_t operation, const uint8_t* module, uint8_t polling, uint8_t chaining);
