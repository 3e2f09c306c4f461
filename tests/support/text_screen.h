// The 80 x 25 text buffer as the runtime counts it: columns and rows from 1,
// each cell a character byte and then its attribute byte.
#pragma once

constexpr int TextCellOffset(int column, int row) { return ((row - 1) * 80 + column - 1) * 2; }
