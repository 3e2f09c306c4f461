// Runs the real `intro` binary headless and collects what it left behind:
// exit code, stderr, the trace and raw machine dumps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct MachineDump {
  uint8_t mode = 0;
  std::vector<uint8_t> dac, window, text;
  uint8_t cursorColumn = 0, cursorRow = 0;
  uint8_t Char(int column, int row) const { return text[((row - 1) * 80 + column - 1) * 2]; }
  uint8_t Attr(int column, int row) const { return text[((row - 1) * 80 + column - 1) * 2 + 1]; }
  std::string Row(int row) const;
};

struct TraceEvent {
  uint64_t tUs = 0;
  uint32_t retrace = 0;
  std::string event;
  std::string line;  // the whole JSON object
  long Field(const std::string& name) const;
};

struct IntroRun {
  int exitCode = -1;
  std::string stderrText;
  std::vector<TraceEvent> trace;
  std::string traceText;
  // Dumps in the order their --dump options were given.
  std::vector<MachineDump> dumps;
  std::vector<std::string> dumpBytes;
};

// dumpPoints: retrace numbers or "exit", each dumped as .bin.
IntroRun RunIntro(const std::vector<std::string>& arguments, const std::vector<std::string>& dumpPoints = {});
std::vector<std::string> EventNames(const IntroRun& run);
