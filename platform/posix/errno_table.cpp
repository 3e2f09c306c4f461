/*
 * Turns a host errno into a DOS error code by searching a small table from the top, and separately
 * picks out the errors that mean no room is left.
 */
#include "platform/posix/errno_table.h"

#include <cerrno>

#include "platform/api/exit_codes.h"

namespace {

struct ErrorMapping {
  int hostError;
  uint16_t whenReading;
  uint16_t whenWriting;
};

// Only EIO depends on the direction: reading gives kReadFault, writing kWriteFault.
constexpr ErrorMapping kErrorTable[] = {
    {ENOENT, kFileNotFound, kFileNotFound},
    {ENOTDIR, kPathNotFound, kPathNotFound},
    {EMFILE, kNoHandlesLeft, kNoHandlesLeft},
    {ENFILE, kNoHandlesLeft, kNoHandlesLeft},
    {EACCES, kAccessDenied, kAccessDenied},
    {EPERM, kAccessDenied, kAccessDenied},
    {EISDIR, kAccessDenied, kAccessDenied},
    {EBADF, kInvalidHandle, kInvalidHandle},
    {EROFS, kWriteProtected, kWriteProtected},
    {ENXIO, kDriveNotReady, kDriveNotReady},
    {ENODEV, kDriveNotReady, kDriveNotReady},
    {ENOMEDIUM, kDriveNotReady, kDriveNotReady},
    {EIO, kReadFault, kWriteFault},
};

}  // namespace

uint16_t DosErrorFor(int hostError, Transfer transfer) {
  for (const ErrorMapping& mapping : kErrorTable) {
    if (mapping.hostError != hostError) continue;
    return transfer == Transfer::Reading ? mapping.whenReading : mapping.whenWriting;
  }
  // ENOSPC, EDQUOT and EFBIG have no row and would end here too, so a writer must ask IsOutOfRoom
  // first to treat them as a short count.
  return kGeneralFailure;
}

bool IsOutOfRoom(int hostError) { return hostError == ENOSPC || hostError == EDQUOT || hostError == EFBIG; }
