// The runtime's text-output layer on the 80 x 25 colour text screen. Columns
// and rows are 1-based over the whole screen. Output operations return 0 on
// success or the DOS error code of a failed write; the emulated screen never
// fails. After every output a pending Ctrl-Break ends the program: the
// keyboard buffer is emptied, "^C" and a line end are written, exit code 255.
#pragma once
#include <stdint.h>

// Start-up: if the video mode is not 0 to 3 or 7, set mode 3; take the
// attribute under the cursor, blink bit cleared, as the current attribute;
// start watching for Ctrl-Break. Called by the runtime's start-up, before the
// program's entry.
void TextStart();

uint8_t TextCursorColumn();
uint8_t TextCursorRow();
// A position outside the screen is ignored.
void TextSetCursor(uint8_t column, uint8_t row);

// The current text attribute (bits 0-3 foreground, 4-6 background, 7 blink).
uint8_t TextAttribute();
// Replaces bits 0-3 with colour (0 to 15) and clears the blink bit.
void TextSetForeground(uint8_t colour);
// Replaces bits 4-6 with colour (0 to 7).
void TextSetBackground(uint8_t colour);

// Writes the character with the current attribute at the cursor and moves the
// cursor right; past the last column to column 1 of the next row; past the
// bottom right corner the screen scrolls up by one row first.
uint16_t TextWriteChar(uint8_t character);
// Puts the character with the current attribute into the cursor's cell; the
// cursor stays where it is.
uint16_t TextPutChar(uint8_t character);
// Cursor to column 1 of the next row; on the bottom row the screen scrolls up
// and the new bottom row is blank in the current attribute.
uint16_t TextWriteLineEnd();

// Waits for one key press and returns its character code without echo; an
// extended key (function or cursor key) reads as 0.
uint8_t TextReadKey();

// Waits the given number of milliseconds.
void Delay(uint16_t milliseconds);
