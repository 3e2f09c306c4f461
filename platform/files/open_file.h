// One DOS handle's host file, a regular file, with the buffer DOS kept for it.
// A program that reads or writes one byte per request would otherwise pay a
// host call per byte. Bytes are read ahead a buffer at a time, and written
// behind where room on the disk has been reserved for them beforehand, so a
// disk that fills still cuts a write short at the very byte that found no
// room. On a drive that cannot reserve room they are written behind all the
// same, as DOS wrote them, and a disk filled meanwhile by another program
// shows as a write fault (160) at a later write or at the close.
#pragma once
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>

class OpenFile {
 public:
  bool IsOpen() const { return fd_ >= 0; }
  bool IsCreated() const { return folder_ >= 0; }
  // Takes over a descriptor of a regular file just opened by the host, and
  // for a created file the descriptor of its folder (else -1).
  void Open(int fd, int folder);
  // The calls below return 0 or a DOS error code, as the DOS file services do.
  uint16_t Read(uint8_t* buffer, uint16_t count, uint16_t* transferred);
  uint16_t Write(const uint8_t* buffer, uint16_t count, uint16_t* transferred);
  uint16_t Seek(uint32_t offset);
  uint16_t Size(int32_t* size);
  // Writes what is pending, puts what the handle changed on the disk (the file,
  // and the folder of a created file), and gives the descriptors back, also on
  // a fault. 101 when the disk turns out to have no room for bytes already
  // taken (delayed allocation, quotas): the runtime's disk write error, as
  // for a short write.
  uint16_t Close();

  // Another handle on the same file must not find stale bytes in this one's
  // buffer, nor lose its writes behind this one's: it writes out what is
  // pending and forgets what it read and reserved. A write fault is kept for
  // this handle's next write or its close.
  void Settle();
  bool SameFileAs(const OpenFile& other) const;
  bool IsOnFile(dev_t device, ino_t inode) const;

 private:
  enum class Holds { Nothing, ReadAhead, PendingWrites };

  bool ReadAheadHas(off_t position) const;
  uint16_t FillReadAhead();
  size_t TakeFromReadAhead(uint8_t* to, size_t count);
  bool CanAddPending() const;
  size_t AddPending(const uint8_t* from, size_t count);
  bool MayWriteBehind(off_t position) const;
  bool StartWriteBehind();
  bool ReserveRoom(off_t end);
  off_t ReservationEnd() const;
  void Flush();
  void RememberFault(int hostError);
  uint16_t TakeFault();
  void GiveBackSpareRoom();
  uint16_t PutOnDisk();
  uint16_t WriteThrough(const uint8_t* from, size_t count, uint16_t* transferred);

  static constexpr size_t kBufferBytes = 4096;

  int fd_ = -1;
  int folder_ = -1;
  bool changed_ = false;  // created or written: to be put on the disk at the close
  dev_t device_ = 0;
  ino_t inode_ = 0;
  off_t position_ = 0;  // of the program, whatever is still in the buffer
  // The buffer holds bytes read ahead or bytes waiting to be written, never both.
  Holds holds_ = Holds::Nothing;
  off_t bufferStart_ = 0;
  size_t bufferLength_ = 0;
  // Bytes in [writeBehindStart_, writeBehindEnd_) may wait in the buffer: room
  // is reserved for them, or the host cannot reserve any.
  off_t writeBehindStart_ = 0;
  off_t writeBehindEnd_ = 0;
  bool mayReserve_ = true;
  bool hostReserves_ = true;  // false once the drive has answered that it cannot
  off_t reserveBytes_ = kBufferBytes;  // the next reservation's length
  off_t reservedEnd_ = 0;  // the furthest reservation, to give back what the file did not use
  uint16_t fault_ = 0;     // met while writing out pending bytes, not yet reported
  std::array<uint8_t, kBufferBytes> buffer_;
};
