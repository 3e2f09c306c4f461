// Runs the real `intro` binary headless and collects what it left behind:
// exit code, output, the trace and the machine dumps.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "platform/host/machine_dump.h"
#include "platform/machine/trace.h"

struct IntroRun {
  int exitCode = -1;
  std::string output;             // standard output and standard error
  std::vector<TraceEvent> trace;  // the trace file's events, read back
  std::string traceText;          // the trace file as written
  // The dumps in the order their points were given, read back and as written.
  std::vector<MachineDump> dumps;
  std::vector<std::string> dumpBytes;
};

// dumpPoints: retrace numbers or "exit", each dumped as .bin.
IntroRun RunIntro(const std::vector<std::string>& arguments, const std::vector<std::string>& dumpPoints = {});

// A text cell of a dump (1-based), and the 80 characters of a row.
uint8_t DumpChar(const MachineDump& dump, int column, int row);
uint8_t DumpAttr(const MachineDump& dump, int column, int row);
std::string DumpRow(const MachineDump& dump, int row);
