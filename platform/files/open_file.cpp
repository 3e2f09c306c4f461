#include "platform/files/open_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/api/exit_codes.h"
#include "platform/posix/errno_table.h"

namespace {

// Room is reserved up to this many bytes ahead, so that reserving costs
// little beside writing; the spare room is given back at close.
constexpr off_t kMostReserveBytes = 64 * 1024;
constexpr off_t kLargestOffset = std::numeric_limits<off_t>::max();

// Bytes at or beyond the size limit cannot be written, so room is never
// reserved for them: their write must fail by itself, at its own byte.
off_t FileSizeLimit() {
  rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) < 0 || limit.rlim_cur == RLIM_INFINITY) return kLargestOffset;
  return static_cast<off_t>(std::min<rlim_t>(limit.rlim_cur, kLargestOffset));
}

off_t RoundedUp(off_t size, off_t block) { return block > 0 ? (size + block - 1) / block * block : size; }

}  // namespace

void OpenFile::Open(int fd, int folder) {
  struct stat info;
  fd_ = fd;
  folder_ = folder;
  changed_ = folder >= 0;
  bool known = fstat(fd, &info) == 0;
  device_ = known ? info.st_dev : 0;
  inode_ = known ? info.st_ino : 0;
  position_ = 0;
  holds_ = Holds::Nothing;
  bufferLength_ = 0;
  writeBehindStart_ = writeBehindEnd_ = 0;
  mayReserve_ = true;
  hostReserves_ = true;
  reserveBytes_ = kBufferBytes;
  reservedEnd_ = 0;
  fault_ = 0;
}

bool OpenFile::IsOnFile(dev_t device, ino_t inode) const { return IsOpen() && device_ == device && inode_ == inode; }

bool OpenFile::SameFileAs(const OpenFile& other) const { return other.IsOpen() && IsOnFile(other.device_, other.inode_); }

uint16_t OpenFile::Read(uint8_t* buffer, uint16_t count, uint16_t* transferred) {
  *transferred = 0;
  Flush();  // what is read must include what was written
  while (*transferred < count) {
    if (!ReadAheadHas(position_)) {
      if (uint16_t error = FillReadAhead()) return error;
      if (bufferLength_ == 0) break;  // the end of the file
    }
    *transferred = static_cast<uint16_t>(*transferred + TakeFromReadAhead(buffer + *transferred, count - *transferred));
  }
  return 0;
}

uint16_t OpenFile::Write(const uint8_t* buffer, uint16_t count, uint16_t* transferred) {
  *transferred = 0;
  if (count > 0) changed_ = true;
  if (uint16_t fault = TakeFault()) return fault;
  if (holds_ == Holds::ReadAhead) holds_ = Holds::Nothing;
  while (*transferred < count) {
    if (!CanAddPending()) Flush();
    if (uint16_t fault = TakeFault()) return fault;
    // Without a window to write behind (a drive too full to reserve room, a
    // fault met before, the file-size limit) the exact byte a full disk
    // refuses is found only by writing each request through.
    if (!MayWriteBehind(position_) && !StartWriteBehind()) {
      return WriteThrough(buffer + *transferred, count - *transferred, transferred);
    }
    *transferred = static_cast<uint16_t>(*transferred + AddPending(buffer + *transferred, count - *transferred));
  }
  return 0;
}

// The position is kept here and every transfer names its offset, so seeking
// needs no host call and cannot fail.
uint16_t OpenFile::Seek(uint32_t offset) {
  position_ = offset;
  return 0;
}

// A file beyond 2 GiB could not exist on a DOS drive; it reads as the largest size.
uint16_t OpenFile::Size(int32_t* size) {
  Flush();
  struct stat info;
  if (fstat(fd_, &info) < 0) return DosErrorFor(errno, Transfer::Reading);
  constexpr off_t kLargest = std::numeric_limits<int32_t>::max();
  *size = static_cast<int32_t>(std::min(info.st_size, kLargest));
  return 0;
}

