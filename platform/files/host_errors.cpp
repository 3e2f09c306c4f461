#include "platform/files/host_errors.h"

#include <cerrno>

namespace {

struct ErrorMapping {
  int hostError;
  uint16_t whenReading;
  uint16_t whenWriting;
};

// 150 plus the critical-error number is how the runtime reports disk errors.
constexpr ErrorMapping kErrorTable[] = {
    {ENOENT, 2, 2},      // file not found
    {ENOTDIR, 3, 3},     // path not found
    {EMFILE, 4, 4},      // no handles left
    {ENFILE, 4, 4},
    {EACCES, 5, 5},      // access denied
    {EPERM, 5, 5},
    {EISDIR, 5, 5},
    {EBADF, 6, 6},       // invalid handle
    {EROFS, 150, 150},   // write-protected
    {ENXIO, 152, 152},   // drive not ready
    {ENODEV, 152, 152},
    {ENOMEDIUM, 152, 152},
    {EIO, 161, 160},     // read fault, write fault
};

constexpr uint16_t kGeneralFailure = 162;

}  // namespace

uint16_t DosErrorFor(int hostError, Transfer transfer) {
  for (const ErrorMapping& mapping : kErrorTable) {
    if (mapping.hostError != hostError) continue;
    return transfer == Transfer::Reading ? mapping.whenReading : mapping.whenWriting;
  }
  return kGeneralFailure;
}

bool IsOutOfRoom(int hostError) { return hostError == ENOSPC || hostError == EDQUOT || hostError == EFBIG; }
