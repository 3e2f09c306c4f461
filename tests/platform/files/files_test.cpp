// The DOS file services over the host's file system, in a folder of their own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/api/dos_files.h"
#include "platform/files/free_space.h"
#include "platform/posix/errno_table.h"
#include "tests/support/files.h"

namespace {

void MakeReadOnly(const fs::path& file) { fs::permissions(file, fs::perms::owner_read | fs::perms::group_read); }

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  return bytes;
}

std::string ReadThrough(FileHandle handle, uint16_t count) {
  std::string bytes(count, '\0');
  uint16_t transferred = 0;
  EXPECT_EQ(DosReadFile(handle, reinterpret_cast<uint8_t*>(bytes.data()), count, &transferred), 0);
  bytes.resize(transferred);
  return bytes;
}

uint16_t WriteThrough(FileHandle handle, const std::string& bytes) {
  uint16_t transferred = 0;
  EXPECT_EQ(DosWriteFile(handle, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &transferred), 0);
  return transferred;
}

// The patcher's backup loop: one byte per read and per write, until a read
// finds the end or a write comes up short. Returns the bytes written.
size_t CopyByteByByte(FileHandle from, FileHandle to) {
  size_t copied = 0;
  uint8_t byte;
  uint16_t read, written;
  do {
    EXPECT_EQ(DosReadFile(from, &byte, 1, &read), 0);
    EXPECT_EQ(DosWriteFile(to, &byte, read, &written), 0);
    copied += written;
  } while (read == 1 && written == read);
  return copied;
}

// Writes `from` in requests of `requestBytes` until one comes up short.
// Returns the bytes written.
size_t WriteInRequests(FileHandle handle, const std::string& from, size_t requestBytes) {
  size_t written = 0;
  while (written < from.size()) {
    std::string request = from.substr(written, requestBytes);
    uint16_t put = WriteThrough(handle, request);
    written += put;
    if (put < request.size()) break;
  }
  return written;
}

int64_t AllocatedBytes(const fs::path& file) {
  struct stat info;
  EXPECT_EQ(stat(file.c_str(), &info), 0);
  return int64_t{info.st_blocks} * 512;
}

// Runs each test in a fresh current directory, as the names are relative to it.
class DosFiles : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(folder_.path());
  }
  void TearDown() override {
    for (FileHandle handle : open_) DosCloseFile(handle);
    fs::current_path(previous_);
  }
  FileHandle Open(const char* name) {
    FileHandle handle = 0;
    EXPECT_EQ(DosOpenFile(name, &handle), 0) << name;
    open_.push_back(handle);
    return handle;
  }
  FileHandle Create(const char* name) {
    FileHandle handle = 0;
    EXPECT_EQ(DosCreateFile(name, &handle), 0) << name;
    open_.push_back(handle);
    return handle;
  }
  uint16_t Close(FileHandle handle) {
    std::erase(open_, handle);
    return DosCloseFile(handle);
  }
  // Sizes that cross the buffers and the growing reservations, and end inside them.
  void CheckOneByteCopies(const std::string& folder) {
    const std::string from = folder + "from", to = folder + "to";
    for (size_t size : {0, 1, 4095, 4096, 4097, 140000}) {
      SCOPED_TRACE(size);
      WriteBytes(from, Pattern(size));
      FileHandle source = Open(from.c_str());
      FileHandle copy = Create(to.c_str());
      EXPECT_EQ(CopyByteByByte(source, copy), size);
      EXPECT_EQ(Close(source), 0);
      EXPECT_EQ(Close(copy), 0);
      EXPECT_EQ(ReadBytes(to), Pattern(size));
    }
  }
  void CheckReadAfterWrite(const std::string& folder) {
    const std::string name = folder + "data";
    WriteBytes(name, "abcdefgh");
    FileHandle handle = Open(name.c_str());
    EXPECT_EQ(ReadThrough(handle, 2), "ab");
    EXPECT_EQ(WriteThrough(handle, "XY"), 2);
    EXPECT_EQ(ReadThrough(handle, 2), "ef");
    EXPECT_EQ(WriteThrough(handle, "Z"), 1);
    ASSERT_EQ(DosSeekFile(handle, 0), 0);
    EXPECT_EQ(ReadThrough(handle, 16), "abXYefZh");
  }
  void CheckFileSizeLimit(const std::string& folder);
  TempFolder folder_;
  fs::path previous_;
  std::vector<FileHandle> open_;
};

