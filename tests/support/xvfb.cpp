#include "tests/support/xvfb.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/support/child_process.h"

using namespace std::chrono_literals;

namespace {

// The number the server writes on `fd` once it has chosen its display, up
// to the line's end; empty when it writes none within 10 s.
std::string DisplayNumber(int fd) {
  std::string number;
  pollfd wait{fd, POLLIN, 0};
  char c;
  while (poll(&wait, 1, 10000) == 1 && read(fd, &c, 1) == 1 && c != '\n') number += c;
  return number;
}

// The server names its display a moment before it takes clients: on a busy
// machine a program started at once found no display.
void WaitUntilItTakesClients(const std::string& display) {
  for (auto limit = std::chrono::steady_clock::now() + 10s;
       RunChild({"xdotool", "getdisplaygeometry"},
                {.set = {"DISPLAY=" + display}, .output = "/dev/null", .errors = "/dev/null"}) != 0 &&
       std::chrono::steady_clock::now() < limit;)
    std::this_thread::sleep_for(50ms);
}

// GTEST_SKIP returns from the function it is in.
void Skip() { GTEST_SKIP() << "no X server could be started (Xvfb from Debian's xvfb)"; }

}  // namespace

std::string Xvfb::Start(const std::string& screen, const std::filesystem::path& log) {
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "no pipe for the X server's display number";
    return "";
  }
  pid_ = StartChild({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"},
                    {.output = log.string(), .inheritedFd = fds[1]});
  close(fds[1]);
  std::string number = pid_ > 0 ? DisplayNumber(fds[0]) : "";
  close(fds[0]);
  if (number.empty()) {
    Skip();
    return "";
  }
  WaitUntilItTakesClients(":" + number);
  return ":" + number;
}

Xvfb::~Xvfb() {
  if (pid_ > 0) StopChild(pid_);
}
