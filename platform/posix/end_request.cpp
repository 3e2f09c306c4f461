/*
 * Holds the pending end signal's number, zero while no request waits.
 */
#include "platform/posix/end_request.h"

volatile sig_atomic_t gRequestedEndSignal = 0;
