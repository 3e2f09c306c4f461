// Text from the command line or a file name, fit for a one-line message:
// control characters and backslashes escaped (\n, \t, \\, \xHH).
#pragma once
#include <string>

std::string OneLine(const std::string& text);
