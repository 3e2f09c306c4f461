// The system beneath the runtime. The runtime's rules (start-up and exit,
// run-time errors, the heap's limit, the text output in runtime/) are written
// once over this seam, and each platform gives it with what it has, in
// <platform>/system.cpp: the emulated PC (emulated/), DOS and the BIOS
// (dos/), a real terminal (terminal/). Columns and rows here are 0-based.
#pragma once
#include <stdint.h>

// Given by each platform.

struct SystemCursor {
  uint8_t column, row;
};

// Readies the screen and keyboard for the text runtime and returns the
// attribute to start with: on a screen the one of the cell under the cursor,
// after a video mode that is no text mode has been replaced by mode 3; on the
// terminal, which cannot read its screen, the one DOS leaves on a fresh screen.
uint8_t SystemStartText();

SystemCursor SystemReadCursor();
// On the terminal this moves only the runtime's model of the cursor.
void SystemMoveCursor(SystemCursor cursor);

// The character in the attribute into the cell under the cursor, the cursor
// staying in it. 0 or the DOS error code of a failed write.
uint16_t SystemPutCharacter(uint8_t character, uint8_t attribute);
// The same as the next character of the output, after which the runtime moves
// the cursor on. A screen's cursor stays until then; the terminal's own moves
// on with the character.
uint16_t SystemWriteCharacter(uint8_t character, uint8_t attribute);
// The whole screen one row up, the new bottom row blank in the attribute;
// the terminal scrolls by itself.
void SystemScrollUp(uint8_t attribute);
// What a line end needs besides the cursor's move to the next row: the
// terminal's "\n". 0 or the DOS error code of a failed write.
uint16_t SystemWriteLineEnd();

// Waits for a key; on the terminal it is read here, and a Ctrl-Break or a
// request to end cuts the wait short.
void SystemWaitForKey();
// Takes the key waited for and returns its character code; an extended key
// (function or cursor key) reads as 0.
uint8_t SystemTakeKey();

// True once for each Ctrl-Break since the last call (on the terminal a
// signal's request to end is taken first).
bool SystemTakeBreak();
void SystemEmptyKeyboard();

// The heap: nullptr when it cannot give size bytes.
uint8_t* SystemAllocate(uint16_t size);

// Writes one line of the runtime's own (a run-time error report) where the
// user sees it, followed by a line end.
void SystemWriteLine(const char* text);

// Ends the process with the exit code after the platform has put back what
// the program changed (vectors, terminal mode) and the front end has finished
// (final dumps, trace).
[[noreturn]] void SystemEnd(uint8_t code);

// Given by the runtime to the platforms.

// The start-up every program gets after its platform's own: the text output
// starts, ProgramMain runs, and its return ends the program with exit code 0.
// Called by each platform's process entry.
[[noreturn]] void StartProgram();

// Runs the program's exit procedure, if one is set and it has not run yet.
// Called on every way out, before the reason is reported.
void RunExitProcedure();

// True once the program has begun to end: from the first RunExitProcedure on.
bool ProgramEnding();

// Text and a line end at the cursor in the current attribute, without looking
// for Ctrl-Break: the runtime's own words.
void WriteRuntimeLine(const char* text);
