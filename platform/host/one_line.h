// Text from the command line or a file name, fit for a one-line message:
// control characters and backslashes escaped (\n, \t, \\, \xHH).
#pragma once
#include <string>

std::string OneLine(const std::string& text);

// The name the program was started by, argv[0]'s base name: --help and
// every message name the program so.
void SetProgramName(const char* argv0);
const std::string& ProgramName();

// One line on standard error: the program's name, ": " and the text. It
// takes the place of a progress line on show.
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A line on a terminal's standard error that the next progress line or
// message overwrites.
void ShowProgress(const char* format, ...) __attribute__((format(printf, 1, 2)));
