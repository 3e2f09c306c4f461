/*
 * Fades ranges of the 256 DAC entries by changing a working table in memory and sending it to the
 * DAC. The full fades and the cross fade share one static working table and return only when
 * finished, paced by the vertical retrace. The single-step functions work on a table the caller
 * owns and do not wait, so the caller sets their pace. Ranges include both first and last.
 */
#include "vga/palette_fades.h"

#include "vga/vga.h"

namespace {

constexpr uint8_t kComponentsPerEntry = 3;
constexpr uint8_t kCrossFadeSteps = 32;

// The table a fade works on, so that the caller's table stays as it is.
Palette FadeWorking;

void ShowEntry(uint8_t index, const Palette& source) {
  const uint8_t* entry = source.components + kComponentsPerEntry * index;
  SetDacEntry(index, entry[0], entry[1], entry[2]);
}

// Lowers every component of one entry that is above 0 by one; true when
// something changed.
bool LowerEntry(uint8_t index, Palette& working) {
  bool changed = false;
  uint8_t* entry = working.components + kComponentsPerEntry * index;
  for (uint8_t c = 0; c < kComponentsPerEntry; ++c) {
    if (entry[c] == 0) continue;
    --entry[c];
    changed = true;
  }
  return changed;
}

// Raises every component of one entry that is below the reference by one;
// true when something changed.
bool RaiseEntry(uint8_t index, const Palette& reference, Palette& working) {
  bool changed = false;
  uint8_t* entry = working.components + kComponentsPerEntry * index;
  const uint8_t* goal = reference.components + kComponentsPerEntry * index;
  for (uint8_t c = 0; c < kComponentsPerEntry; ++c) {
    if (entry[c] >= goal[c]) continue;
    ++entry[c];
    changed = true;
  }
  return changed;
}

bool RaiseRange(uint8_t first, uint8_t last, const Palette& reference, Palette& working) {
  bool changed = false;
  // The counter is wider than the entry numbers because with last at 255 an 8-bit one would wrap
  // to 0 and never end the loop.
  for (uint16_t i = first; i <= last; ++i) changed |= RaiseEntry(static_cast<uint8_t>(i), reference, working);
  return changed;
}

// Lowers and shows entry by entry; true when something changed.
bool LowerAndShowRange(uint8_t first, uint8_t last, Palette& working) {
  bool changed = false;
  for (uint16_t i = first; i <= last; ++i) {
    changed |= LowerEntry(static_cast<uint8_t>(i), working);
    ShowEntry(static_cast<uint8_t>(i), working);
  }
  return changed;
}

void ClearRange(uint8_t first, uint8_t last, Palette& working) {
  for (uint16_t i = first; i <= last; ++i)
    for (uint8_t c = 0; c < kComponentsPerEntry; ++c) working.components[kComponentsPerEntry * i + c] = 0;
}

void WaitRetraces(uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) WaitRetrace();
}

}  // namespace

void SetDacRange(uint8_t first, uint8_t last, const Palette& source) {
  for (uint16_t i = first; i <= last; ++i) ShowEntry(static_cast<uint8_t>(i), source);
}

// Components rise at the same speed and stop at their own goals: for a target of 10, 4, 0 the
// third stays 0, the second stops after four steps and the first after ten. An eleventh pass finds
// nothing to raise and ends the loop, after one more retrace.
void FadeRangeIn(uint8_t first, uint8_t last, const Palette& target) {
  ClearRange(first, last, FadeWorking);
  SetDacRange(first, last, FadeWorking);
  bool changed;
  do {
    changed = RaiseRange(first, last, target, FadeWorking);
    SetDacRange(first, last, FadeWorking);
    WaitRetrace();
  } while (changed);
}

void FadeRangeOut(uint8_t first, uint8_t last, const Palette& source) {
  // The entries start at their source values, so the brightest component in the range sets the
  // length of the fade.
  FadeWorking = source;
  bool changed;
  do {
    changed = LowerAndShowRange(first, last, FadeWorking);
    WaitRetrace();
  } while (changed);
}

// The working table carries the fade from one call to the next, so the caller must keep it between
// steps; once the goal is reached, further calls change nothing in it.
void StepRangeUp(uint8_t first, uint8_t last, const Palette& reference, Palette& working) {
  RaiseRange(first, last, reference, working);
  SetDacRange(first, last, working);
}

void StepRangeDown(uint8_t first, uint8_t last, Palette& working) { LowerAndShowRange(first, last, working); }

// The two weights add up to 32, so step 0 shows exactly the first table and step 32 exactly the
// second, 33 tables in all. A component going from 10 to 50 stands at (10 * 24 + 50 * 8) / 32 = 20
// at step 8. With waits at 0 the steps follow each other without a pause.
void CrossFade(const Palette& from, const Palette& to, uint16_t waits) {
  for (uint16_t t = 0; t <= kCrossFadeSteps; ++t) {
    for (uint16_t k = 0; k < sizeof FadeWorking.components; ++k)
      FadeWorking.components[k] =
          static_cast<uint8_t>((from.components[k] * (kCrossFadeSteps - t) + to.components[k] * t) / kCrossFadeSteps);
    SetDacRange(0, 255, FadeWorking);
    WaitRetraces(waits);
  }
}
