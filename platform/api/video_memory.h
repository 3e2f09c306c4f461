// The two video memory windows: the 64 KiB graphics window at segment A000h
// and the 4000-byte colour text buffer at B800h. Offsets are 16-bit and wrap
// modulo 65536 in the graphics window, as a segment offset does.
#pragma once
#include <stdint.h>

// Graphics window (A000h): used by the VGA fills and by the scene's copies.
void VgaWindowWrite(uint16_t offset, uint8_t value);
// Copies count bytes from source into the window from offset on, wrapping at 65536.
void VgaWindowCopyIn(uint16_t offset, const uint8_t* source, uint16_t count);
// Writes value into count bytes from offset on, wrapping at 65536.
void VgaWindowFill(uint16_t offset, uint16_t count, uint8_t value);

// Colour text buffer (B800h), 80 x 25 cells of character then attribute byte.
// Used by the intro to save and restore the user's screen. On DOS, in the
// monochrome adapter's mode 7, the monochrome buffer (B000h) in its place.
constexpr uint16_t kTextBufferBytes = 4000;
void TextBufferCopyIn(uint16_t offset, const uint8_t* source, uint16_t count);
void TextBufferCopyOut(uint16_t offset, uint8_t* destination, uint16_t count);
