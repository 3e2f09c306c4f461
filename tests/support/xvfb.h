// An X server of the test's own on a virtual screen, for programs shown in
// a window; stopped when the test ends.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>

class Xvfb {
 public:
  Xvfb() = default;
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  // Called from a fixture's SetUp: starts Xvfb with one screen of `screen`
  // ("WIDTHxHEIGHTxDEPTH"), its output in `log`, and waits until it takes
  // clients. Its display (":N"); empty, with the test skipped, when none
  // could be started.
  std::string Start(const std::string& screen, const std::filesystem::path& log);

 private:
  pid_t pid_ = -1;
};
