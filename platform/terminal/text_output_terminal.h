// Writes of the terminal's text runtime that do not look for Ctrl-Break, for
// the runtime's own messages.
#pragma once
#include <stdint.h>

uint16_t TerminalTextWriteRaw(uint8_t character);
uint16_t TerminalTextLineEndRaw();