TEST_F(DosFiles, OpenFailsWithTheDosCode) {
  WriteBytes("plain", "x");
  WriteBytes("readonly", "x");
  MakeReadOnly("readonly");
  fs::create_directory("folder");
  ASSERT_EQ(mkfifo("pipe", 0666), 0);
  struct Case {
    const char* name;
    uint16_t code;
  };
  fs::create_symlink("/dev/zero", "zeros");
  fs::create_symlink("/dev/null", "nothing");
  // The read-only file is refused also when the tests run as the superuser;
  // a named pipe would block the open or the copy for good, and a device is
  // no file: through a link to /dev/zero a copy would never end.
  for (const Case& c : {Case{"missing", 2}, Case{"nowhere/missing", 3}, Case{"plain/missing", 3},
                        Case{"folder", 5}, Case{"readonly", 5}, Case{"pipe", 5}, Case{"zeros", 5},
                        Case{"nothing", 5}, Case{"/dev/full", 5}}) {
    FileHandle handle = 0;
    EXPECT_EQ(DosOpenFile(c.name, &handle), c.code) << c.name;
    EXPECT_EQ(DosCreateFile(c.name, &handle), c.code == 2 ? 0 : c.code) << c.name;
    if (c.code == 2) {
      EXPECT_EQ(DosCloseFile(handle), 0);
    }
  }
  EXPECT_EQ(ReadBytes("readonly"), "x");
}

TEST_F(DosFiles, CreateTruncatesButNotAReadOnlyFile) {
  WriteBytes("old", "old contents");
  WriteBytes("kept", "kept contents");
  MakeReadOnly("kept");
  FileHandle handle = 0;
  ASSERT_EQ(DosCreateFile("old", &handle), 0);
  EXPECT_EQ(DosCloseFile(handle), 0);
  EXPECT_EQ(ReadBytes("old"), "");
  EXPECT_EQ(DosCreateFile("kept", &handle), 5);
  EXPECT_EQ(ReadBytes("kept"), "kept contents");
  EXPECT_EQ(DosCreateFile("nowhere/new", &handle), 3);
}

TEST_F(DosFiles, SeekBeyondTheEndAndWriteExtendsTheFile) {
  WriteBytes("data", "abc");
  FileHandle handle = Open("data");
  const uint8_t byte = 'z';
  uint16_t transferred = 0;
  ASSERT_EQ(DosSeekFile(handle, 10), 0);
  ASSERT_EQ(DosWriteFile(handle, &byte, 1, &transferred), 0);
  EXPECT_EQ(transferred, 1);
  int32_t size = 0;
  ASSERT_EQ(DosFileSize(handle, &size), 0);
  EXPECT_EQ(size, 11);
  EXPECT_EQ(ReadBytes("data"), std::string("abc\0\0\0\0\0\0\0z", 11));
}

TEST_F(DosFiles, ReadStopsAtTheEndWithoutAnError) {
  WriteBytes("data", "ab");
  FileHandle handle = Open("data");
  uint8_t buffer[4] = {};
  uint16_t transferred = 0;
  ASSERT_EQ(DosReadFile(handle, buffer, 4, &transferred), 0);
  EXPECT_EQ(transferred, 2);
  ASSERT_EQ(DosReadFile(handle, buffer, 1, &transferred), 0);
  EXPECT_EQ(transferred, 0);
}

