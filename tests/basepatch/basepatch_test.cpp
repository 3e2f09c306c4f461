// The patcher end to end: the real binary in a folder of its own, its key
// from a pipe, its output and its files compared byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/basepatch_output.h"
#include "program_runner.h"

namespace {

const fs::path kBasepatch = BASEPATCH_BINARY;
// The same program with the file services' test hook: DOS_FREE_SPACE sets the free space.
const fs::path kBasepatchWithHooks = BASEPATCH_TEST_BINARY;

// An empty environment picks the plain binary and any entry at all picks the one with the hook, so
// a caller that passes a setting also changes which program runs. DOS_FREE_SPACE has to be passed
// this way to take effect.
PipedRun RunBasepatch(const TempFolder& folder, const std::string& key, std::vector<std::string> environment = {}) {
  const fs::path& binary = environment.empty() ? kBasepatch : kBasepatchWithHooks;
  ChildOptions options = PatcherOptions(folder.path(), key);
  options.set = std::move(environment);
  return RunPiped({binary}, options);
}

// Runs the plain binary, so the free space is not set by the hook here: the limit bites only when
// a write goes past it, not at the check for room.
PipedRun RunWithFileSizeLimit(const TempFolder& folder, const std::string& key, uint64_t limit) {
  ChildOptions options = PatcherOptions(folder.path(), key);
  options.fileSizeLimit = limit;
  return RunPiped({kBasepatch}, options);
}

// The bytes sent down the pipe and the number the patcher should show for them. A digit stands for
// itself, 0 and 9 included, although neither names a base; everything else reads as 0. The bytes
// may be several, as in an escape sequence, or none, when the input ends at once.
struct Key {
  const char* name;
  std::string bytes;
  int number;
};

const Key kKeys[] = {
    {"0", "0", 0}, {"1", "1", 1}, {"2", "2", 2}, {"3", "3", 3}, {"4", "4", 4}, {"5", "5", 5},
    {"6", "6", 6}, {"7", "7", 7}, {"8", "8", 8}, {"9", "9", 9}, {"Letter", "k", 0}, {"Space", " ", 0},
    {"Enter", "\r", 0}, {"Escape", "\x1b", 0}, {"FunctionKeyFirstByte", "\x1bOP", 0}, {"EndOfInput", "", 0},
};

// OutcomeName uses the enumerators' values as indexes into its table of names, so a change of
// order or a new state has to be made there too.
enum class Base { ThereWithRoom, ThereWithoutRoom, Missing };

struct OutcomeCase {
  Key key;
  Base base;
};

void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << "key " << c.key.name << ", base " << static_cast<int>(c.base); }

class Outcome : public testing::TestWithParam<OutcomeCase> {};

// Every key against every state of BASE.DAT: which blocks appear, and whether
// the files were touched.
TEST_P(Outcome, ShowsTheBlocksAndPatchesOnlyAValidBaseWithRoom) {
  const auto& [key, base] = GetParam();
  TempFolder folder;
  const std::string original = Pattern(kEightRecords);
  if (base != Base::Missing) WriteBytes(folder / "BASE.DAT", original);
  std::vector<std::string> environment;
  // One byte less than BASE.DAT needs, the closest miss there is. This is also the only state that
  // fills the environment, so the other two run the plain binary.
  if (base == Base::ThereWithoutRoom) environment.push_back("DOS_FREE_SPACE=" + std::to_string(kEightRecords - 1));

  PipedRun end = RunBasepatch(folder, key.bytes, environment);

  bool valid = key.number >= 1 && key.number <= 8;
  bool patches = valid && base == Base::ThereWithRoom;
  // The expected blocks are joined in the order the patcher prints them. The check of the number
  // comes last and does not depend on the file: key 9 without BASE.DAT gives the missing-file
  // block and then the wrong-number block, while key 9 with a good file gives the wrong-number
  // block alone.
  std::string expected = UpToAnswer(key.number);
  if (patches) expected += kBackupLine + kPatchedLines;
  if (base == Base::ThereWithoutRoom) expected += NoRoomBlock(kEightRecords);
  if (base == Base::Missing) expected += kNoBaseFileBlock;
  if (!valid) expected += kWrongNumberBlock;
  EXPECT_EQ(end.output, expected);
  // Refusing to patch is still a normal end, so the exit code is 0 in all of these cases.
  EXPECT_EQ(end.exitCode, 0);
  if (base != Base::Missing) {
    EXPECT_EQ(ReadBytes(folder / "BASE.DAT"), patches ? Patched(original, key.number) : original);
  }
  // The backup exists exactly when the patch was made; a refused run must not leave one behind.
  EXPECT_EQ(fs::exists(folder / "BASE.BAK"), patches);
  if (patches) {
    EXPECT_EQ(ReadBytes(folder / "BASE.BAK"), original);
  }
}

