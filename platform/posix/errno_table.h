// How the host's errors (errno values) become DOS error codes. Both the file
// services and the terminal's output go through this one table, so a fault
// reads the same whichever host call met it.
#pragma once
#include <stdint.h>

// A DOS disk error names the direction of the transfer that failed (160 write
// fault, 161 read fault), so the caller says which one it was doing.
enum class Transfer { Reading, Writing };

uint16_t DosErrorFor(int hostError, Transfer transfer);

// A write that finds no more room is no error on DOS: it transfers fewer
// bytes, and the program sees the short count. A full quota and a file that
// reached the host's size limit have run out of room in the same way.
bool IsOutOfRoom(int hostError);
