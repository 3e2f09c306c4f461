// What the machine tells a front end that records a run: one event per
// thing a program did that the tests and tools follow, as data. Each event
// has a kind and up to two integer fields, with the virtual time and the
// retrace count at which it happened.
#pragma once
#include <stdint.h>

enum class TraceKind : uint8_t {
  DisplayCode,  // the VGA test read the display combination: supported (0/1), code (only when supported)
  VideoMode,    // a BIOS mode set: mode
  Vector,       // an interrupt vector written: number, restored (1: the power-on handler is back)
  FmWrite,      // a data write to the FM chip: register, value
  KeyStored,    // the keyboard interrupt stored a keystroke: character, scan code
  KeyTaken,     // a keystroke left the ring: character, scan code
  Break,        // Ctrl-Break
  Exit,         // the program ends: exit code
};

struct TraceEvent {
  TraceKind kind;
  uint8_t fieldCount = 0;
  uint32_t fields[2] = {};
  uint64_t timeUs = 0;
  uint32_t retrace = 0;  // retraces begun at that time
};

constexpr int kTraceKindCount = static_cast<int>(TraceKind::Exit) + 1;
