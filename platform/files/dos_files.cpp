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
#include <cstring>
#include <limits>
#include <string>

#include "platform/files/free_space.h"
#include "platform/files/host_errors.h"
#include "platform/files/open_file.h"

namespace {

// DOS gives a program 20 handles, the first five taken by the standard devices.
constexpr FileHandle kFirstFileHandle = 5;
constexpr FileHandle kHandleCount = 20;
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kNoHandles = 4;
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kInvalidHandle = 6;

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

// A file about to be truncated must first take what other handles wrote to
// it, for the truncation to remove it.
void SettleHandlesOn(const struct stat& info) {
  for (OpenFile& file : gTable.files)
    if (file.IsOnFile(info.st_dev, info.st_ino)) file.Settle();
}

bool FreeHandle(FileHandle* handle) {
  for (FileHandle h = kFirstFileHandle; h < kHandleCount; ++h) {
    if (gTable.files[h].IsOpen()) continue;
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

// DOS has no named pipes or sockets; opening one here would block the
// program (a pipe with no writer never ends a copy), so they are refused.
bool IsPipeOrSocket(const struct stat& info) { return S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode); }

bool NameIsReadOnly(const char* name) {
  struct stat info;
  return stat(name, &info) == 0 && IsReadOnly(info);
}

uint16_t OpenHandle(const char* name, int flags, FileHandle* handle) {
  FileHandle slot;
  if (!FreeHandle(&slot)) return kNoHandles;
  struct stat info;
  if (stat(name, &info) == 0) {
    if (IsReadOnly(info) || IsPipeOrSocket(info)) return kAccessDenied;
    SettleHandlesOn(info);
  }
  int fd = open(name, flags | O_CLOEXEC, 0666);
  if (fd < 0) return NameError(name, errno, flags & O_CREAT ? Transfer::Writing : Transfer::Reading);
  gTable.files[slot].Open(fd);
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

uint16_t DosOpenFile(const char* name, FileHandle* handle) { return OpenHandle(name, O_RDWR, handle); }

uint16_t DosCreateFile(const char* name, FileHandle* handle) {
  return OpenHandle(name, O_WRONLY | O_CREAT | O_TRUNC, handle);
}

uint16_t DosReadFile(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t* transferred) {
  *transferred = 0;
  OpenFile* file = FileInUse(handle);
  return file ? file->Read(buffer, count, transferred) : kInvalidHandle;
}

uint16_t DosWriteFile(FileHandle handle, const uint8_t* buffer, uint16_t count, uint16_t* transferred) {
  *transferred = 0;
  OpenFile* file = FileInUse(handle);
  return file ? file->Write(buffer, count, transferred) : kInvalidHandle;
}

uint16_t DosSeekFile(FileHandle handle, uint32_t offset) {
  OpenFile* file = FileOf(handle);
  return file ? file->Seek(offset) : kInvalidHandle;
}

uint16_t DosFileSize(FileHandle handle, int32_t* size) {
  OpenFile* file = FileInUse(handle);
  return file ? file->Size(size) : kInvalidHandle;
}

uint16_t DosCloseFile(FileHandle handle) {
  OpenFile* file = FileInUse(handle);
  if (!file) return kInvalidHandle;
  ForgetSharers(handle);
  return file->Close();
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
