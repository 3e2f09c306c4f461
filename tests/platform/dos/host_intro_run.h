// The intro on the host's emulated PC, in-process, keyed and dumped by the
// same count as the DOS test build: the k-th retrace the program saw (a
// status read showing the retrace bit after one that did not). Its FM
// writes carry the calls of the program's tick handler before them. The
// linker's --wrap of PortIn, PortOut, SetInterruptVector and HscPlayer
// brings these to the test; the machine and program code are unchanged.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

struct HostState {
  uint8_t mode = 0;
  std::vector<uint8_t> dac, window, text;
  uint8_t cursorColumn = 0, cursorRow = 0;
};

struct FmWrite {
  uint16_t tick;
  uint8_t reg, value;
  bool byHandler;  // made by the song's tick handler, not the program
  bool operator==(const FmWrite&) const = default;
};

struct HostIntroRun {
  std::map<uint32_t, HostState> states;  // by seen retrace
  std::vector<FmWrite> fmWrites;
  uint16_t fadeTick = 0;
};

// Runs the intro's entry to its normal end with a Space at seen retrace
// keyAt and the machine state taken at each of dumpAt.
HostIntroRun RunHostIntro(uint32_t keyAt, const std::vector<uint32_t>& dumpAt);
