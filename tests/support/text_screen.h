// The 80 x 25 text buffer as the runtime counts it: columns and rows from 1,
// each cell a character byte and then its attribute byte.
#pragma once
#include <stdint.h>

#include <string>

constexpr int TextCellOffset(int column, int row) { return ((row - 1) * 80 + column - 1) * 2; }

// The characters of a row of the buffer's cells, trailing blanks cut.
inline std::string TextRow(const uint8_t* cells, int row) {
  std::string line;
  for (int column = 1; column <= 80; ++column) line += static_cast<char>(cells[TextCellOffset(column, row)]);
  return line.substr(0, line.find_last_not_of(' ') + 1);
}