// The full product of 3 file states and 16 keys, 48 cases.
std::vector<OutcomeCase> AllOutcomes() {
  std::vector<OutcomeCase> cases;
  for (Base base : {Base::ThereWithRoom, Base::ThereWithoutRoom, Base::Missing})
    for (const Key& key : kKeys) cases.push_back({key, base});
  return cases;
}

// GoogleTest needs a unique name of letters, digits and underscores for each case, for example
// "Missing_Key9"; this is why the key names have no spaces or signs.
std::string OutcomeName(const testing::TestParamInfo<OutcomeCase>& info) {
  const char* base[] = {"ThereWithRoom", "ThereWithoutRoom", "Missing"};
  return std::string(base[static_cast<int>(info.param.base)]) + "_Key" + info.param.key.name;
}

INSTANTIATE_TEST_SUITE_P(KeysAndFiles, Outcome, testing::ValuesIn(AllOutcomes()), OutcomeName);

// One successful run: what BASE.DAT and perhaps BASE.BAK hold beforehand, and the base to patch.
// The number is typed as its decimal text, so it has to stay within 1 to 8 for the expected output
// to hold.
struct FileCase {
  const char* name;
  std::string base;
  std::string olderBackup;  // empty: none
  int number;
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class PatchedFiles : public testing::TestWithParam<FileCase> {};

// Both files are compared whole, so a stray byte changed elsewhere, a lost tail or a wrong length
// fails the test as surely as a wrong patch.
TEST_P(PatchedFiles, BackupIsTheOriginalAndOnlyTheTwoBytesChange) {
  const FileCase& c = GetParam();
  TempFolder folder;
  WriteBytes(folder / "BASE.DAT", c.base);
  if (!c.olderBackup.empty()) WriteBytes(folder / "BASE.BAK", c.olderBackup);

  PipedRun end = RunBasepatch(folder, std::to_string(c.number));

  EXPECT_EQ(end.output, UpToAnswer(c.number) + kBackupLine + kPatchedLines);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(ReadBytes(folder / "BASE.DAT"), Patched(c.base, c.number));
  EXPECT_EQ(ReadBytes(folder / "BASE.BAK"), c.base);
}

// The lengths matter more than the contents: files that end before the record to patch have to
// grow, and one with 700 bytes beyond the eighth record has to keep them. With the older backup,
// any 'x' left after the new end would show that the file was overwritten but not cut.
INSTANTIATE_TEST_SUITE_P(
    Files, PatchedFiles,
    testing::Values(FileCase{"EmptyGrowsToTheLastRecord", "", "", 8},
                    FileCase{"ShortFileGrows", Pattern(100), "", 2},
                    FileCase{"FirstOfEight", Pattern(kEightRecords), "", 1},
                    FileCase{"LastOfEight", Pattern(kEightRecords), "", 8},
                    FileCase{"LongerFileKeepsItsTail", Pattern(kEightRecords + 700), "", 5},
                    FileCase{"OlderLongerBackupReplaced", Pattern(kEightRecords), std::string(9000, 'x'), 4}),
    [](const auto& info) { return std::string(info.param.name); });

struct RoomCase {
  const char* name;
  // Text, because it goes into DOS_FREE_SPACE unchanged; "-1" stands for a drive that gave no
  // answer.
  std::string freeSpace;
  bool enough;
};

void PrintTo(const RoomCase& c, std::ostream* out) { *out << c.name; }

class FreeSpace : public testing::TestWithParam<RoomCase> {};

// Pins the comparison at its boundary: free space equal to the size is enough, and one byte less
// is not.
TEST_P(FreeSpace, EnoughMeansAtLeastTheSizeOfBaseDat) {
  const RoomCase& c = GetParam();
  TempFolder folder;
  const std::string original = Pattern(kEightRecords);
  WriteBytes(folder / "BASE.DAT", original);

  PipedRun end = RunBasepatch(folder, "2", {"DOS_FREE_SPACE=" + c.freeSpace});

  EXPECT_EQ(end.output, UpToAnswer(2) + (c.enough ? kBackupLine + kPatchedLines : NoRoomBlock(kEightRecords)));
  EXPECT_EQ(ReadBytes(folder / "BASE.DAT"), c.enough ? Patched(original, 2) : original);
}

INSTANTIATE_TEST_SUITE_P(Room, FreeSpace,
                         testing::Values(RoomCase{"Exactly", std::to_string(kEightRecords), true},
                                         RoomCase{"OneByteShort", std::to_string(kEightRecords - 1), false},
                                         RoomCase{"DriveNotQueried", "-1", false},
                                         RoomCase{"LargestDrive", "2147483647", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a size of 0, any answer from the drive would do, but -1 is still less than 0 and so is
// refused. The name does not clash with the parameterized tests above, which GoogleTest registers
// as "Room/FreeSpace".
TEST(FreeSpace, UnqueriedDriveIsNotEnoughEvenForAnEmptyBaseDat) {
  TempFolder folder;
  WriteBytes(folder / "BASE.DAT", "");
  PipedRun end = RunBasepatch(folder, "1", {"DOS_FREE_SPACE=-1"});
  EXPECT_EQ(end.output, UpToAnswer(1) + NoRoomBlock(0));
  EXPECT_FALSE(fs::exists(folder / "BASE.BAK"));
}

// BASE.DAT that cannot be opened for reading and writing counts as missing.
TEST(BaseFile, ReadOnlyOrADirectoryIsNotThere) {
  for (bool directory : {false, true}) {
    SCOPED_TRACE(directory ? "directory" : "read-only file");
    TempFolder folder;
    const std::string original = Pattern(kEightRecords);
    if (directory) {
      fs::create_directory(folder / "BASE.DAT");
    } else {
      WriteBytes(folder / "BASE.DAT", original);
      // Everyone may read and no one may write, so only an open that asks for both fails. This
      // relies on the permission bits being enforced, which they are not for root.
      fs::permissions(folder / "BASE.DAT", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }

    PipedRun end = RunBasepatch(folder, "3");

    EXPECT_EQ(end.output, UpToAnswer(3) + kNoBaseFileBlock);
    EXPECT_EQ(end.exitCode, 0);
    // A directory has no bytes to read back, so only the file's contents are compared.
    if (!directory) {
      EXPECT_EQ(ReadBytes(folder / "BASE.DAT"), original);
    }
    EXPECT_FALSE(fs::exists(folder / "BASE.BAK"));
  }
}

// The expected output goes straight from the answer to the error, without kBackupLine: the failure
// comes before that line is printed. The exit code repeats the number of the runtime error.
TEST(Backup, ReadOnlyBackupStopsBeforeCopyingWithError5) {
  TempFolder folder;
  const std::string original = Pattern(kEightRecords);
  WriteBytes(folder / "BASE.DAT", original);
  WriteBytes(folder / "BASE.BAK", "older backup");
  fs::permissions(folder / "BASE.BAK", fs::perms::owner_read);

  PipedRun end = RunBasepatch(folder, "3");

  EXPECT_EQ(end.output, UpToAnswer(3) + "Runtime error 005 at 0000:0189.\n");
  EXPECT_EQ(end.exitCode, 5);
  EXPECT_EQ(ReadBytes(folder / "BASE.DAT"), original);
  EXPECT_EQ(ReadBytes(folder / "BASE.BAK"), "older backup");
}

// A backup that does not fit is removed and BASE.DAT is left as it was. The
// limit is the shell's `ulimit -f`, which the patcher meets as a full disk.
TEST(Backup, BackupThatDoesNotFitIsRemovedAndNothingIsPatched) {
  // No byte fits, then only a part, then all but the last one. The middle and last limits leave a
  // partly written backup that has to be removed, and the first an empty one.
  for (uint64_t limit : {uint64_t{0}, uint64_t{1000}, uint64_t{kEightRecords - 1}}) {
    SCOPED_TRACE(limit);
    TempFolder folder;
    const std::string original = Pattern(kEightRecords);
    WriteBytes(folder / "BASE.DAT", original);

    PipedRun end = RunWithFileSizeLimit(folder, "3", limit);

    EXPECT_EQ(end.output, UpToAnswer(3) + kBackupLine + "Runtime error 101 at 0000:0237.\n");
    EXPECT_EQ(end.exitCode, 101);
    EXPECT_EQ(ReadBytes(folder / "BASE.DAT"), original);
    EXPECT_FALSE(fs::exists(folder / "BASE.BAK"));
  }
}

// The backup of an empty file needs no bytes, so it passes under the limit, and only the patch
// itself fails, because record 8 lies beyond byte 2000. The backup therefore stays, and the
// address in the message differs from that of a failed backup.
TEST(Patch, ByteThatFindsNoRoomIsADiskWriteErrorNotASuccess) {
  TempFolder folder;
  WriteBytes(folder / "BASE.DAT", "");

  PipedRun end = RunWithFileSizeLimit(folder, "8", 2000);

  EXPECT_EQ(end.output, UpToAnswer(8) + kBackupLine + "Runtime error 101 at 0000:0298.\n");
  EXPECT_EQ(end.exitCode, 101);
  EXPECT_EQ(ReadBytes(folder / "BASE.DAT"), "");
  EXPECT_EQ(ReadBytes(folder / "BASE.BAK"), "");
}

// Output that cannot be written ends the program at its first line end,
// before it opens any file; the report goes to standard error instead.
TEST(Screen, FailingOutputEndsWithItsErrorCode) {
  struct Case {
    const char* output;  // a full device, or closed
    int code;
  };
  for (const Case& c : {Case{"/dev/full", 101}, Case{"", 6}}) {
    SCOPED_TRACE(c.code);
    TempFolder folder;
    const std::string original = Pattern(kEightRecords);
    WriteBytes(folder / "BASE.DAT", original);

    // Built here rather than through RunBasepatch, which has no way to redirect the output.
    ChildOptions options = PatcherOptions(folder.path(), "3");
    options.output = c.output;
    PipedRun end = RunPiped({kBasepatch}, options);

    EXPECT_EQ(end.exitCode, c.code);
    // The code is printed with three digits, so 6 appears as "006".
    EXPECT_EQ(end.errors, "Runtime error " + std::string(c.code == 6 ? "006" : "101") + " at 0000:0031.\n");
    // Key 3 with a complete BASE.DAT would normally be patched, so an unchanged file shows that
    // the run stopped early.
    EXPECT_EQ(ReadBytes(folder / "BASE.DAT"), original);
    EXPECT_FALSE(fs::exists(folder / "BASE.BAK"));
  }
}

}  // namespace
