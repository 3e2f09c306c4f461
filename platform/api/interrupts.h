// Interrupt vectors (DOS functions 35h and 25h) and the interrupt flag.
// The BIOS timer tick calls the handler at vector 1Ch about 18.2 times a
// second; a due tick is delivered at the first platform call made while
// interrupts are enabled, and the handler runs with interrupts disabled.
#pragma once
#include <stdint.h>

using InterruptHandler = void (*)();

constexpr uint8_t kTimerTickVector = 0x1C;

// Called by the music player when it installs and removes its tick handler.
InterruptHandler GetInterruptVector(uint8_t number);
void SetInterruptVector(uint8_t number, InterruptHandler handler);

// CLI and STI: called around the two port writes of one FM register write so
// that the tick handler cannot come between them.
void DisableInterrupts();
void EnableInterrupts();
