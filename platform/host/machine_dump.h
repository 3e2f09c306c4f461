// The machine state at one moment, as a file: a .png of the picture the
// viewer sees, or a .bin of mode (1 byte), DAC (768), graphics window
// (65536), text buffer (4000) and cursor column and row (1-based, 1 each).
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

struct Machine;

// False with the reason when the file cannot be written.
bool WriteMachineDump(const Machine& machine, const std::string& file, std::string& reason);

// A .bin dump read back, for the tests and tools.
struct MachineDump {
  uint8_t mode = 0;
  std::vector<uint8_t> dac, window, text;
  uint8_t cursorColumn = 0, cursorRow = 0;  // 1-based
};

// The bytes of a .bin dump; false for anything of another size.
bool ParseMachineDump(const std::string& bytes, MachineDump& dump);
// False when the file cannot be read or is no .bin dump.
bool ReadMachineDump(const std::string& file, MachineDump& dump);
