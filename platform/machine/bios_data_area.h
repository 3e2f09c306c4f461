// The BIOS data area, segment 0040h, as far as this machine uses it:
//
//   0017h  byte   keyboard shift flags (always 0 here)
//   001Ah  word   keyboard ring head: offset of the next keystroke to take
//   001Ch  word   keyboard ring tail: offset where the next keystroke goes
//   001Eh  32     ring of 16 entries: character code, then scan code
//   0049h  byte   current video mode
//   0050h  2      cursor column and row of page 0
//   006Ch  dword  timer ticks since midnight
//   0080h  word   ring start (001Eh), 0082h word ring end (003Eh)
//
// The keyboard interrupt appends at the tail and keeps one entry free, so
// the ring holds at most 15 keystrokes; a keystroke that finds it full is
// dropped, as the BIOS does (it beeps). Ctrl-Break empties the ring and
// stores a 0000h keystroke.
// Not emulated: shift states, typematic repeat, the keyboard controller.
#pragma once
#include <stdint.h>

#include "platform/api/bios_data.h"

struct BiosDataArea {
  uint8_t bytes[256] = {};
};

constexpr uint16_t kKeyboardRingEnd = kKeyboardRingLast + 1;  // one past the last entry
constexpr uint16_t kBiosVideoMode = 0x49;
constexpr uint16_t kBiosCursorPosition = 0x50;
constexpr uint16_t kBiosTickCount = 0x6C;

struct Keystroke {
  uint8_t character;
  uint8_t scan;
};

void ResetBiosDataArea(BiosDataArea& bda);
// The ring entry after the one at offset, wrapping from 003Ch to 001Eh.
uint16_t NextRingOffset(uint16_t offset);
uint16_t ReadWord(const BiosDataArea& bda, uint16_t offset);
void WriteWord(BiosDataArea& bda, uint16_t offset, uint16_t value);
bool RingEmpty(const BiosDataArea& bda);
// Appends a keystroke at the tail; false when the ring was full.
bool StoreKeystroke(BiosDataArea& bda, uint8_t character, uint8_t scan);
// A program's write of the head word. Programs take a keystroke by moving
// the head past its entry, in one step or a byte at a time; true when this
// write completes that for the entry the head was in, which is `taken`.
bool WriteHead(BiosDataArea& bda, uint16_t head, Keystroke& taken);
// The keystroke at the head, taken out of the ring as the BIOS keyboard
// service does; the ring must not be empty.
Keystroke TakeKeystroke(BiosDataArea& bda);
// The runtime's flush of the keyboard buffer: head moves to the tail.
void EmptyRing(BiosDataArea& bda);
void SetCursorPosition(BiosDataArea& bda, uint8_t column, uint8_t row);
// What the BIOS does on Ctrl-Break before it calls interrupt 1Bh.
void ResetRingForBreak(BiosDataArea& bda);
void CountTimerTick(BiosDataArea& bda);
