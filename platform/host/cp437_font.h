// The 8 x 16 text-mode character set of code page 437, row bytes with the
// leftmost pixel in bit 7. Converted at build time from a Debian console font.
#pragma once
#include <stdint.h>

extern const uint8_t kCp437Font[256][16];
