// The DOS file services over the host's file system, in a folder of their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/files/free_space.h"
#include "platform/files/host_errors.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

void MakeReadOnly(const fs::path& file) { fs::permissions(file, fs::perms::owner_read | fs::perms::group_read); }

// Runs each test in a fresh current directory, as the names are relative to it.
class DosFiles : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dos-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(folder_);
  }
  void TearDown() override {
    for (FileHandle handle : open_) DosCloseFile(handle);
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  FileHandle Open(const char* name) {
    FileHandle handle = 0;
    EXPECT_EQ(DosOpenFile(name, &handle), 0) << name;
    open_.push_back(handle);
    return handle;
  }
  fs::path folder_, previous_;
  std::vector<FileHandle> open_;
};

TEST_F(DosFiles, OpenFailsWithTheDosCode) {
  WriteBytes("plain", "x");
  WriteBytes("readonly", "x");
  MakeReadOnly("readonly");
  fs::create_directory("folder");
  struct Case {
    const char* name;
    uint16_t code;
  };
  // The read-only file is refused also when the tests run as the superuser.
  for (const Case& c : {Case{"missing", 2}, Case{"nowhere/missing", 3}, Case{"plain/missing", 3},
                        Case{"folder", 5}, Case{"readonly", 5}}) {
    FileHandle handle = 0;
    EXPECT_EQ(DosOpenFile(c.name, &handle), c.code) << c.name;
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

// DOS reports a full disk as a short count, not as an error.
TEST_F(DosFiles, FullDeviceGivesAShortCount) {
  FileHandle handle = Open("/dev/full");
  const uint8_t bytes[3] = {1, 2, 3};
  uint16_t transferred = 99;
  EXPECT_EQ(DosWriteFile(handle, bytes, 3, &transferred), 0);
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

TEST_F(DosFiles, FreeSpaceOfTheCurrentDriveIsKnown) { EXPECT_GT(DosFreeSpace(), 0); }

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
