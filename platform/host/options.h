// The command line of `intro` on the host. The program itself reads none;
// these options set up the emulated PC and its front end.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "platform/machine/machine.h"

struct ScriptedKey {
  uint32_t retrace;
  uint8_t character;
  uint8_t scan;
};

struct ScheduledDump {
  bool atExit;
  uint32_t retrace;
  std::string file;
};

struct IntroOptions {
  bool headless = false;
  MachineConfig machine;
  std::vector<ScriptedKey> keys;
  std::vector<uint32_t> breaks;
  std::vector<ScheduledDump> dumps;
  std::string traceFile;
  std::string wavFile;
  std::string videoFile;
  uint32_t maxRetraces = 0;  // 0: no limit
  bool fullScreen = false;
  bool mute = false;
  int volume = 100;  // per cent of the FM card's level on the sound device
};

enum class ParseOutcome { Run, Help, Version, Error };

// Fills options from argv; on Error, message holds the one-line reason:
// the option, what it got and what it takes. A value follows its option as
// the next word (never one that starts with --) or after an = sign.
// Retraces given in seconds are converted once every option is read, at the
// frame rate of the adapter chosen.
ParseOutcome ParseIntroOptions(int argc, const char* const* argv, IntroOptions& options, std::string& message);

// The text of --help, under the program's name: every option, the window's
// keys and the exit codes, in lines of at most 80 columns.
std::string IntroHelp();
