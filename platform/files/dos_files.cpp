// The DOS file services over the host's file system: names are relative to
// the current directory, handles index a table of host file descriptors.
#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "platform/files/free_space.h"
#include "platform/files/host_errors.h"

namespace {

// DOS gives a program 20 handles, the first five taken by the standard devices.
constexpr FileHandle kFirstFileHandle = 5;
constexpr FileHandle kHandleCount = 20;
constexpr int kFree = -1;
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kNoHandles = 4;
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kInvalidHandle = 6;

std::array<int, kHandleCount> gHostFds = [] {
  std::array<int, kHandleCount> fds;
  fds.fill(kFree);
  return fds;
}();

int HostFd(FileHandle handle) { return handle < kHandleCount ? gHostFds[handle] : kFree; }

bool FreeHandle(FileHandle* handle) {
  for (FileHandle h = kFirstFileHandle; h < kHandleCount; ++h) {
    if (gHostFds[h] != kFree) continue;
    *handle = h;
    return true;
  }
  return false;
}

bool DirectoryPartExists(const char* name) {
  const char* slash = std::strrchr(name, '/');
  if (!slash) return true;
  std::string directory(name, slash == name ? 1 : slash - name);
  struct stat info;
  return stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A missing name is "file not found" only when its directory is there.
uint16_t NameError(const char* name, int hostError, Transfer transfer) {
  if (hostError == ENOENT && !DirectoryPartExists(name)) return kPathNotFound;
  return DosErrorFor(hostError, transfer);
}

// DOS's read-only attribute is the owner's write permission. It is tested here
// because the superuser's open ignores permission bits, and DOS refuses a
// read-only file to everyone.
bool IsReadOnly(const struct stat& info) { return S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0; }

bool NameIsReadOnly(const char* name) {
  struct stat info;
  return stat(name, &info) == 0 && IsReadOnly(info);
}

uint16_t OpenHandle(const char* name, int flags, FileHandle* handle) {
  FileHandle slot;
  if (!FreeHandle(&slot)) return kNoHandles;
  if (NameIsReadOnly(name)) return kAccessDenied;
  int fd = open(name, flags | O_CLOEXEC, 0666);
  if (fd < 0) return NameError(name, errno, flags & O_CREAT ? Transfer::Writing : Transfer::Reading);
  gHostFds[slot] = fd;
  *handle = slot;
  return 0;
}

// A write that finds no more room is no error on DOS: it transfers fewer
// bytes, and the program sees the short count. A file that reached the
// host's size limit has run out of room in the same way.
bool IsOutOfRoom(int hostError) { return hostError == ENOSPC || hostError == EFBIG; }

}  // namespace

int32_t DosFreeBytes(uint64_t blockBytes, uint64_t freeBlocks) {
  constexpr uint64_t kMost = std::numeric_limits<int32_t>::max();
  if (blockBytes != 0 && freeBlocks > kMost / blockBytes) return static_cast<int32_t>(kMost);
  return static_cast<int32_t>(blockBytes * freeBlocks);
}

uint16_t DosOpenFile(const char* name, FileHandle* handle) { return OpenHandle(name, O_RDWR, handle); }

uint16_t DosCreateFile(const char* name, FileHandle* handle) {
  return OpenHandle(name, O_WRONLY | O_CREAT | O_TRUNC, handle);
}

// Each request is one host call, so a one-byte copy costs no more than it must.
uint16_t DosReadFile(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t* transferred) {
  *transferred = 0;
  int fd = HostFd(handle);
  if (fd == kFree) return kInvalidHandle;
  while (*transferred < count) {
    ssize_t got = read(fd, buffer + *transferred, count - *transferred);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return DosErrorFor(errno, Transfer::Reading);
    if (got == 0) break;
    *transferred = static_cast<uint16_t>(*transferred + got);
  }
  return 0;
}

uint16_t DosWriteFile(FileHandle handle, const uint8_t* buffer, uint16_t count, uint16_t* transferred) {
  *transferred = 0;
  int fd = HostFd(handle);
  if (fd == kFree) return kInvalidHandle;
  while (*transferred < count) {
    ssize_t put = write(fd, buffer + *transferred, count - *transferred);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && IsOutOfRoom(errno)) break;
    if (put < 0) return DosErrorFor(errno, Transfer::Writing);
    if (put == 0) break;
    *transferred = static_cast<uint16_t>(*transferred + put);
  }
  return 0;
}

uint16_t DosSeekFile(FileHandle handle, uint32_t offset) {
  int fd = HostFd(handle);
  if (fd == kFree) return kInvalidHandle;
  if (lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) return DosErrorFor(errno, Transfer::Reading);
  return 0;
}

// A file beyond 2 GiB could not exist on a DOS drive; it reads as the largest size.
uint16_t DosFileSize(FileHandle handle, int32_t* size) {
  int fd = HostFd(handle);
  if (fd == kFree) return kInvalidHandle;
  struct stat info;
  if (fstat(fd, &info) < 0) return DosErrorFor(errno, Transfer::Reading);
  constexpr off_t kLargest = std::numeric_limits<int32_t>::max();
  *size = static_cast<int32_t>(info.st_size < kLargest ? info.st_size : kLargest);
  return 0;
}

// The handle is given back even when the host reports a fault on closing.
uint16_t DosCloseFile(FileHandle handle) {
  int fd = HostFd(handle);
  if (fd == kFree) return kInvalidHandle;
  gHostFds[handle] = kFree;
  if (close(fd) < 0 && errno != EINTR) return DosErrorFor(errno, Transfer::Writing);
  return 0;
}

uint16_t DosDeleteFile(const char* name) {
  if (NameIsReadOnly(name)) return kAccessDenied;
  if (unlink(name) < 0) return NameError(name, errno, Transfer::Writing);
  return 0;
}

int32_t DosFreeSpace() {
#ifdef DOS_FILES_TEST_HOOKS
  // Test builds only: lets a test stand in a drive that is too full.
  if (const char* forced = std::getenv("DOS_FREE_SPACE")) return static_cast<int32_t>(std::strtol(forced, nullptr, 10));
#endif
  struct statvfs drive;
  if (statvfs(".", &drive) < 0) return -1;
  return DosFreeBytes(drive.f_frsize, drive.f_bavail);
}
