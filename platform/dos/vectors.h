// Vector access for the DOS runtime itself, which installs its Ctrl-Break
// and critical-error handlers and puts every vector back on the way out.
#pragma once
#include <stdint.h>

// segment:offset of interrupt vector `number` (DOS function 35h).
uint32_t ReadVector(uint8_t number);
// DOS function 25h.
void WriteVector(uint8_t number, uint32_t vector);
// The far address of an entry in the code segment.
uint32_t CodeVector(void (*entry)());
// Puts back the vector the program hooked through SetInterruptVector, if any.
void RestoreHookedVector();