uint16_t OpenFile::Close() {
  Flush();
  GiveBackSpareRoom();
  uint16_t fault = TakeFault();
  if (fault == 0 && changed_) fault = PutOnDisk();
  if (folder_ >= 0) close(folder_);
  int fd = fd_;
  fd_ = folder_ = -1;
  if (close(fd) < 0 && errno != EINTR && fault == 0) fault = DosErrorFor(errno, Transfer::Writing);
  return fault;
}

void OpenFile::Settle() {
  Flush();
  holds_ = Holds::Nothing;
  writeBehindStart_ = writeBehindEnd_ = 0;
}

bool OpenFile::ReadAheadHas(off_t position) const {
  return holds_ == Holds::ReadAhead && position >= bufferStart_ &&
         position < bufferStart_ + static_cast<off_t>(bufferLength_);
}

uint16_t OpenFile::FillReadAhead() {
  holds_ = Holds::Nothing;
  ssize_t got;
  do {
    got = pread(fd_, buffer_.data(), kBufferBytes, position_);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return DosErrorFor(errno, Transfer::Reading);
  holds_ = Holds::ReadAhead;
  bufferStart_ = position_;
  bufferLength_ = static_cast<size_t>(got);
  return 0;
}

size_t OpenFile::TakeFromReadAhead(uint8_t* to, size_t count) {
  size_t offset = static_cast<size_t>(position_ - bufferStart_);
  size_t taken = std::min(count, bufferLength_ - offset);
  std::memcpy(to, buffer_.data() + offset, taken);
  position_ += static_cast<off_t>(taken);
  return taken;
}

bool OpenFile::CanAddPending() const {
  if (holds_ != Holds::PendingWrites) return true;
  return position_ == bufferStart_ + static_cast<off_t>(bufferLength_) && bufferLength_ < kBufferBytes &&
         MayWriteBehind(position_);
}

size_t OpenFile::AddPending(const uint8_t* from, size_t count) {
  if (holds_ != Holds::PendingWrites) {
    holds_ = Holds::PendingWrites;
    bufferStart_ = position_;
    bufferLength_ = 0;
  }
  size_t added = std::min({count, kBufferBytes - bufferLength_, static_cast<size_t>(writeBehindEnd_ - position_)});
  std::memcpy(buffer_.data() + bufferLength_, from, added);
  bufferLength_ += added;
  position_ += static_cast<off_t>(added);
  return added;
}

bool OpenFile::MayWriteBehind(off_t position) const { return position >= writeBehindStart_ && position < writeBehindEnd_; }

// KEEP_SIZE reserves the blocks without changing the file's size, so the
// reservation is invisible to the program and to every other reader. Near a
// full drive a smaller reservation may still fit; a drive where not even
// one buffer's worth fits is written through for the rest of this handle's
// life. A drive that cannot reserve at all (ext2) has its writes held back
// all the same, as DOS's buffers held them: a program that looks at the free
// space first (the patcher) then meets a full disk only where another
// program fills it meanwhile, as a write fault at a later write or the close.
bool OpenFile::StartWriteBehind() {
  off_t end = mayReserve_ ? ReservationEnd() : position_;
  if (end <= position_) return false;
  if (hostReserves_ && !ReserveRoom(end)) return false;
  writeBehindStart_ = position_;
  writeBehindEnd_ = end;
  reserveBytes_ = std::min(2 * reserveBytes_, kMostReserveBytes);
  return true;
}

// True when the room up to `end` is reserved, or the drive cannot reserve.
bool OpenFile::ReserveRoom(off_t end) {
  int result;
  do {
    result = fallocate(fd_, FALLOC_FL_KEEP_SIZE, position_, end - position_);
  } while (result < 0 && errno == EINTR);
  if (result == 0) {
    reservedEnd_ = std::max(reservedEnd_, end);
    return true;
  }
  if (errno == EOPNOTSUPP || errno == ENOSYS) {
    hostReserves_ = false;
    return true;
  }
  bool smallerMayFit = IsOutOfRoom(errno) && reserveBytes_ > static_cast<off_t>(kBufferBytes);
  if (smallerMayFit) reserveBytes_ /= 2;
  mayReserve_ = smallerMayFit;
  return false;
}

// Reservations start at one buffer and grow, so a small file is not given
// room it must hand back. They end where a buffer of the file ends, as a
// block of the drive does, so that none takes a block for a few bytes.
// Inside the file only its holes need room, and a reservation there stops
// at the end.
off_t OpenFile::ReservationEnd() const {
  struct stat info;
  if (fstat(fd_, &info) < 0) return position_;
  off_t blockEnd = RoundedUp(position_ + 1, kBufferBytes);
  off_t end = std::min(blockEnd + reserveBytes_ - static_cast<off_t>(kBufferBytes), FileSizeLimit());
  return position_ < info.st_size ? std::min(end, info.st_size) : end;
}

// The pending bytes are dropped also when they cannot be written: the fault
// is what the program is told, at its next write or its close.
void OpenFile::Flush() {
  if (holds_ != Holds::PendingWrites) return;
  holds_ = Holds::Nothing;
  size_t done = 0;
  while (done < bufferLength_) {
    ssize_t put = pwrite(fd_, buffer_.data() + done, bufferLength_ - done, bufferStart_ + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return RememberFault(put < 0 ? errno : EIO);
    done += static_cast<size_t>(put);
  }
}

// Bytes the program was told were written are lost: that is a write fault,
// whatever the host called it. From then on every write goes through, so its
// own error is seen at once.
void OpenFile::RememberFault(int hostError) {
  if (fault_ == 0) fault_ = DosErrorFor(IsOutOfRoom(hostError) ? EIO : hostError, Transfer::Writing);
  mayReserve_ = false;
  writeBehindStart_ = writeBehindEnd_ = 0;
}

uint16_t OpenFile::TakeFault() {
  uint16_t fault = fault_;
  fault_ = 0;
  return fault;
}

// Cutting the file at its own size frees the blocks reserved beyond the one
// that holds its last byte, and changes nothing else. Should the host
// refuse, every byte is written all the same; only the spare room stays taken.
void OpenFile::GiveBackSpareRoom() {
  struct stat info;
  if (reservedEnd_ > 0 && fstat(fd_, &info) == 0 && reservedEnd_ > RoundedUp(info.st_size, info.st_blksize)) {
    [[maybe_unused]] int ignored = ftruncate(fd_, info.st_size);
  }
  reservedEnd_ = 0;
}

// The host keeps written bytes in memory for a while; DOS's close has them on
// the disk. A backup must be there before the file it saves is changed, or a
// power cut could leave a changed file beside an empty backup; a new name
// lasts only once its folder is written too. The folder's sync is this
// layer's promise, not DOS's: where the file system answers that it cannot
// sync a folder (EINVAL), the name is left to it.
uint16_t OpenFile::PutOnDisk() {
  for (int fd : {fd_, folder_}) {
    if (fd < 0 || fsync(fd) == 0 || (fd == folder_ && errno == EINVAL)) continue;
    return IsOutOfRoom(errno) ? kDiskWriteError : DosErrorFor(errno, Transfer::Writing);
  }
  return 0;
}

// Adds to *transferred what it writes, straight to the host.
uint16_t OpenFile::WriteThrough(const uint8_t* from, size_t count, uint16_t* transferred) {
  while (count > 0) {
    ssize_t put = pwrite(fd_, from, count, position_);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && IsOutOfRoom(errno)) break;
    if (put < 0) return DosErrorFor(errno, Transfer::Writing);
    if (put == 0) break;
    from += put;
    count -= static_cast<size_t>(put);
    position_ += put;
    *transferred = static_cast<uint16_t>(*transferred + put);
  }
  return 0;
}
