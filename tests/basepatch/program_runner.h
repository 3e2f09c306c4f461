// The patcher run in a folder of its own, through pipes or in a
// pseudo-terminal, for the end-to-end tests.
#pragma once
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/patcher_options.h"

// How a program in a pseudo-terminal ended, and what it wrote there.
struct ProgramEnd {
  std::string output;
  int exitCode = -1;  // -1 when ended by a signal
  int signal = 0;
};

// The program on the slave side of a pseudo-terminal that is its controlling
// terminal. The test keeps the slave open too, to look at its mode and at
// input the program left unread.
class PtySession {
 public:
  PtySession(const fs::path& binary, const fs::path& folder, std::vector<std::string> environment = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Waits until the program has switched echo off for its key; false on timeout.
  bool WaitForKeyWait();
  void Type(const std::string& bytes);
  void Signal(int signal);
  // Stops the program and waits until it has stopped.
  void Stop();
  // Waits until the file exists and holds at least one byte; false on timeout.
  bool WaitForBytesIn(const fs::path& file);
  ProgramEnd Finish();
  termios SlaveMode() const;
  // The mode the terminal had before the program started.
  const termios& InitialMode() const { return initialMode_; }
  // Bytes typed but not read by anyone.
  int UnreadInput() const;

 private:
  void Drain(std::chrono::milliseconds wait);
  int master_ = -1;
  int slave_ = -1;
  pid_t child_ = -1;
  std::string output_;
  termios initialMode_ = {};
};

bool SameMode(const termios& a, const termios& b);
