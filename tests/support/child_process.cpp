/*
 * Starts child processes and collects how they ended. The starting functions all go through one
 * spawn helper, which builds the environment, lists the descriptor changes for the child to make
 * and returns a pid, or -1 on failure. That pid is then waited for without limit, polled with a
 * limit, or killed; once a wait has returned the child's status the pid is used up and must not be
 * waited for again. In a piped run the pipes are read to their end before the wait.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

extern char** environ;

namespace {

// An entry without '=' is returned whole, as find then gives npos.
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The pointers borrow the strings' own storage, so the vector passed in must outlive the result
// and stay unchanged. The closing null marks the end of the list for the spawn call.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// A child killed by SIGKILL, signal 9, gives 128 + 9 = 137, as in a shell.
int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Standard output and error go to these descriptors where they are not -1.
pid_t Spawn(const std::vector<std::string>& argv, const ChildOptions& options, int outputFd, int errorsFd) {
  // Kept in a named local because envp points into it until the spawn call.
  const std::vector<std::string> environment = ChildEnvironment(options);
  std::vector<char*> args = Pointers(argv), envp = Pointers(environment);
  int input[2] = {-1, -1};
  // Close-on-exec keeps the pipe's own two descriptors out of the child; a child that held the
  // writing end would never see its input end. The copy made on standard input does not carry the
  // flag.
  if (options.input && pipe2(input, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The files are opened after the change of folder, so relative names are the child's.
  if (!options.directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());
  if (options.input) posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  constexpr int kCreate = O_WRONLY | O_CREAT | O_TRUNC;
  if (outputFd >= 0) posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
  else if (options.output.empty()) posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  else posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.output.c_str(), kCreate, 0644);
  // The actions run in the order they are added, so standard error comes after standard output and
  // can be made a copy of it. With standard output closed there is nothing to copy, and standard
  // error is closed too.
  if (errorsFd >= 0) posix_spawn_file_actions_adddup2(&actions, errorsFd, STDERR_FILENO);
  else if (!options.errors.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.errors.c_str(), kCreate, 0644);
  else if (options.output.empty()) posix_spawn_file_actions_addclose(&actions, STDERR_FILENO);
  else posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // A descriptor duplicated onto itself loses its close-on-exec flag.
  if (options.inheritedFd >= 0) posix_spawn_file_actions_adddup2(&actions, options.inheritedFd, options.inheritedFd);
  // The child inherits the soft limit; the test's own comes back at once.
  rlimit own{};
  getrlimit(RLIMIT_FSIZE, &own);
  if (options.fileSizeLimit) {
    // Only the soft limit is lowered; a lowered hard limit could not be raised again without
    // privileges.
    rlimit limited{static_cast<rlim_t>(*options.fileSizeLimit), own.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  pid_t pid = -1;
  // posix_spawnp returns an error number, not -1, so anything but 0 is a failure.
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
  if (options.fileSizeLimit) setrlimit(RLIMIT_FSIZE, &own);
  posix_spawn_file_actions_destroy(&actions);
  // Written while this end still reads too, so that a child already gone
  // raises no SIGPIPE here; the bytes fit the pipe's buffer.
  if (options.input) {
    if (pid >= 0 && !options.input->empty()) (void)!write(input[1], options.input->data(), options.input->size());
    close(input[0]);
    close(input[1]);
  }
  return pid;
}

std::string ReadToEnd(int fd) {
  std::string bytes;
  char buffer[4096];
  // A read of 0 means that every writing end is closed. An interrupted read is tried again; any
  // other error ends the loop with the bytes read so far.
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return bytes;
}

int WaitForEnd(pid_t pid, rusage* usage = nullptr) {
  int status = 0;
  wait4(pid, &status, 0, usage);
  return ExitCodeOf(status);
}

}  // namespace

std::vector<std::string> ChildEnvironment(const ChildOptions& options) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string name = NameOf(*entry);
    const bool replaced =
        std::any_of(options.set.begin(), options.set.end(), [&](const std::string& s) { return NameOf(s) == name; });
    const bool dropped = std::find(options.unset.begin(), options.unset.end(), name) != options.unset.end();
    if (!replaced && !dropped) environment.push_back(*entry);
  }
  // Added after the filtering, so a name in both `set` and `unset` ends up set.
  environment.insert(environment.end(), options.set.begin(), options.set.end());
  return environment;
}

pid_t StartChild(const std::vector<std::string>& argv, const ChildOptions& options) {
  return Spawn(argv, options, -1, -1);
}

std::optional<int> WaitForChild(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // The child is checked at least once, even with a limit of zero, and then about every 5 ms. When
  // nothing is returned the child still runs and is left for the caller to wait for or stop.
  do {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return ExitCodeOf(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

void StopChild(pid_t pid) {
  kill(pid, SIGKILL);
  // The wait reaps the killed child, which would otherwise stay as a zombie.
  waitpid(pid, nullptr, 0);
}

int RunChild(const std::vector<std::string>& argv, const ChildOptions& options) {
  const pid_t pid = StartChild(argv, options);
  return pid < 0 ? -1 : WaitForEnd(pid);
}

int RunChildMeasured(const std::vector<std::string>& argv, rusage& usage, const ChildOptions& options) {
  const pid_t pid = StartChild(argv, options);
  return pid < 0 ? -1 : WaitForEnd(pid, &usage);
}

PipedRun RunPiped(const std::vector<std::string>& argv, const ChildOptions& options) {
  const bool pipedOutput = options.output == "-";
  int output[2] = {-1, -1}, errors[2] = {-1, -1};
  PipedRun run;
  if ((pipedOutput && pipe2(output, O_CLOEXEC) != 0) || pipe2(errors, O_CLOEXEC) != 0) return run;
  const pid_t pid = Spawn(argv, options, output[1], errors[1]);
  // The parent's writing ends must be closed before reading, or the reads below would never reach
  // an end.
  for (int end : {output[1], errors[1]})
    if (end >= 0) close(end);
  if (pipedOutput) run.output = ReadToEnd(output[0]), close(output[0]);
  run.errors = ReadToEnd(errors[0]);
  close(errors[0]);
  // Waiting comes last, since a child blocked on a full output pipe would never exit. After a
  // failed start the reads end at once and the exit code stays -1.
  if (pid >= 0) run.exitCode = WaitForEnd(pid);
  return run;
}
