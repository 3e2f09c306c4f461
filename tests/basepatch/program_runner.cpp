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

extern char** environ;

namespace {

// The test's own environment without what would change the program's behaviour.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry; ++entry) {
    std::string text = *entry;
    if (text.starts_with("NO_COLOR=") || text.starts_with("DOS_FREE_SPACE=")) continue;
    result.push_back(text);
  }
  result.insert(result.end(), extra.begin(), extra.end());
  return result;
}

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

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  return text;
}

}  // namespace

ProgramEnd RunPiped(const fs::path& binary, const fs::path& folder, const RunOptions& options) {
  int in[2], out[2], err[2];
  Require(pipe(in) == 0 && pipe(out) == 0 && pipe(err) == 0, "pipe");
  std::vector<std::string> environment = ChildEnvironment(options.environment);
  pid_t child = fork();
  Require(child >= 0, "fork");
  if (child == 0) {
    dup2(in[0], 0);
    if (options.output == StandardOutput::Pipe) dup2(out[1], 1);
    if (options.output == StandardOutput::DevFull) dup2(open("/dev/full", O_WRONLY), 1);
    if (options.output == StandardOutput::Closed) close(1);
    if (options.output == StandardOutput::File) {
      dup2(open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    }
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) if (fd > 2) close(fd);
    if (options.fileSizeLimit) {
      rlimit limit = {*options.fileSizeLimit, *options.fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    ExecIn(binary, folder, environment);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // Input for one key fits the pipe's buffer, so it is written before reading;
  // the little the program writes to standard error fits too, and is read last.
  if (!options.input.empty()) Require(write(in[1], options.input.data(), options.input.size()) >= 0, "write");
  close(in[1]);
  std::string output = ReadAll(out[0]);
  close(out[0]);
  std::string errors = ReadAll(err[0]);
  close(err[0]);
  int status = 0;
  rusage usage = {};
  wait4(child, &status, 0, &usage);
  ProgramEnd end = EndOf(status, std::move(output));
  end.errors = std::move(errors);
  end.maxResidentKib = usage.ru_maxrss;
  return end;
}

PtySession::PtySession(const fs::path& binary, const fs::path& folder, std::vector<std::string> environment) {
  Require(openpty(&master_, &slave_, nullptr, nullptr, nullptr) == 0, "openpty");
  initialMode_ = SlaveMode();
  std::vector<std::string> childEnvironment = ChildEnvironment(environment);
  child_ = fork();
  Require(child_ >= 0, "fork");
  if (child_ == 0) {
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    for (int fd = 0; fd < 3; ++fd) dup2(slave_, fd);
    close(master_);
    close(slave_);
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
    uintmax_t size = fs::file_size(file, missing);
    if (!missing && size > 0) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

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
  child_ = -1;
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

bool SameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}
