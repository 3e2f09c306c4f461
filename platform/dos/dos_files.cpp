// The DOS file services over interrupt 21h. A critical disk error reaches
// the program's handler (start.S), which fails the call: DOS then returns
// error 83, and the caller gets 150 plus the error number the handler kept.
#include "platform/api/dos_files.h"

#include "platform/api/exit_codes.h"
#include "platform/dos/real_mode.h"
#include "platform/dos/test_hooks.h"

extern "C" volatile uint16_t dos_critical_error;

namespace {

constexpr uint16_t kFailedOnCriticalError = 83;
constexpr uint16_t kInvalidDrive = 0xFFFF;
constexpr int32_t kMostFreeBytes = 0x7FFFFFFF;

// DOS functions, in AH (with AL where it selects).
constexpr uint16_t kCreate = 0x3C00;
constexpr uint16_t kOpenReadWrite = 0x3D02;
constexpr uint16_t kClose = 0x3E00;
constexpr uint16_t kRead = 0x3F00;
constexpr uint16_t kWrite = 0x4000;
constexpr uint16_t kDelete = 0x4100;
constexpr uint16_t kSeekFromStart = 0x4200;
constexpr uint16_t kSeekFromHere = 0x4201;
constexpr uint16_t kSeekFromEnd = 0x4202;
constexpr uint16_t kCommit = 0x6800;
constexpr uint16_t kFreeSpace = 0x3600;
constexpr uint16_t kGetVersion = 0x3000;

// The commit came with DOS 3.3; versions read as major << 8 | minor.
constexpr uint16_t kFirstVersionWithCommit = 3 << 8 | 30;
enum class Commit : uint8_t { NotAsked, Exists, Missing };
Commit gCommit = Commit::NotAsked;

uint16_t Near(const void* pointer) { return static_cast<uint16_t>(reinterpret_cast<uint32_t>(pointer)); }

uint16_t ErrorOf(const Registers& r) {
  if (!r.carry) return 0;
  return r.ax == kFailedOnCriticalError ? static_cast<uint16_t>(kCriticalErrorBase + dos_critical_error) : r.ax;
}

uint16_t Call(Registers& r) {
  CallDos(r);
  return ErrorOf(r);
}

// The handles the program has open, one bit each: DOS gives a program 20.
uint32_t gOpenHandles = 0;

uint32_t HandleBit(FileHandle handle) { return handle < 32 ? 1u << handle : 0; }

uint16_t OpenWith(uint16_t function, const char* name, FileHandle* handle) {
  Registers r;
  r.ax = function;
  r.dx = Near(name);
  uint16_t error = Call(r);
  if (error != 0) return error;
  *handle = r.ax;
  gOpenHandles |= HandleBit(r.ax);
  return 0;
}

uint16_t Transfer(uint16_t function, FileHandle handle, const uint8_t* buffer, uint16_t count, uint16_t* transferred) {
  Registers r;
  r.ax = function;
  r.bx = handle;
  r.cx = count;
  r.dx = Near(buffer);
  uint16_t error = Call(r);
  *transferred = error == 0 ? r.ax : 0;
  return error;
}

uint16_t Seek(uint16_t function, FileHandle handle, uint32_t offset, uint32_t* position) {
  Registers r;
  r.ax = function;
  r.bx = handle;
  r.cx = static_cast<uint16_t>(offset >> 16);
  r.dx = static_cast<uint16_t>(offset);
  uint16_t error = Call(r);
  if (error == 0) *position = static_cast<uint32_t>(r.dx) << 16 | r.ax;
  return error;
}

uint16_t DosVersion() {
  Registers r;
  r.ax = kGetVersion;
  CallDos(r);
  uint16_t version = static_cast<uint16_t>((r.ax & 0xFF) << 8 | r.ax >> 8);
  return kTestHooks ? HookDosVersion(version) : version;
}

// An older DOS has no commit: there the close alone writes the file out,
// as it did for every program of its time. DOS is asked once, at the first close.
bool CommitExists() {
  if (gCommit == Commit::NotAsked) gCommit = DosVersion() >= kFirstVersionWithCommit ? Commit::Exists : Commit::Missing;
  return gCommit == Commit::Exists;
}

uint16_t CommitFile(FileHandle handle) {
  if (!CommitExists()) return 0;
  if (kTestHooks) HookCommit();
  Registers commit;
  commit.ax = kCommit;
  commit.bx = handle;
  return Call(commit);
}

// DOSBox keeps one sector of each handle's file on a disk image and writes
// it back when the handle is closed, changed or not; DOS closes the handles
// a program leaves open (the patcher's existence test leaves one on
// BASE.DAT) when it ends, which would put back a sector as it was before
// the patch. A seek has DOSBox read the handle's sector afresh, and costs
// DOS one call: so after each close, every handle still open is sought
// where it stands.
void RereadOpenFiles() {
  for (FileHandle handle = 0; handle < 32; ++handle) {
    uint32_t position;
    if (gOpenHandles & HandleBit(handle)) Seek(kSeekFromHere, handle, 0, &position);
  }
}

}  // namespace

uint16_t DosOpenFile(const char* name, FileHandle* handle) { return OpenWith(kOpenReadWrite, name, handle); }

uint16_t DosCreateFile(const char* name, FileHandle* handle) { return OpenWith(kCreate, name, handle); }

uint16_t DosReadFile(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t* transferred) {
  return Transfer(kRead, handle, buffer, count, transferred);
}

uint16_t DosWriteFile(FileHandle handle, const uint8_t* buffer, uint16_t count, uint16_t* transferred) {
  return Transfer(kWrite, handle, buffer, count, transferred);
}

uint16_t DosSeekFile(FileHandle handle, uint32_t offset) {
  uint32_t position;
  return Seek(kSeekFromStart, handle, offset, &position);
}

// The size is where the end is; the position is put back afterwards.
uint16_t DosFileSize(FileHandle handle, int32_t* size) {
  uint32_t here, end, back;
  if (uint16_t error = Seek(kSeekFromHere, handle, 0, &here)) return error;
  if (uint16_t error = Seek(kSeekFromEnd, handle, 0, &end)) return error;
  if (uint16_t error = Seek(kSeekFromStart, handle, here, &back)) return error;
  *size = static_cast<int32_t>(end);
  return 0;
}

// What was written is committed to the disk before the handle goes, where
// DOS can: the patcher changes BASE.DAT only after closing a complete BASE.BAK.
uint16_t DosCloseFile(FileHandle handle) {
  if (uint16_t error = CommitFile(handle)) return error;
  Registers close;
  close.ax = kClose;
  close.bx = handle;
  if (uint16_t error = Call(close)) return error;
  gOpenHandles &= ~HandleBit(handle);
  RereadOpenFiles();
  return 0;
}

uint16_t DosDeleteFile(const char* name) {
  Registers r;
  r.ax = kDelete;
  r.dx = Near(name);
  return Call(r);
}

int32_t DosFreeSpace() {
  Registers r;
  r.ax = kFreeSpace;  // DL = 0: the current drive
  CallDos(r);
  if (r.ax == kInvalidDrive) return -1;
  uint32_t clusterBytes = static_cast<uint32_t>(r.ax) * r.cx;
  if (clusterBytes != 0 && r.bx > kMostFreeBytes / clusterBytes) return kMostFreeBytes;
  return static_cast<int32_t>(clusterBytes * r.bx);
}
