#include "tests/support/xvfb.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/child_process.h"

using namespace std::chrono_literals;

namespace {

// Xvfb's -displayfd takes no lock for the display it picks, so two servers
// started at once on a busy machine could pick the same one. A display
// named on the command line is locked by the server (/tmp/.XN-lock, holding
// its pid), and a second server for it ends at once: so each test asks for
// a display of its own choosing, and the one it gets is the one whose lock
// holds its server's pid.
constexpr int kFirstDisplay = 100, kDisplayChoices = 400, kTries = 40;

std::filesystem::path LockFile(int display) { return "/tmp/.X" + std::to_string(display) + "-lock"; }

pid_t LockHolder(int display) {
  std::ifstream lock(LockFile(display));
  long pid = 0;
  return lock >> pid ? static_cast<pid_t>(pid) : -1;
}

// A lock left by a server that is gone is no obstacle: the next server for
// that display removes it.
bool InUse(int display) {
  pid_t holder = LockHolder(display);
  return holder > 0 && kill(holder, 0) == 0;
}

// Asked to end, the server removes its lock and socket; killed, it would
// leave them behind, and every later run would step around them.
void StopServer(pid_t pid) {
  kill(pid, SIGTERM);
  if (!WaitForChild(pid, 5s)) StopChild(pid);
}

bool TakesClients(const std::string& display) {
  return RunChild({"xdotool", "getdisplaygeometry"},
                  {.set = {"DISPLAY=" + display}, .output = "/dev/null", .errors = "/dev/null"}) == 0;
}

// GTEST_SKIP returns from the function it is in.
void Skip() { GTEST_SKIP() << "no X server could be started (Xvfb from Debian's xvfb)"; }

}  // namespace

std::string Xvfb::Start(const std::string& screen, const std::filesystem::path& log) {
  for (int attempt = 0; attempt < kTries; ++attempt) {
    int display = kFirstDisplay + (getpid() + attempt) % kDisplayChoices;
    if (InUse(display)) continue;
    const std::string name = ":" + std::to_string(display);
    // -noreset: by default the server resets when its last client leaves,
    // refusing connections meanwhile; the check below is such a client.
    pid_ = StartChild({"Xvfb", name, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, {.output = log.string()});
    for (auto limit = std::chrono::steady_clock::now() + 10s; pid_ > 0 && std::chrono::steady_clock::now() < limit;
         std::this_thread::sleep_for(50ms)) {
      if (WaitForChild(pid_, 0ms)) pid_ = -1;  // another server has the display
      else if (LockHolder(display) == pid_ && TakesClients(name)) return name;
    }
    if (pid_ > 0) StopServer(pid_);
    pid_ = -1;
  }
  Skip();
  return "";
}
Xvfb::~Xvfb() {
  if (pid_ > 0) StopServer(pid_);
}
