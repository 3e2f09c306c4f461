// Notes the tick of the intro's fade request: the player is reached through
// the linker's --wrap, so that program code stays as it is.
#include "platform/api/hsc_player.h"
#include "tests/platform/dos/dos_fade_hook.h"

extern "C" void __real__Z9HscPlayerhPKhhh(uint8_t operation, const uint8_t* module, uint8_t polling, uint8_t chaining);

extern "C" void __wrap__Z9HscPlayerhPKhhh(uint8_t operation, const uint8_t* module, uint8_t polling, uint8_t chaining) {
  if (operation == kHscFade) gFadeTick = HookedTicks();
  __real__Z9HscPlayerhPKhhh(operation, module, polling, chaining);
}
