// The FM sound card: one two-operator FM chip of nine channels behind two ports.
//
//   388h  W  register index: selects the register the next data write goes to
//         R  status
//            bit 7  IRQ: set when an unmasked timer has overflowed
//            bit 6  timer 1 overflowed
//            bit 5  timer 2 overflowed
//            bits 0-4 read 0
//   389h  W  data for the selected register
//         R  not decoded: FFh
//
// The timers are counted here, on the machine's virtual clock; every other
// register goes to the sound core (the Nuked core of Debian's libadplug) at
// the virtual time of its write.
//   02h  timer 1 value: it overflows after (256 - value) units of 80 us
//   03h  timer 2 value: it overflows after (256 - value) units of 320 us
//   04h  bit 7  reset the flags of status bits 7, 6, 5; the other bits of
//               such a write are ignored
//        bit 6  mask timer 1: its overflow sets no flag
//        bit 5  mask timer 2
//        bit 1  start timer 2 (counts from its value when the bit goes 0 -> 1),
//               0 stops it
//        bit 0  start timer 1
// A running timer reloads its value at each overflow and counts on.
//
// Sound: the core renders 49716 frames a second, exactly up to the time of
// each register write, so every write takes effect at the sample it was made
// on. The card has one output: the core's two channels are averaged and both
// channels of the stream carry that mono signal.
// A card-less machine (MachineConfig::fmChip false) answers nothing at these
// ports (reads FFh, writes are lost) and its stream is silence, so a recording
// still covers the whole run.
//
// A timer value written while the timer runs is used from its next overflow
// on, when the count reloads; the period under way keeps the old value.
//
// Not emulated: the write settling times of a real chip (writes take effect at
// once), the waveform-select enable bit of register 01h (the core always
// honours E0h-F5h), the chip's IRQ line.
#pragma once
#include <stdint.h>
#include <stddef.h>

#include <memory>

#include "platform/machine/port_map.h"

class CNemuopl;
class MachineObserver;

struct FmSoundCoreDeleter {
  void operator()(CNemuopl* core) const;
};

struct FmTimer {
  uint8_t value = 0;          // register 02h or 03h
  bool running = false;
  bool overflowed = false;    // the status flag
  uint64_t nextOverflow = 0;  // ns, while running
};

struct FmChip {
  bool present = false;
  uint8_t index = 0;
  uint8_t timerControl = 0;   // last write of 04h without bit 7
  FmTimer timers[2];
  uint64_t framesRendered = 0;  // since power-on
  std::unique_ptr<CNemuopl, FmSoundCoreDeleter> core;
};

constexpr uint32_t kFmSampleRate = 49716;

void ResetFmChip(FmChip& fm, bool present);
// Claims 388h and 389h; the machine calls it at a reset when it has the card.
// A data write is traced, and the sound up to its time is rendered before it
// takes effect.
void MapFmPorts(PortMap& ports);
// Renders the stream up to now and hands it to the observer. With no observer
// nobody hears it and nothing is rendered: the core stands still meanwhile.
void FmCatchUp(FmChip& fm, uint64_t now, MachineObserver* observer);
