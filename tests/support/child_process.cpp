#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

extern char** environ;

namespace {

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

std::vector<std::string> ChildEnvironment(const ChildOptions& options) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string name = NameOf(*entry);
    const bool replaced =
        std::any_of(options.set.begin(), options.set.end(), [&](const std::string& s) { return NameOf(s) == name; });
    const bool dropped = std::find(options.unset.begin(), options.unset.end(), name) != options.unset.end();
    if (!replaced && !dropped) environment.push_back(*entry);
  }
  environment.insert(environment.end(), options.set.begin(), options.set.end());
  return environment;
}

std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

pid_t StartChild(const std::vector<std::string>& argv, const ChildOptions& options) {
  const std::vector<std::string> environment = ChildEnvironment(options);
  std::vector<char*> args = Pointers(argv), envp = Pointers(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The files are opened after the change of folder, so relative names are the child's.
  if (!options.directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());
  if (!options.input.empty()) posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, options.input.c_str(), O_RDONLY, 0);
  constexpr int kCreate = O_WRONLY | O_CREAT | O_TRUNC;
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.output.c_str(), kCreate, 0644);
  if (options.errors.empty()) posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  else posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.errors.c_str(), kCreate, 0644);
  // A descriptor duplicated onto itself loses its close-on-exec flag.
  if (options.inheritedFd >= 0) posix_spawn_file_actions_adddup2(&actions, options.inheritedFd, options.inheritedFd);
  // The child inherits the soft limit; the test's own comes back at once.
  rlimit own{};
  getrlimit(RLIMIT_FSIZE, &own);
  if (options.fileSizeLimit > 0) {
    rlimit limited{static_cast<rlim_t>(options.fileSizeLimit), own.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
  if (options.fileSizeLimit > 0) setrlimit(RLIMIT_FSIZE, &own);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

std::optional<int> WaitForChild(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  do {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return ExitCodeOf(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

void StopChild(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

int RunChild(const std::vector<std::string>& argv, const ChildOptions& options) {
  const pid_t pid = StartChild(argv, options);
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return ExitCodeOf(status);
}
