// The tick of the fade request, for the FM log of the DOS test build.
#pragma once
#include <stdint.h>

extern uint16_t gFadeTick;
// The calls of the program's tick handler so far.
uint16_t HookedTicks();