TEST_F(DosFiles, FifteenHandlesThenError4AndAClosedHandleIsInvalid) {
  WriteBytes("data", "x");
  FileHandle handles[15];
  for (FileHandle& handle : handles) ASSERT_EQ(DosOpenFile("data", &handle), 0);
  FileHandle extra = 0;
  EXPECT_EQ(DosOpenFile("data", &extra), 4);
  for (FileHandle handle : handles) EXPECT_EQ(DosCloseFile(handle), 0);
  EXPECT_EQ(DosCloseFile(handles[0]), 6);
  EXPECT_EQ(DosOpenFile("data", &extra), 0);
  open_.push_back(extra);
}

TEST_F(DosFiles, DeleteRemovesAFileButNotAReadOnlyOne) {
  WriteBytes("gone", "x");
  WriteBytes("kept", "x");
  MakeReadOnly("kept");
  EXPECT_EQ(DosDeleteFile("gone"), 0);
  EXPECT_FALSE(fs::exists("gone"));
  EXPECT_EQ(DosDeleteFile("gone"), 2);
  EXPECT_EQ(DosDeleteFile("kept"), 5);
  EXPECT_TRUE(fs::exists("kept"));
}

TEST_F(DosFiles, OneByteCopyGivesAnIdenticalFile) { CheckOneByteCopies(""); }

// Room reserved ahead of the writes is given back: a closed file takes no
// more of the drive than its bytes need.
TEST_F(DosFiles, ClosedFileKeepsNoReservedRoom) {
  WriteBytes("from", Pattern(140000));
  FileHandle from = Open("from");
  FileHandle to = Create("to");
  CopyByteByByte(from, to);
  EXPECT_EQ(Close(to), 0);
  EXPECT_LE(AllocatedBytes("to"), 140000 + 16384);
}

TEST_F(DosFiles, SeekFarBeyondTheEndLeavesTheGapUnwritten) {
  FileHandle handle = Create("sparse");
  ASSERT_EQ(DosSeekFile(handle, 1 << 20), 0);
  EXPECT_EQ(WriteThrough(handle, "z"), 1);
  int32_t size = 0;
  ASSERT_EQ(DosFileSize(handle, &size), 0);
  EXPECT_EQ(size, (1 << 20) + 1);
  EXPECT_EQ(Close(handle), 0);
  EXPECT_EQ(ReadBytes("sparse"), std::string(1 << 20, '\0') + "z");
  EXPECT_LT(AllocatedBytes("sparse"), 65536);
}

TEST_F(DosFiles, ReadAfterWriteOnOneHandleSeesTheWrittenBytes) { CheckReadAfterWrite(""); }

TEST_F(DosFiles, SizeCountsBytesNotYetWrittenOut) {
  FileHandle handle = Create("new");
  for (char byte : std::string("0123456789")) EXPECT_EQ(WriteThrough(handle, std::string(1, byte)), 1);
  int32_t size = 0;
  ASSERT_EQ(DosFileSize(handle, &size), 0);
  EXPECT_EQ(size, 10);
  ASSERT_EQ(DosSeekFile(handle, 20), 0);
  EXPECT_EQ(WriteThrough(handle, "x"), 1);
  FileHandle other = Open("new");
  ASSERT_EQ(DosFileSize(other, &size), 0);
  EXPECT_EQ(size, 21);
}

// The patcher reads BASE.DAT through one handle while others are open on it.
TEST_F(DosFiles, HandlesOnOneFileSeeEachOthersWrites) {
  WriteBytes("data", "0123456789");
  FileHandle first = Open("data");
  FileHandle second = Open("data");
  EXPECT_EQ(ReadThrough(second, 1), "0");
  EXPECT_EQ(WriteThrough(first, "AB"), 2);
  ASSERT_EQ(DosSeekFile(second, 0), 0);
  EXPECT_EQ(ReadThrough(second, 3), "AB2");
  EXPECT_EQ(WriteThrough(second, "xy"), 2);
  ASSERT_EQ(DosSeekFile(first, 3), 0);
  EXPECT_EQ(ReadThrough(first, 3), "xy5");
  EXPECT_EQ(Close(first), 0);
  EXPECT_EQ(Close(second), 0);
  EXPECT_EQ(ReadBytes("data"), "AB2xy56789");
}

