// The DOS file services over the host's file system: names are relative to
// the current directory, handles index a table of open host files.
#include "platform/api/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/api/exit_codes.h"
#include "platform/files/dos_names.h"
#include "platform/files/file_locks.h"
#include "platform/files/free_space.h"
#include "platform/files/open_file.h"
#include "platform/posix/end_request.h"
#include "platform/posix/errno_table.h"

namespace {

// DOS gives a program 20 handles, the first five taken by the standard devices.
constexpr FileHandle kFirstFileHandle = 5;
constexpr FileHandle kHandleCount = 20;

struct HandleTable {
  std::array<OpenFile, kHandleCount> files;
  // For each handle, the other handles open on the same file, one bit each.
  std::array<uint32_t, kHandleCount> sharers{};
  // DOS closes a program's files when it ends, writing out what their buffers still hold.
  ~HandleTable() {
    for (OpenFile& file : files)
      if (file.IsOpen()) file.Close();
  }
};

HandleTable gTable;

// A program that saves a file before it changes another (the patcher's
// backup, then its patch) must not be cut off between the two halves of the
// change by a signal's request to end: from the close of a file it created to
// the next close, the request waits and is taken once that close is done.
bool gEndWaits = false;

void TakeEndRequestUnlessItWaits() {
  if (!gEndWaits) TakeEndRequest();
}

// A created file's close, once it has succeeded, opens the span; the next
// close ends it, and the request that waited is taken once that close has
// succeeded too (a failed one is the program's to report).
void FollowChangeSpan(bool created, uint16_t closed) {
  if (gEndWaits) {
    gEndWaits = false;
    if (closed == 0) TakeEndRequest();
  } else {
    gEndWaits = created && closed == 0;
  }
}

OpenFile* FileOf(FileHandle handle) {
  return handle < kHandleCount && gTable.files[handle].IsOpen() ? &gTable.files[handle] : nullptr;
}

// Only the handle used last keeps buffered bytes of a file, so that handles
// on the same file see each other's writes as they would with no buffers.
OpenFile* FileInUse(FileHandle handle) {
  OpenFile* file = FileOf(handle);
  if (!file) return nullptr;
  for (uint32_t others = gTable.sharers[handle]; others != 0; others &= others - 1) {
    gTable.files[std::countr_zero(others)].Settle();
  }
  return file;
}

void NoteSharers(FileHandle handle) {
  for (FileHandle other = kFirstFileHandle; other < kHandleCount; ++other) {
    if (other == handle || !gTable.files[other].SameFileAs(gTable.files[handle])) continue;
    gTable.sharers[handle] |= 1u << other;
    gTable.sharers[other] |= 1u << handle;
  }
}

void ForgetSharers(FileHandle handle) {
  for (uint32_t& others : gTable.sharers) others &= ~(1u << handle);
  gTable.sharers[handle] = 0;
}

bool FreeHandle(FileHandle* handle) {
  for (FileHandle h = kFirstFileHandle; h < kHandleCount; ++h) {
    if (gTable.files[h].IsOpen()) continue;
    *handle = h;
    return true;
  }
  return false;
}

bool IsOpenHere(const struct stat& info) {
  for (const OpenFile& file : gTable.files)
    if (file.IsOnFile(info.st_dev, info.st_ino)) return true;
  return false;
}

bool DirectoryPartExists(const char* name) {
  struct stat info;
  return stat(FolderOf(name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A missing name is "file not found" only when its directory is there.
uint16_t NameError(const char* name, int hostError, Transfer transfer) {
  if (hostError == ENOENT && !DirectoryPartExists(name)) return kPathNotFound;
  return DosErrorFor(hostError, transfer);
}

// DOS's read-only attribute is the owner's write permission. It is tested here
// because the superuser's open ignores permission bits, and DOS refuses a
// read-only file to everyone.
bool IsReadOnly(const struct stat& info) { return (info.st_mode & S_IWUSR) == 0; }

// DOS opens files only: no devices (a link to /dev/zero would be copied until
// the disk is full, one to /dev/null would swallow the backup), no named pipes
// or sockets (a pipe with no writer never ends a copy), no folders.
bool IsRefused(const struct stat& info) { return !S_ISREG(info.st_mode) || IsReadOnly(info); }

bool NameIsReadOnly(const char* name) {
  struct stat info;
  return stat(name, &info) == 0 && IsReadOnly(info);
}

enum class Access { Open, Create };

// What an open descriptor must pass before it becomes a handle, tested on the
// file it reached, so that a name changed since the first look cannot slip
// through. Creating is refused on a file this program has open under any
// name: its truncation would destroy the file being read. It is refused, too,
// on a file with a second name: DOS's create makes a file of this folder, and
// emptying one that is also known elsewhere would write through to wherever
// that name lies.
uint16_t Admit(int fd, Access access) {
  struct stat info;
  if (fstat(fd, &info) < 0) return DosErrorFor(errno, Transfer::Reading);
  if (IsRefused(info)) return kAccessDenied;
  if (access == Access::Create && (IsOpenHere(info) || info.st_nlink > 1)) return kAccessDenied;
  return HoldForThisProcess(fd, info);
}

// A symbolic link at a created name is refused by the open itself
// (O_NOFOLLOW), so that no other process can swap one in after a look: a
// link's target may lie anywhere, outside the folder and owned by another.
uint16_t OpenError(const char* path, int hostError, Access access) {
  if (access == Access::Open) return NameError(path, hostError, Transfer::Reading);
  return hostError == ELOOP ? kAccessDenied : NameError(path, hostError, Transfer::Writing);
}

// A created file is emptied only once it has passed and is locked, so that a
// refused create leaves the file as it was. Its folder is kept open to be
// synced with it at the close, since the file's name may be new there.
uint16_t Empty(int fd, const std::string& path, int* folder) {
  *folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (*folder < 0) return DosErrorFor(errno, Transfer::Writing);
  if (ftruncate(fd, 0) == 0) return 0;
  uint16_t error = DosErrorFor(errno, Transfer::Writing);
  close(*folder);
  return error;
}

// The name is looked at before it is opened, so that a device or a pipe is
// never opened at all; O_NONBLOCK keeps one swapped in meanwhile from
// blocking the open, and means nothing to the regular files that pass.
uint16_t OpenHandle(const char* name, Access access, FileHandle* handle) {
  FileHandle slot;
  if (!FreeHandle(&slot)) return kNoHandlesLeft;
  HostName host = LookUpName(name);
  if (access == Access::Open && host.found == HostName::Several) return kFileNotFound;
  const char* path = host.path.c_str();
  struct stat info;
  if (stat(path, &info) == 0 && IsRefused(info)) return kAccessDenied;
  int flags = access == Access::Create ? O_WRONLY | O_CREAT | O_NOFOLLOW : O_RDWR;
  int fd = open(path, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return OpenError(path, errno, access);
  int folder = -1;
  uint16_t refused = Admit(fd, access);
  if (refused == 0 && access == Access::Create) refused = Empty(fd, host.path, &folder);
  if (refused) {
    close(fd);
    return refused;
  }
  gTable.files[slot].Open(fd, folder);
  NoteSharers(slot);
  *handle = slot;
  return 0;
}

}  // namespace

int32_t DosFreeBytes(uint64_t blockBytes, uint64_t freeBlocks) {
  constexpr uint64_t kMost = std::numeric_limits<int32_t>::max();
  if (blockBytes != 0 && freeBlocks > kMost / blockBytes) return static_cast<int32_t>(kMost);
  return static_cast<int32_t>(blockBytes * freeBlocks);
}

uint16_t DosOpenFile(const char* name, FileHandle* handle) {
  TakeEndRequestUnlessItWaits();
  return OpenHandle(name, Access::Open, handle);
}

uint16_t DosCreateFile(const char* name, FileHandle* handle) {
  TakeEndRequestUnlessItWaits();
  return OpenHandle(name, Access::Create, handle);
}

uint16_t DosReadFile(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t* transferred) {
  TakeEndRequestUnlessItWaits();
  *transferred = 0;
  OpenFile* file = FileInUse(handle);
  return file ? file->Read(buffer, count, transferred) : kInvalidHandle;
}

uint16_t DosWriteFile(FileHandle handle, const uint8_t* buffer, uint16_t count, uint16_t* transferred) {
  TakeEndRequestUnlessItWaits();
  *transferred = 0;
  OpenFile* file = FileInUse(handle);
  uint16_t result = file ? file->Write(buffer, count, transferred) : kInvalidHandle;
#ifdef DOS_FILES_TEST_HOOKS
  // Test builds only: a signal's request to end, noted as its handler would
  // note it, once the n-th write is done.
  static long writes = 0;
  if (const char* at = std::getenv("DOS_END_REQUEST_AFTER_WRITE"); at && ++writes == std::strtol(at, nullptr, 10)) {
    gRequestedEndSignal = SIGTERM;
  }
#endif
  return result;
}

uint16_t DosSeekFile(FileHandle handle, uint32_t offset) {
  TakeEndRequestUnlessItWaits();
  OpenFile* file = FileOf(handle);
  return file ? file->Seek(offset) : kInvalidHandle;
}

uint16_t DosFileSize(FileHandle handle, int32_t* size) {
  TakeEndRequestUnlessItWaits();
  OpenFile* file = FileInUse(handle);
  return file ? file->Size(size) : kInvalidHandle;
}

uint16_t DosCloseFile(FileHandle handle) {
  TakeEndRequestUnlessItWaits();
  OpenFile* file = FileInUse(handle);
  if (!file) return kInvalidHandle;
  ForgetSharers(handle);
  bool created = file->IsCreated();
  uint16_t closed = file->Close();
  FollowChangeSpan(created, closed);
  return closed;
}

uint16_t DosDeleteFile(const char* name) {
  TakeEndRequestUnlessItWaits();
  HostName host = LookUpName(name);
  if (host.found == HostName::Several) return kFileNotFound;
  const char* path = host.path.c_str();
  if (NameIsReadOnly(path)) return kAccessDenied;
  if (unlink(path) < 0) return NameError(path, errno, Transfer::Writing);
  return 0;
}

int32_t DosFreeSpace() {
  TakeEndRequestUnlessItWaits();
#ifdef DOS_FILES_TEST_HOOKS
  // Test builds only: lets a test stand in a drive that is too full.
  if (const char* forced = std::getenv("DOS_FREE_SPACE")) return static_cast<int32_t>(std::strtol(forced, nullptr, 10));
#endif
  struct statvfs drive;
  if (statvfs(".", &drive) < 0) return -1;
  return DosFreeBytes(drive.f_frsize, drive.f_bavail);
}
