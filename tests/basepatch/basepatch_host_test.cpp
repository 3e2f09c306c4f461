// The patcher on a host's file system, which has what DOS had not: second
// names for a file, devices, names that differ in case, other runs at the
// same time, signals, a standard output that fails. Whatever comes, BASE.DAT
// is never changed without a complete BASE.BAK, and a BASE.BAK that this run
// did not complete is not left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "tests/support/basepatch_output.h"
#include "program_runner.h"

namespace {

const fs::path kBasepatch = BASEPATCH_BINARY;
// The same program with the file services' test hooks.
const fs::path kBasepatchWithHooks = BASEPATCH_TEST_BINARY;

const std::string kCreateRefused = "Runtime error 005 at 0000:0189.\n";

const std::string kOriginal = Pattern(kEightRecords);
// Large enough that the copy is still under way when the test looks at it.
constexpr size_t kLargeBytes = 16 << 20;

// Under a file-size limit, so that a patcher that copies from a device stops
// there and does not fill the disk.
PipedRun RunWithKey(const TempFolder& folder, const std::string& key) {
  ChildOptions options = PatcherOptions(folder.path(), key);
  options.fileSizeLimit = 1 << 20;
  return RunPiped({kBasepatch}, options);
}

struct FolderCase {
  const char* name;
  std::function<void(const TempFolder&)> make;
  std::string output;  // after the answer
  int exitCode;
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

// A second name for BASE.DAT as BASE.BAK, or a device under either name: the
// backup's create would destroy BASE.DAT or lose the backup, so it is refused
// as a read-only BASE.BAK is; a device as BASE.DAT is no file there.
class LinksAndDevices : public testing::TestWithParam<FolderCase> {};

TEST_P(LinksAndDevices, LeaveEveryFileAsItWas) {
  const FolderCase& c = GetParam();
  TempFolder folder;
  WriteBytes(folder / "data", kOriginal);
  c.make(folder);

  PipedRun end = RunWithKey(folder, "3");

  EXPECT_EQ(end.output, UpToAnswer(3) + c.output);
  EXPECT_EQ(end.exitCode, c.exitCode);
  EXPECT_EQ(ReadBytes(folder / "data"), kOriginal);
  EXPECT_TRUE(fs::exists(fs::symlink_status(folder / "BASE.DAT")));
  EXPECT_TRUE(fs::exists(fs::symlink_status(folder / "BASE.BAK")));
}

INSTANTIATE_TEST_SUITE_P(
    Names, LinksAndDevices,
    testing::Values(
        FolderCase{"BackupHardLinkToBaseDat",
                   [](const TempFolder& f) {
                     fs::rename(f / "data", f / "BASE.DAT");
                     fs::create_hard_link(f / "BASE.DAT", f / "data");
                     fs::create_hard_link(f / "BASE.DAT", f / "BASE.BAK");
                   },
                   kCreateRefused, 5},
        FolderCase{"BackupSymbolicLinkToBaseDat",
                   [](const TempFolder& f) {
                     fs::create_symlink("data", f / "BASE.DAT");
                     fs::create_symlink("BASE.DAT", f / "BASE.BAK");
                   },
                   kCreateRefused, 5},
        FolderCase{"BaseDatSymbolicLinkToBackup",
                   [](const TempFolder& f) {
                     fs::create_symlink("data", f / "BASE.BAK");
                     fs::create_symlink("BASE.BAK", f / "BASE.DAT");
                   },
                   kCreateRefused, 5},
        FolderCase{"BackupLinkToDevNull",
                   [](const TempFolder& f) {
                     fs::create_symlink("data", f / "BASE.DAT");
                     fs::create_symlink("/dev/null", f / "BASE.BAK");
                   },
                   kCreateRefused, 5},
        FolderCase{"BaseDatLinkToDevZero",
                   [](const TempFolder& f) {
                     fs::create_symlink("/dev/zero", f / "BASE.DAT");
                     fs::create_symlink("data", f / "BASE.BAK");
                   },
                   kNoBaseFileBlock, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct LinkAtBackup {
  const char* name;
  // Makes BASE.BAK a second name for `target`, a file outside the folder.
  std::function<void(const fs::path& target, const fs::path& backup)> make;
  bool targetExists;
};

// A link at BASE.BAK is refused before anything is created or emptied,
// whatever it points to, and what it points to stays as it was: the backup is
// made in the patcher's own folder or not at all.
TEST(LinksAtTheBackup, AreRefusedAndWhatTheyPointToStaysAsItWas) {
  for (const LinkAtBackup& c :
       {LinkAtBackup{"DanglingLink", [](auto& target, auto& backup) { fs::create_symlink(target, backup); }, false},
        LinkAtBackup{"LinkToAFile",
                     [](auto& target, auto& backup) {
                       WriteBytes(target, "someone else's");
                       fs::create_symlink(target, backup);
                     },
                     true},
        LinkAtBackup{"SecondName", [](auto& target, auto& backup) {
                       WriteBytes(target, "someone else's");
                       fs::create_hard_link(target, backup);
                     },
                     true}}) {
    SCOPED_TRACE(c.name);
    TempFolder folder, elsewhere;
    WriteBytes(folder / "BASE.DAT", kOriginal);
    c.make(elsewhere / "x", folder / "BASE.BAK");

    PipedRun end = RunWithKey(folder, "1");

    EXPECT_EQ(end.output, UpToAnswer(1) + kCreateRefused);
    EXPECT_EQ(end.exitCode, 5);
    EXPECT_EQ(ReadBytes(folder / "BASE.DAT"), kOriginal);
    EXPECT_EQ(fs::exists(elsewhere / "x"), c.targetExists);
    if (c.targetExists) {
      EXPECT_EQ(ReadBytes(elsewhere / "x"), "someone else's");
    }
  }
}

// Only the backup is made here; BASE.DAT is read and patched wherever its link leads.
TEST(LinksAtTheBaseFile, ArePatchedThrough) {
  TempFolder folder, elsewhere;
  WriteBytes(elsewhere / "data", kOriginal);
  fs::create_symlink(elsewhere / "data", folder / "BASE.DAT");

  PipedRun end = RunWithKey(folder, "1");

  EXPECT_EQ(end.output, UpToAnswer(1) + kBackupLine + kPatchedLines);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(ReadBytes(elsewhere / "data"), Patched(kOriginal, 1));
  EXPECT_EQ(ReadBytes(folder / "BASE.BAK"), kOriginal);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "BASE.BAK")));
}

struct CaseOfNames {
  const char* name;
  std::vector<std::pair<const char*, std::string>> before;
  std::vector<std::pair<const char*, std::string>> after;  // every file of the folder
  bool patches;
};

void PrintTo(const CaseOfNames& c, std::ostream* out) { *out << c.name; }

// DOS names ignore case: base.dat is BASE.DAT, an existing base.bak is the
// backup to replace, and of two names that differ only in case neither is
// BASE.DAT.
class NamesWithoutCase : public testing::TestWithParam<CaseOfNames> {};

TEST_P(NamesWithoutCase, AreTheFilesDosWouldFind) {
  const CaseOfNames& c = GetParam();
  TempFolder folder;
  for (const auto& [name, bytes] : c.before) WriteBytes(folder / name, bytes);

  PipedRun end = RunWithKey(folder, "3");

  EXPECT_EQ(end.output, UpToAnswer(3) + (c.patches ? kBackupLine + kPatchedLines : kNoBaseFileBlock));
  EXPECT_EQ(end.exitCode, 0);
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, c.after.size());
  for (const auto& [name, bytes] : c.after) EXPECT_EQ(ReadBytes(folder / name), bytes) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Case, NamesWithoutCase,
    testing::Values(
        CaseOfNames{"LowerCaseBaseDat", {{"base.dat", kOriginal}},
                    {{"base.dat", Patched(kOriginal, 3)}, {"BASE.BAK", kOriginal}}, true},
        CaseOfNames{"LowerCaseBackupIsReplaced", {{"base.dat", kOriginal}, {"base.bak", "older"}},
                    {{"base.dat", Patched(kOriginal, 3)}, {"base.bak", kOriginal}}, true},
        CaseOfNames{"ExactNameFirst", {{"BASE.DAT", kOriginal}, {"base.dat", "other"}, {"Base.Bak", "older"}},
                    {{"BASE.DAT", Patched(kOriginal, 3)}, {"base.dat", "other"}, {"Base.Bak", kOriginal}}, true},
        CaseOfNames{"TwoCandidatesAreNone", {{"base.dat", kOriginal}, {"Base.Dat", "other"}},
                    {{"base.dat", kOriginal}, {"Base.Dat", "other"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A run that is copying a large BASE.DAT, held still while the test looks.
class RunStoppedInTheCopy {
 public:
  explicit RunStoppedInTheCopy(const TempFolder& folder) : folder_(folder), session_(kBasepatch, folder.path()) {}
  // True when the run was stopped with its backup started and not finished.
  bool Stop() {
    if (!session_.WaitForKeyWait()) return false;
    session_.Type("3");
    if (!session_.WaitForBytesIn(folder_ / "BASE.BAK")) return false;
    session_.Stop();
    return fs::file_size(folder_ / "BASE.BAK") < kLargeBytes;
  }
  PtySession& session() { return session_; }

 private:
  const TempFolder& folder_;
  PtySession session_;
};

// The first run holds BASE.DAT from its existence test to its end, so the
// second finds no BASE.DAT it may have and touches nothing.
TEST(TwoRuns, TheSecondWhileTheFirstCopiesFindsNoBaseDat) {
  TempFolder folder;
  const std::string large = Pattern(kLargeBytes);
  WriteBytes(folder / "BASE.DAT", large);
  RunStoppedInTheCopy first(folder);
  ASSERT_TRUE(first.Stop());
  const uintmax_t copied = fs::file_size(folder / "BASE.BAK");

  PipedRun second = RunWithKey(folder, "5");

  EXPECT_EQ(second.output, UpToAnswer(5) + kNoBaseFileBlock);
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(fs::file_size(folder / "BASE.BAK"), copied);
  first.session().Signal(SIGCONT);
  ProgramEnd end = first.session().Finish();
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(ReadBytes(folder / "BASE.BAK"), large);
  EXPECT_EQ(ReadBytes(folder / "BASE.DAT"), Patched(large, 3));
}

// Any signal that ends the process during the copy takes the incomplete
// backup with it; the process still ends by that signal.
TEST(Signals, ASignalDuringTheCopyRemovesTheIncompleteBackup) {
  for (int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM}) {
    SCOPED_TRACE(strsignal(signal));
    TempFolder folder;
    const std::string large = Pattern(kLargeBytes);
    WriteBytes(folder / "BASE.DAT", large);
    RunStoppedInTheCopy run(folder);
    ASSERT_TRUE(run.Stop());

    run.session().Signal(signal);
    run.session().Signal(SIGCONT);
    ProgramEnd end = run.session().Finish();

    EXPECT_EQ(end.signal, signal);
    EXPECT_FALSE(fs::exists(folder / "BASE.BAK"));
    EXPECT_EQ(ReadBytes(folder / "BASE.DAT"), large);
    EXPECT_TRUE(SameMode(run.session().SlaveMode(), run.session().InitialMode()));
  }
}

struct EndRequestCase {
  const char* when;
  size_t afterWrite;  // the copy makes one write per byte and an empty last one
  bool patched;
};

// A signal's request to end that comes once the backup is complete waits for
// the whole patch; one that comes before ends the run without a patch. Either
// way BASE.DAT is the original or fully patched, never half of it.
void CheckEndRequestsAroundThePatch(const TempFolder& folder, const fs::path& drive,
                                    std::vector<std::string> environment = {}) {
  for (const EndRequestCase& c : {EndRequestCase{"AfterTheCopy", kEightRecords + 1, false},
                                  EndRequestCase{"BetweenThePatchBytes", kEightRecords + 2, true}}) {
    SCOPED_TRACE(c.when);
    WriteBytes(drive / "BASE.DAT", kOriginal);
    fs::remove(drive / "BASE.BAK");
    ChildOptions options = PatcherOptions(folder.path(), "3");
    options.directory = drive.string();
    options.set = environment;
    options.set.push_back("DOS_END_REQUEST_AFTER_WRITE=" + std::to_string(c.afterWrite));

    PipedRun end = RunPiped({kBasepatchWithHooks}, options);

    EXPECT_EQ(end.output, UpToAnswer(3) + kBackupLine);
    EXPECT_EQ(end.exitCode, 128 + SIGTERM);
    EXPECT_EQ(ReadBytes(drive / "BASE.DAT"), c.patched ? Patched(kOriginal, 3) : kOriginal);
    EXPECT_EQ(fs::exists(drive / "BASE.BAK"), c.patched);
    if (c.patched) {
      EXPECT_EQ(ReadBytes(drive / "BASE.BAK"), kOriginal);
    }
  }
}

TEST(Signals, ARequestToEndWaitsForTheWholePatch) {
  TempFolder folder;
  CheckEndRequestsAroundThePatch(folder, folder.path());
}

// A drive that cannot reserve room ahead, as ext2 cannot, where each byte of
// the patch was once written on its own. A ramfs reports no free space.
TEST(Signals, ARequestToEndWaitsForTheWholePatchWithoutReservations) {
  TempFolder folder;
  const fs::path drive = folder / "drive";
  fs::create_directory(drive);
  if (geteuid() != 0 || mount("ramfs", drive.c_str(), "ramfs", 0, "") != 0) {
    GTEST_SKIP() << "a ramfs cannot be mounted here";
  }
  CheckEndRequestsAroundThePatch(folder, drive, {"DOS_FREE_SPACE=1000000"});
  umount2(drive.c_str(), MNT_DETACH);
}

// The folder's sync after the backup is ours, not DOS's: where the file
// system says it cannot sync a folder (EINVAL) the patch goes on; any other
// failure stops the run at the backup's close as a failed write does.
TEST(FolderSync, RefusedAsUnsupportedGoesOnAndFailedStopsBeforeThePatch) {
  struct Case {
    int error;
    std::string output;  // after the backup line
    int exitCode;
  };
  for (const Case& c : {Case{EINVAL, kPatchedLines, 0}, Case{EIO, "Runtime error 160 at 0000:0210.\n", 160}}) {
    SCOPED_TRACE(strerror(c.error));
    TempFolder folder;
    WriteBytes(folder / "BASE.DAT", kOriginal);
    ChildOptions options = PatcherOptions(folder.path(), "3");
    // verify_asan_link_order: the sanitizer build's runtime would else refuse to come after the shim
    options.set = {"LD_PRELOAD=" FOLDER_SYNC_SHIM, "FOLDER_SYNC_ERRNO=" + std::to_string(c.error),
                   "ASAN_OPTIONS=verify_asan_link_order=0"};

    PipedRun end = RunPiped({kBasepatch}, options);

    EXPECT_EQ(end.output, UpToAnswer(3) + kBackupLine + c.output);
    EXPECT_EQ(end.exitCode, c.exitCode);
    EXPECT_EQ(ReadBytes(folder / "BASE.DAT"), c.exitCode == 0 ? Patched(kOriginal, 3) : kOriginal);
    EXPECT_EQ(fs::exists(folder / "BASE.BAK"), c.exitCode == 0);
    if (c.exitCode == 0) {
      EXPECT_EQ(ReadBytes(folder / "BASE.BAK"), kOriginal);
    }
  }
}

// Standard output into a file that reaches its size limit at byte 140, in the
// backup line: the backup is removed, and the report goes to standard error.
TEST(Output, FailingAtTheBackupLineRemovesTheBackup) {
  TempFolder folder;
  TempFolder elsewhere;
  WriteBytes(folder / "BASE.DAT", kOriginal);
  ChildOptions options = PatcherOptions(folder.path(), "3");
  options.fileSizeLimit = 140;
  options.output = (elsewhere / "output").string();

  PipedRun end = RunPiped({kBasepatch}, options);

  EXPECT_EQ(end.exitCode, 101);
  EXPECT_EQ(end.errors, "Runtime error 101 at 0000:01A4.\n");
  EXPECT_EQ(ReadBytes(elsewhere / "output"), (UpToAnswer(3) + kBackupLine).substr(0, 140));
  EXPECT_FALSE(fs::exists(folder / "BASE.BAK"));
  EXPECT_EQ(ReadBytes(folder / "BASE.DAT"), kOriginal);
}

}  // namespace
