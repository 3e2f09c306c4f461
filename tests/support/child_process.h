// Programs started as child processes by the tests and benchmarks: one way
// to start them, with the environment changed and the output in a file.
#pragma once
#include <stdint.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct ChildOptions {
  std::vector<std::string> set = {};    // NAME=value, in place of the test's own value
  std::vector<std::string> unset = {};  // NAME, left out
  std::string input = "";               // standard input from this file, when not the test's own
  std::string output = "/dev/null";     // standard output, and standard error unless `errors` names a file
  std::string errors = "";              // standard error on its own
  std::string directory = "";           // the working directory, when not the test's own
  uint64_t fileSizeLimit = 0;           // > 0: no file grows past that many bytes (RLIMIT_FSIZE)
  int inheritedFd = -1;                 // a descriptor the child keeps open
};

// Starts argv[0], found on the PATH when it holds no slash; -1 when it cannot start.
pid_t StartChild(const std::vector<std::string>& argv, const ChildOptions& options = {});
// Its exit code (128 + the signal's number when a signal ended it), or
// nothing when it has not ended within the limit.
std::optional<int> WaitForChild(pid_t pid, std::chrono::milliseconds limit);
// Kills it and waits for it.
void StopChild(pid_t pid);
// Starts the program and waits for its end: its exit code as above, -1 when it could not start.
int RunChild(const std::vector<std::string>& argv, const ChildOptions& options = {});
