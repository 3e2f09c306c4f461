// The millisecond delay on the terminal: the process sleeps, and a signal's
// request to end is taken whenever the sleep is interrupted.
#include <time.h>

#include "platform/api/text_output.h"
#include "platform/posix/end_request.h"

void Delay(uint16_t milliseconds) {
  timespec wait = {milliseconds / 1000, (milliseconds % 1000) * 1'000'000L};
  while (nanosleep(&wait, &wait) != 0) TakeEndRequest();
}