// Creating truncates, and truncating a file this program has open, under any
// name, would destroy what it reads: BASE.BAK as a link to BASE.DAT.
TEST_F(DosFiles, CreateRefusesAFileThisProgramHasOpenUnderAnyName) {
  WriteBytes("data", "contents");
  fs::create_hard_link("data", "hard link");
  fs::create_symlink("data", "symbolic link");
  FileHandle reading = Open("data");
  for (const char* name : {"data", "hard link", "symbolic link"}) {
    FileHandle handle = 0;
    EXPECT_EQ(DosCreateFile(name, &handle), 5) << name;
  }
  EXPECT_EQ(ReadThrough(reading, 16), "contents");
  EXPECT_EQ(Close(reading), 0);
  EXPECT_EQ(ReadBytes("data"), "contents");
}

// A created file is one of this folder: a symbolic link there, dangling or
// not, and a file with a second name are refused, with no handle open on
// them, and left as they were; a file with one name is emptied.
TEST_F(DosFiles, CreateRefusesALinkAndASecondNameButEmptiesAFile) {
  WriteBytes("data", "contents");
  fs::create_hard_link("data", "hard link");
  fs::create_symlink("data", "symbolic link");
  fs::create_symlink("nowhere", "dangling link");
  for (const char* name : {"data", "hard link", "symbolic link", "dangling link"}) {
    FileHandle handle = 0;
    EXPECT_EQ(DosCreateFile(name, &handle), 5) << name;
  }
  EXPECT_FALSE(fs::exists("nowhere"));
  EXPECT_EQ(ReadBytes("data"), "contents");
  fs::remove("hard link");
  FileHandle once = Create("data");
  EXPECT_EQ(Close(once), 0);
  EXPECT_EQ(ReadBytes("data"), "");
}

// Another run holding the file, from its first open to its end, closed
// handles or not: this process may neither open nor create it.
TEST_F(DosFiles, FileAnotherProcessHasIsRefusedWithASharingViolation) {
  for (bool closedAgain : {false, true}) {
    SCOPED_TRACE(closedAgain ? "its handle closed again" : "its handle open");
    const std::string name = closedAgain ? "closed" : "open";
    WriteBytes(name, "theirs");
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
      close(done[1]);
      FileHandle theirs = 0;
      uint16_t opened = DosOpenFile(name.c_str(), &theirs);
      if (opened == 0 && closedAgain) opened = DosCloseFile(theirs);
      char byte = opened == 0 ? 'y' : 'n';
      [[maybe_unused]] ssize_t told = write(ready[1], &byte, 1);
      told = read(done[0], &byte, 1);
      _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    FileHandle handle = 0;
    EXPECT_EQ(DosOpenFile(name.c_str(), &handle), 32);
    EXPECT_EQ(DosCreateFile(name.c_str(), &handle), 32);
    EXPECT_EQ(ReadBytes(name), "theirs");
    close(done[1]);
    waitpid(other, nullptr, 0);
    Open(name.c_str());
    for (int fd : {ready[0], ready[1], done[0]}) close(fd);
  }
}

// DOS names ignore case: the name itself if it is there, else the only one
// that differs from it in case; of two, neither.
TEST_F(DosFiles, NamesAreFoundWithoutRegardToCase) {
  WriteBytes("Mixed.Dat", "mixed");
  WriteBytes("twice", "lower");
  WriteBytes("TWICE", "upper");
  WriteBytes("Twice.x", "one");
  EXPECT_EQ(ReadThrough(Open("MIXED.DAT"), 8), "mixed");
  EXPECT_EQ(ReadThrough(Open("TWICE"), 8), "upper");
  FileHandle handle = 0;
  EXPECT_EQ(DosOpenFile("Twice", &handle), 2);
  EXPECT_EQ(DosDeleteFile("Twice"), 2);
  EXPECT_EQ(Close(Create("TWICE.X")), 0);
  EXPECT_EQ(ReadBytes("Twice.x"), "");
  EXPECT_FALSE(fs::exists("TWICE.X")) << "the create replaced Twice.x";
  EXPECT_EQ(DosDeleteFile("twice.X"), 0);
  EXPECT_FALSE(fs::exists("Twice.x"));
}

