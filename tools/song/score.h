// The song's score: a text a musician edits, compiled into the HSC-Tracker
// module the intro plays.
//
//   # a comment, to the end of the line (a '#' at the start or after a blank)
//   instrument 5 Lead  mod 21 1A F2 25 00  car 61 06 F2 25 00  c0 0C  tune 0
//       the number (0-127) and name, then for the modulator and the carrier
//       the values of their registers 20h, 40h, 60h, 80h and E0h, the channel's
//       C0h (feedback, connection) and the fine tune (0-15), all in hex but
//       the tune
//   order 00 01 01 02 02 FF ...
//       the 51 order list entries in hex (more lines of `order` go on)
//   pattern 0
//   00 | A-2 .. | --- .. | ... nine cells ...
//       then its 64 rows, numbered 00 to 63, one cell a channel: a note and
//       an effect. Notes: C-4, C#4 ... B-4 (C#0 to C-8), `---` none, `===` key
//       off, `@Name` instrument change; effects: `..` none or two hex digits
//       (no effect after an instrument change).
// Patterns are numbered from 0 in the order they are written.
#pragma once
#include <stdint.h>

#include <istream>
#include <string>
#include <vector>

// Fills module from the score; on an error, message names the line and why.
bool CompileScore(std::istream& score, std::vector<uint8_t>& module, std::string& message);

// The module byte of a note name such as "C-4" or "F#2"; 0 when it is none.
uint8_t NoteByte(const std::string& name);
