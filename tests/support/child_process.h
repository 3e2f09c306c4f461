// Programs started as child processes by the tests and benchmarks: one way
// to start them, with the environment changed and the output in a file.
#pragma once
#include <stdint.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct ChildOptions {
  std::vector<std::string> set = {};           // NAME=value, in place of the test's own value
  std::vector<std::string> unset = {};         // NAME, left out
  std::optional<std::string> input = {};       // standard input: a pipe holding these bytes, then its end
  std::string output = "/dev/null";            // standard output ("" closed, "-" a pipe for RunPiped), and
                                               // standard error unless `errors` names a file
  std::string errors = "";                     // standard error on its own
  std::string directory = "";                  // the working directory, when not the test's own
  std::optional<uint64_t> fileSizeLimit = {};  // no file grows past that many bytes (RLIMIT_FSIZE)
  int inheritedFd = -1;                        // a descriptor the child keeps open
};

// The test's own environment changed as `options` says (`set` and `unset`),
// for a program started another way (in a pseudo-terminal).
std::vector<std::string> ChildEnvironment(const ChildOptions& options);
// Starts argv[0], found on the PATH when it holds no slash; -1 when it cannot start.
pid_t StartChild(const std::vector<std::string>& argv, const ChildOptions& options = {});
// Its exit code (128 + the signal's number when a signal ended it), or
// nothing when it has not ended within the limit.
std::optional<int> WaitForChild(pid_t pid, std::chrono::milliseconds limit);
// Kills it and waits for it.
void StopChild(pid_t pid);
// Starts the program and waits for its end: its exit code as above, -1 when it could not start.
int RunChild(const std::vector<std::string>& argv, const ChildOptions& options = {});
// RunChild, with the child's own resources (its peak memory among them) in `usage`.
int RunChildMeasured(const std::vector<std::string>& argv, rusage& usage, const ChildOptions& options = {});

struct PipedRun {
  int exitCode = -1;   // as RunChild's
  std::string output;  // when `output` is "-"
  std::string errors;
};
// RunChild with standard error, and standard output when `output` is "-",
// read from pipes to their end (`errors` is not used). Standard input and
// the little a program writes to standard error fit a pipe's buffer.
PipedRun RunPiped(const std::vector<std::string>& argv, const ChildOptions& options = {});