// DOS closes a program's files when it ends, and what they still buffered is written.
TEST_F(DosFiles, FilesLeftOpenAreWrittenOutWhenTheProgramEnds) {
  EXPECT_EXIT(
      {
        FileHandle handle = 0;
        DosCreateFile("left open", &handle);
        WriteThrough(handle, "kept");
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadBytes("left open"), "kept");
}

// A file-size limit stands in for a full disk: the write stops at the limit,
// also when the bytes before it were buffered.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = {bytes, old_.rlim_max};
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_;
  void (*oldHandler_)(int);
};

TEST_F(DosFiles, FileSizeLimitCutsTheWriteAtTheExactByte) { CheckFileSizeLimit(""); }

// Defined here, after FileSizeLimit, which it uses: the size limit on a file of `folder`.
void DosFiles::CheckFileSizeLimit(const std::string& folder) {
  const std::string name = folder + "limited";
  struct Case {
    size_t limit, requestBytes;
  };
  for (const Case& c : {Case{1000, 1}, Case{4096, 1}, Case{70001, 1}, Case{5500, 1000}, Case{70000, 3000}}) {
    SCOPED_TRACE(testing::Message() << c.limit << " bytes, requests of " << c.requestBytes);
    const std::string bytes = Pattern(c.limit + 5000);
    FileHandle handle = Create(name.c_str());
    {
      FileSizeLimit limit(c.limit);
      EXPECT_EQ(WriteInRequests(handle, bytes, c.requestBytes), c.limit);
      EXPECT_EQ(WriteThrough(handle, "x"), 0);
      EXPECT_EQ(Close(handle), 0);
    }
    EXPECT_EQ(ReadBytes(name), bytes.substr(0, c.limit));
  }
}

TEST_F(DosFiles, FreeSpaceOfTheCurrentDriveIsKnown) { EXPECT_GT(DosFreeSpace(), 0); }

// A drive of its own, which only the superuser may mount.
class OwnDrive : public DosFiles {
 protected:
  OwnDrive(const char* type, const char* options) : type_(type), options_(options) {}
  void SetUp() override {
    DosFiles::SetUp();
    fs::create_directory("drive");
    if (geteuid() != 0 || mount(type_, "drive", type_, 0, options_) != 0) {
      GTEST_SKIP() << "a " << type_ << " cannot be mounted here";
    }
    mounted_ = true;
  }
  void TearDown() override {
    for (FileHandle handle : open_) DosCloseFile(handle);
    open_.clear();
    if (mounted_) umount2("drive", MNT_DETACH);
    DosFiles::TearDown();
  }

 private:
  const char* type_;
  const char* options_;
  bool mounted_ = false;
};

