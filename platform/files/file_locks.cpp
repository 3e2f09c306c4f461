#include "platform/files/file_locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/api/exit_codes.h"
#include "platform/posix/errno_table.h"

namespace {

constexpr int kAboveStandardStreams = 3;

struct HeldFile {
  dev_t device;
  ino_t inode;
};

std::vector<HeldFile> gHeld;

bool HeldAlready(const struct stat& info) {
  for (const HeldFile& held : gHeld)
    if (held.device == info.st_dev && held.inode == info.st_ino) return true;
  return false;
}

}  // namespace

// The lock is an flock on a descriptor of its own, duplicated from the first
// open and never closed. A lock on each handle's own open would make the
// process's second open of the file conflict with its first, and a POSIX
// record lock would be dropped by the close of any handle on the file.
uint16_t HoldForThisProcess(int fd, const struct stat& info) {
  if (HeldAlready(info)) return 0;
  int lock = fcntl(fd, F_DUPFD_CLOEXEC, kAboveStandardStreams);
  if (lock < 0) return DosErrorFor(errno, Transfer::Reading);
  if (flock(lock, LOCK_EX | LOCK_NB) < 0) {
    int error = errno;
    close(lock);
    return error == EWOULDBLOCK ? kSharingViolation : DosErrorFor(error, Transfer::Reading);
  }
  gHeld.push_back({info.st_dev, info.st_ino});
  return 0;
}
