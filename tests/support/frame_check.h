// Frames and palettes against what they should be: on a mismatch the first
// differing pixel or DAC component, and the actual frame written beside the
// test as `<what>-actual.png`.
#pragma once
#include <gtest/gtest.h>
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/host/machine_dump.h"
#include "vga/palette_fades.h"

// Rows firstRow..lastRow of the machine's window against `expected` (a
// whole window image).
::testing::AssertionResult RowsMatch(const std::vector<uint8_t>& expected, int firstRow, int lastRow,
                                     const std::string& what);
// The same over window offsets from .. to - 1, and over the whole window.
::testing::AssertionResult OffsetsMatch(const std::vector<uint8_t>& expected, int from, int to,
                                        const std::string& what);
::testing::AssertionResult WindowMatches(const std::vector<uint8_t>& expected, const std::string& what);
// Rows of a dump's window.
::testing::AssertionResult RowsMatch(const MachineDump& dump, const std::vector<uint8_t>& expected, int firstRow,
                                     int lastRow, const std::string& what);

// Entries first..last of the machine's DAC, or of a dump's, against a table.
::testing::AssertionResult DacMatches(const Palette& expected, int first, int last, const std::string& what);
::testing::AssertionResult DacMatches(const MachineDump& dump, const Palette& expected, int first, int last,
                                      const std::string& what);

// A palette with every component of entry i equal to f(i, component).
Palette MakePalette(const std::function<uint8_t(int, int)>& f);
// The machine's window as it is now.
std::vector<uint8_t> WindowImage();