// 256 KiB to be filled up.
class SmallDrive : public OwnDrive {
 protected:
  SmallDrive() : OwnDrive("tmpfs", "size=256k") {}
  static size_t FreeBytes() {
    struct statvfs drive;
    EXPECT_EQ(statvfs("drive", &drive), 0);
    return drive.f_frsize * drive.f_bavail;
  }
  // Takes up every free block of the drive.
  static void FillUp() {
    int fd = open("drive/filler", O_WRONLY | O_CREAT | O_APPEND, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
    EXPECT_EQ(FreeBytes(), 0);
  }
};

// A ramfs cannot reserve room ahead, as ext2 cannot.
class DriveWithoutReservations : public OwnDrive {
 protected:
  DriveWithoutReservations() : OwnDrive("ramfs", "") {}
};

TEST_F(DriveWithoutReservations, CopiesReadsAndTheSizeLimitAreAsWithReservations) {
  CheckOneByteCopies("drive/");
  CheckReadAfterWrite("drive/");
  CheckFileSizeLimit("drive/");
}

// Writes wait in the buffer there too, rather than one host call each.
TEST_F(DriveWithoutReservations, WritesWaitInTheBufferUntilTheClose) {
  FileHandle handle = Create("drive/file");
  EXPECT_EQ(WriteThrough(handle, "waits"), 5);
  EXPECT_EQ(ReadBytes("drive/file"), "");
  EXPECT_EQ(Close(handle), 0);
  EXPECT_EQ(ReadBytes("drive/file"), "waits");
}

// The patcher removes a backup that came up short, so the count must stop at
// the byte the drive refused even though the bytes before it were buffered.
TEST_F(SmallDrive, FullDriveCutsTheCopyAtTheExactByte) {
  WriteBytes("drive/other", std::string(10000, 'o'));
  const size_t room = FreeBytes();
  WriteBytes("from", Pattern(300000));
  FileHandle from = Open("from");
  FileHandle to = Create("drive/copy");
  EXPECT_EQ(CopyByteByByte(from, to), room);
  EXPECT_EQ(Close(to), 0);
  EXPECT_EQ(ReadBytes("drive/copy"), Pattern(room));
}

// Bytes the program was told were written and that then found no room (the
// file was cut outside the program, and the drive filled) are a write fault,
// told at the handle's next write or at its close, and told once.
TEST_F(SmallDrive, FaultWritingOutBufferedBytesIsReported) {
  for (bool byNextWrite : {false, true}) {
    SCOPED_TRACE(byNextWrite ? "next write" : "close");
    FileHandle handle = Create("drive/file");
    EXPECT_EQ(WriteThrough(handle, "buffered"), 8);
    ASSERT_EQ(truncate("drive/file", 0), 0);
    FillUp();
    if (byNextWrite) {
      ASSERT_EQ(DosSeekFile(handle, 0), 0);
      uint16_t transferred = 99;
      const uint8_t byte = 'x';
      EXPECT_EQ(DosWriteFile(handle, &byte, 1, &transferred), 160);
      EXPECT_EQ(transferred, 0);
    }
    EXPECT_EQ(Close(handle), byNextWrite ? 0 : 160);
    fs::remove("drive/filler");
    fs::remove("drive/file");
  }
}

TEST(DosFreeBytes, ProductOfItsPartsAtMostTheLargestSignedValue) {
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  struct Case {
    uint64_t blockBytes, freeBlocks;
    int32_t expected;
  };
  for (const Case& c : {Case{4096, 1000, 4096000}, Case{512, 0, 0}, Case{1, kMost, kMost},
                        Case{2, uint64_t{1} << 30, kMost}, Case{4096, uint64_t{1} << 40, kMost},
                        Case{65536, ~uint64_t{0} / 2, kMost}}) {
    EXPECT_EQ(DosFreeBytes(c.blockBytes, c.freeBlocks), c.expected) << c.blockBytes << " x " << c.freeBlocks;
  }
}

// The disk errors a test cannot bring about on a working drive.
TEST(DosErrorFor, DiskErrorsAreTheCriticalErrorNumbers) {
  struct Case {
    int hostError;
    Transfer transfer;
    uint16_t code;
  };
  for (const Case& c : {Case{EROFS, Transfer::Writing, 150}, Case{ENXIO, Transfer::Reading, 152},
                        Case{ENODEV, Transfer::Reading, 152}, Case{ENOMEDIUM, Transfer::Reading, 152},
                        Case{EIO, Transfer::Writing, 160}, Case{EIO, Transfer::Reading, 161},
                        Case{EFAULT, Transfer::Reading, 162}, Case{EPIPE, Transfer::Writing, 162}}) {
    EXPECT_EQ(DosErrorFor(c.hostError, c.transfer), c.code) << std::strerror(c.hostError);
  }
}

}  // namespace
