// The real terminal under the text runtime: standard output with colours as
// ANSI sequences, the keyboard in raw mode, Ctrl-Break from Ctrl-C.
//
// A line end is written as "\n" alone. Into a pipe or a file that is the
// host's own line end; on a terminal the driver's output processing (left as
// the user had it, normally ONLCR) turns it into carriage return and line
// feed, also while the keyboard is in raw mode, because raw mode here changes
// only the input side.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Colours only when standard output is a terminal and NO_COLOR is not set
// (or set empty, as the NO_COLOR convention has it).
void TerminalStart();

// 0 or the DOS error code of the failed write: 101 when the device took fewer
// bytes than given or had no room (a full disk, quota or file-size limit
// behind a redirection, as the runtime reports a short write), otherwise the
// code of the host error from the file services' table (6 for a closed
// standard output, 160 for an I/O fault, 162 for any error DOS has no name
// for, such as a reader that went away). Background 0 is sent as the
// terminal's default background.
uint16_t TerminalWriteCharacter(uint8_t character, uint8_t attribute);
uint16_t TerminalWriteBytes(const char* bytes, size_t count);
uint16_t TerminalWriteLineEnd();

// True once a write to standard output has failed.
bool TerminalOutputFailed();
// One line on standard error, for what can no longer go to standard output.
void TerminalWriteErrorLine(const char* text);

// One key without echo, as terminal/system.cpp describes it. A character of
// several bytes (UTF-8) is taken whole and reads as 0.
uint8_t TerminalReadKey();

// True once if Ctrl-Break (Ctrl-C, SIGINT) came since the last call.
bool TerminalTakeBreak();
// The keyboard's type-ahead dropped, as after a Ctrl-Break.
void TerminalDropTypeAhead();

// Colours reset and the keyboard's mode restored; safe inside a signal handler.
void TerminalFinish();
