// Free space in the form DOS gives it, from the two parts the host reports.
#pragma once
#include <stdint.h>

// blockBytes times freeBlocks, at most 2147483647 so that a large drive never
// turns negative in the program's signed comparison.
int32_t DosFreeBytes(uint64_t blockBytes, uint64_t freeBlocks);
