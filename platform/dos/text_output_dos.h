// Writes of the text runtime that do not look for Ctrl-Break, for the
// runtime's own messages.
#pragma once
#include <stdint.h>

void DosTextWriteRaw(uint8_t character);
void DosTextLineEndRaw();
