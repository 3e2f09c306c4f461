// The machine state at one moment, as a file: a .png of the picture the
// viewer sees, or a .bin of mode (1 byte), DAC (768), graphics window
// (65536), text buffer (4000) and cursor column and row (1-based, 1 each).
#pragma once
#include <string>

struct Machine;

// False with the reason when the file cannot be written.
bool WriteMachineDump(const Machine& machine, const std::string& file, std::string& reason);
