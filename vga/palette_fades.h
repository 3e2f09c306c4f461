// Palette fades over the DAC: whole tables set at once, fades that step every
// component by one a retrace, single steps for effects that pace themselves,
// and a linear cross-fade between two tables.
#pragma once
#include <stdint.h>

// 256 DAC entries: entry i is red, green, blue at 3i .. 3i + 2, each 0 to 63.
struct Palette {
  uint8_t components[768];
};

// A range of entries is first .. last, both included; first > last is empty.

// Writes entries first .. last of source to the DAC, with no wait.
void SetDacRange(uint8_t first, uint8_t last, const Palette& source);
// From black up to target, one step a retrace; ends after the first pass
// that changes nothing: M + 1 retraces for a largest target component M.
void FadeRangeIn(uint8_t first, uint8_t last, const Palette& target);
// From source down to black, one step a retrace, each entry written as soon
// as it is lowered; M + 1 retraces, and one for an empty range.
void FadeRangeOut(uint8_t first, uint8_t last, const Palette& source);
// One step of working towards reference from below, then shown; no wait.
void StepRangeUp(uint8_t first, uint8_t last, const Palette& reference, Palette& working);
// One step of working towards black, each entry shown as it is lowered; no wait.
void StepRangeDown(uint8_t first, uint8_t last, Palette& working);
// 33 tables from `from` to `to` in 32 linear steps, each shown and held for
// `waits` retraces (none for 0).
void CrossFade(const Palette& from, const Palette& to, uint16_t waits);
