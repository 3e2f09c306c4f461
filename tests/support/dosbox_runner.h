// Runs DOS commands in DOSBox, unattended: a folder of its own mounted as
// C:, a generated configuration and batch file, no window and no sound
// device. The exit code of the last command comes back through an
// `if errorlevel` chain, the only way a batch file tells it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct DosBoxJob {
  std::string name;                        // the run's folder under the runs folder
  std::vector<std::filesystem::path> files;  // copied into C:\ first
  std::vector<std::pair<std::string, std::string>> writtenFiles;  // name and bytes, written into C:\ first
  std::vector<std::string> setupCommands;  // run before the command (a key helper, a drive change)
  std::string command;                     // its exit code is the run's
  std::string machine = "svga_s3";
  std::string cycles = "fixed 20000";
  std::string mountOptions;                // added to the mount of C:, e.g. "-freesize 1"
  std::filesystem::path floppyImage;       // mounted as A: when given
};

struct DosBoxRun {
  int exitCode = -1;  // -1: DOSBox ended without the batch file's answer
  std::filesystem::path folder;
  std::string File(const std::string& name) const;  // empty when missing
};

// A fresh, empty folder `runs`/name, left behind to look at.
std::filesystem::path FreshRunFolder(const std::filesystem::path& runs, const std::string& name);
// Each run gets a fresh folder `runs`/job.name.
DosBoxRun RunDosBox(const DosBoxJob& job, const std::filesystem::path& runs);

// The machine state that the test build writes: the host's dump layout.
struct DosDump {
  uint8_t mode = 0;
  std::vector<uint8_t> dac, window, text;
  uint8_t cursorColumn = 0, cursorRow = 0;
  bool valid = false;
  // Row 1 to 25 of the text buffer, trailing blanks cut.
  std::string Row(int row) const;
  // All 25 rows, each followed by "\n".
  std::string Screen() const;
};

DosDump ParseDosDump(const std::string& bytes);
