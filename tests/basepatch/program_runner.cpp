/*
 * Runs a program on a pseudo-terminal and gathers what it writes there. The constructor notes the
 * terminal's mode and forks the child; a test then waits for the prompt, types or sends a signal,
 * and calls Finish for the output and the way the program ended. The polling loops keep calling
 * Drain, which adds to output_, so a full terminal buffer does not block the child. Finish reaps
 * the child and clears child_, which tells the destructor that nothing is left to kill.
 */
#include "program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

// Runs in the forked child, so it leaves through _exit: a normal exit would flush buffers and run
// handlers copied from the test process. Code 126 means the folder could not be entered, 127 that
// the program did not start. The folder is changed first, so a relative binary path would be
// looked up inside it.
[[noreturn]] void ExecIn(const fs::path& binary, const fs::path& folder, const std::vector<std::string>& environment) {
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  if (chdir(folder.c_str()) != 0) _exit(126);
  std::string path = binary.string();
  char* argv[] = {path.data(), nullptr};
  execve(path.c_str(), argv, envp.data());
  _exit(127);
}

// Only one of the two fields is filled: a program ended by SIGTERM keeps exitCode at -1 and gets
// signal 15.
ProgramEnd EndOf(int status, std::string output) {
  ProgramEnd end;
  end.output = std::move(output);
  if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  return end;
}

void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

PtySession::PtySession(const fs::path& binary, const fs::path& folder, std::vector<std::string> environment) {
  Require(openpty(&master_, &slave_, nullptr, nullptr, nullptr) == 0, "openpty");
  // Read before the fork, while the child cannot have changed it yet.
  initialMode_ = SlaveMode();
  const std::vector<std::string> childEnvironment =
      ChildEnvironment({.set = std::move(environment), .unset = kPatcherChangingSettings});
  child_ = fork();
  Require(child_ >= 0, "fork");
  if (child_ == 0) {
    // Only a session leader without a terminal can take one as its controlling terminal, so this
    // has to come before TIOCSCTTY. Without that, a typed Ctrl-C could not become a signal for the
    // child.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    for (int fd = 0; fd < 3; ++fd) dup2(slave_, fd);
    close(master_);
    close(slave_);
    // Signals such as SIGQUIT and SIGSEGV would otherwise be able to leave core files.
    rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    ExecIn(binary, folder, childEnvironment);
  }
}

PtySession::~PtySession() {
  if (child_ > 0) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  close(master_);
  close(slave_);
}

// Waits up to the given time for the first output only, then takes whatever else is ready without
// waiting. The test's own open slave keeps the master from reporting a hang-up when the child
// ends, so an empty poll is what normally ends the loop.
void PtySession::Drain(std::chrono::milliseconds wait) {
  pollfd ready = {master_, POLLIN, 0};
  while (poll(&ready, 1, static_cast<int>(wait.count())) > 0) {
    char buffer[4096];
    ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) return;
    output_.append(buffer, static_cast<size_t>(got));
    wait = std::chrono::milliseconds(0);
  }
}

bool PtySession::WaitForKeyWait() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    Drain(std::chrono::milliseconds(5));
    if ((SlaveMode().c_lflag & ECHO) == 0) return true;
  }
  return false;
}

void PtySession::Type(const std::string& bytes) {
  Require(write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
}

void PtySession::Signal(int signal) { kill(child_, signal); }

// WUNTRACED lets waitpid return for a stopped child, which is not reaped and still has to be
// finished or killed.
void PtySession::Stop() {
  kill(child_, SIGSTOP);
  int status = 0;
  waitpid(child_, &status, WUNTRACED);
}

bool PtySession::WaitForBytesIn(const fs::path& file) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::error_code missing;
  while (std::chrono::steady_clock::now() < deadline) {
    Drain(std::chrono::milliseconds(0));
    // The error_code form does not throw while the file is absent; its result is then meaningless,
    // so the error is tested first.
    uintmax_t size = fs::file_size(file, missing);
    if (!missing && size > 0) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

// A program still running after 10 seconds is killed and so reported with signal 9 instead of
// hanging the test.
ProgramEnd PtySession::Finish() {
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (waitpid(child_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child_, SIGKILL);
      waitpid(child_, &status, 0);
      break;
    }
    Drain(std::chrono::milliseconds(5));
  }
  // Once reaped, the process number may be given to another process, so the destructor must not
  // signal it.
  child_ = -1;
  // Picks up what the child wrote between the last round and its end.
  Drain(std::chrono::milliseconds(0));
  return EndOf(status, output_);
}

termios PtySession::SlaveMode() const {
  termios mode = {};
  tcgetattr(slave_, &mode);
  return mode;
}

int PtySession::UnreadInput() const {
  int count = 0;
  ioctl(slave_, FIONREAD, &count);
  return count;
}

// Compares field by field, since comparing the whole structure would take in padding bytes as
// well.
bool SameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}
