// Loaded into the patcher (LD_PRELOAD) to stand in a file system whose
// folders refuse fsync: a folder's fsync fails with the errno number in
// FOLDER_SYNC_ERRNO; every other fsync is the system's.
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern "C" int fsync(int fd) {
  struct stat info;
  const char* error = std::getenv("FOLDER_SYNC_ERRNO");
  if (error && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    errno = std::atoi(error);
    return -1;
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}
