// INTRO.EXE and BASEPTCH.EXE in DOSBox: the real video BIOS, VGA, FM chip,
// keyboard ring and DOS files. Frames and FM writes are held against the
// host's emulated PC at the same count of retraces the program saw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>

#include "tests/platform/dos/host_intro_run.h"
#include "tests/support/basepatch_output.h"
#include "tests/support/child_process.h"
#include "tests/support/dosbox_runner.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

const fs::path kTestPrograms = TEST_PROGRAMS_DIR;
const fs::path kIntroWithHooks = kTestPrograms / "INTROT.EXE";
const fs::path kIntroGuarded = kTestPrograms / "INTROG.EXE";
const fs::path kPatcherWithHooks = kTestPrograms / "BASET.EXE";
const fs::path kKeyHelper = kTestPrograms / "KEYIN.COM";
const fs::path kMemoryEater = kTestPrograms / "MEMEAT.COM";

// A key at seen retrace 300 falls into the frame loop; the preparation
// takes about 190 retraces, the close 133 and the final music wait 130.
constexpr uint32_t kKeyAt = 300;
const std::vector<uint32_t> kFrameMoments = {1, 64, 100, 150, 190, 200, 260, 300, 310, 333, 360, 433, 500, 563};

std::string DumpRequests(const std::vector<uint32_t>& moments) {
  std::string requests;
  for (uint32_t n : moments) requests += " D" + std::to_string(n);
  return requests;
}

// The intro's test build from a cleared screen (the cursor on row 1, so
// that nothing scrolls), with the hooks' requests.
DosBoxJob IntroJob(const std::string& name, const fs::path& program, const std::string& requests) {
  DosBoxJob job;
  job.name = name;
  job.files = {program};
  job.setupCommands = {"CLS"};
  job.command = program.filename().string() + " " + requests;
  return job;
}

DosDump DumpFile(const DosBoxRun& run, const std::string& name) { return ParseDosDump(run.File(name)); }

// The first differing byte, or -1.
long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return -1;
}

void ExpectSameFrame(const DosDump& dos, const HostState& host, uint32_t moment) {
  ASSERT_TRUE(dos.valid) << "no dump at seen retrace " << moment;
  EXPECT_EQ(dos.mode, host.mode) << "at seen retrace " << moment;
  EXPECT_EQ(FirstDifference(dos.dac, host.dac), -1) << "DAC byte, at seen retrace " << moment;
  long pixel = FirstDifference(dos.window, host.window);
  EXPECT_EQ(pixel, -1) << "at seen retrace " << moment << ": pixel (" << pixel % 320 << ", " << pixel / 320 << ") is "
                       << int(dos.window[pixel]) << ", the host has " << int(host.window[pixel]);
}

// The user's screen after the intro: the text mode, text and text palette
// as found, the cursor where `row` and column 1 say.
void ExpectUserScreenBack(const DosDump& start, const DosDump& end, int textRowsEqual, int cursorRow) {
  ASSERT_TRUE(start.valid && end.valid);
  EXPECT_EQ(end.mode, start.mode);
  EXPECT_TRUE(start.mode == 3 || start.mode == 7) << "a text mode";
  for (int row = 1; row <= textRowsEqual; ++row) EXPECT_EQ(end.Row(row), start.Row(row)) << "row " << row;
  EXPECT_TRUE(std::equal(start.dac.begin(), start.dac.begin() + 64 * 3, end.dac.begin())) << "text palette";
  EXPECT_EQ(end.cursorColumn, 1);
  EXPECT_EQ(end.cursorRow, cursorRow);
}

// Vectors 1Bh and 1Ch as found and as left.
void ExpectVectorsBack(const DosBoxRun& run) {
  std::string log = run.File("VEC.LOG");
  ASSERT_EQ(log.size(), 16u);
  EXPECT_EQ(log.substr(0, 8), log.substr(8, 8));
}

// ---------------------------------------------------------------------------

struct FrameCase {
  const char* name;
  fs::path program;
  const char* cycles;
  friend void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }
};

class IntroFrames : public testing::TestWithParam<FrameCase> {};

TEST_P(IntroFrames, EqualTheHostsAtTheSameSeenRetrace) {
  const FrameCase& c = GetParam();
  DosBoxJob job = IntroJob(std::string("frames_") + c.name, c.program,
                           "K" + std::to_string(kKeyAt) + DumpRequests(kFrameMoments) + " D0 X");
  job.cycles = c.cycles;
  DosBoxRun run = RunDosBox(job, RUNS_DIR);
  ASSERT_EQ(run.exitCode, 0);
  HostIntroRun host = RunHostIntro(kKeyAt, kFrameMoments);
  for (uint32_t moment : kFrameMoments) {
    ASSERT_TRUE(host.states.count(moment)) << "the host never saw retrace " << moment;
    ExpectSameFrame(DumpFile(run, "R" + std::to_string(moment) + ".BIN"), host.states[moment], moment);
  }
  DosDump start = DumpFile(run, "R0.BIN");
  ExpectUserScreenBack(start, DumpFile(run, "EXIT.BIN"), 25, start.cursorRow + 1);
  ExpectVectorsBack(run);
}

INSTANTIATE_TEST_SUITE_P(DosBox, IntroFrames,
                         testing::Values(FrameCase{"fast", kIntroWithHooks, "fixed 20000"},
                                         FrameCase{"slow", kIntroWithHooks, "fixed 3000"},
                                         FrameCase{"guarded", kIntroGuarded, "fixed 20000"}),
                         [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------

std::vector<FmWrite> ParseFmLog(const std::string& bytes, uint16_t& fadeTick) {
  std::vector<FmWrite> writes;
  if (bytes.size() < 2) return writes;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  fadeTick = static_cast<uint16_t>(p[0] | p[1] << 8);
  for (size_t at = 2; at + 4 <= bytes.size(); at += 4) {
    uint16_t tick = static_cast<uint16_t>(p[at] | p[at + 1] << 8);
    writes.push_back({static_cast<uint16_t>(tick & 0x7FFF), p[at + 2], p[at + 3], (tick & 0x8000) != 0});
  }
  return writes;
}

// The index of the first write that differs, or -1.
long FirstDifferentWrite(const std::vector<FmWrite>& a, const std::vector<FmWrite>& b) {
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    if (i >= a.size() || i >= b.size() || !(a[i] == b[i])) return static_cast<long>(i);
  return -1;
}

std::vector<FmWrite> UpToTick(const std::vector<FmWrite>& writes, uint16_t lastTick) {
  std::vector<FmWrite> prefix;
  for (const FmWrite& w : writes)
    if (w.tick <= lastTick) prefix.push_back(w);
  return prefix;
}

// Register and value of the program's own last `count` writes: the tick
// handler still plays the fading song around the chip test, at DOSBox's own
// tick phase, so its writes fall between the program's at other places.
std::vector<std::pair<uint8_t, uint8_t>> LastProgramWrites(const std::vector<FmWrite>& writes, size_t count) {
  std::vector<std::pair<uint8_t, uint8_t>> tail;
  for (auto w = writes.rbegin(); w != writes.rend() && tail.size() < count; ++w)
    if (!w->byHandler) tail.insert(tail.begin(), {w->reg, w->value});
  return tail;
}

// The chip test (6 writes) and the stop: every note let go (27 writes),
// then 192 registers zeroed.
constexpr size_t kStopWrites = 6 + 27 + 192;

TEST(IntroMusic, FmWritesEqualTheHostsUpToTheFadeAndThroughTheStop) {
  DosBoxRun run = RunDosBox(IntroJob("music", kIntroWithHooks, "K" + std::to_string(kKeyAt) + " F"), RUNS_DIR);
  ASSERT_EQ(run.exitCode, 0);
  uint16_t fadeTick = 0;
  std::vector<FmWrite> dos = ParseFmLog(run.File("FM.LOG"), fadeTick);
  HostIntroRun host = RunHostIntro(kKeyAt, {});
  ASSERT_GT(host.fadeTick, 50) << "the song had played some rows before the fade";
  // DOSBox's tick falls at its own phase against the retraces.
  EXPECT_NEAR(fadeTick, host.fadeTick, 1);
  uint16_t sameUpTo = std::min(fadeTick, host.fadeTick);
  std::vector<FmWrite> dosPlayed = UpToTick(dos, sameUpTo), hostPlayed = UpToTick(host.fmWrites, sameUpTo);
  EXPECT_GT(hostPlayed.size(), 500u);
  long first = FirstDifferentWrite(dosPlayed, hostPlayed);
  EXPECT_EQ(first, -1) << "write " << first << " of " << dosPlayed.size() << " in DOSBox, " << hostPlayed.size()
                       << " on the host";
  EXPECT_EQ(LastProgramWrites(dos, kStopWrites), LastProgramWrites(host.fmWrites, kStopWrites));
}

// ---------------------------------------------------------------------------

// An early end: the runtime's last line stands `lineBelow` rows below the
// cursor the program found, with the user's screen back above it.
struct EarlyEnd {
  const char* name;
  const char* requests;
  int exitCode;
  int lineBelow;
  const char* line;
  const char* machine = "svga_s3";
  bool shortOfMemory = false;  // a resident program leaves too little for the song buffer
  friend void PrintTo(const EarlyEnd& c, std::ostream* out) { *out << c.name; }
};

uint16_t HeaderWord(const std::string& exe, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(exe[at]) | static_cast<uint8_t>(exe[at + 1]) << 8);
}

// The paragraphs DOS needs free to load an MZ program: its PSP, its image
// and the least memory its header asks for behind the image.
long LoadParagraphs(const fs::path& program) {
  const std::string exe = ReadBytes(program);
  long imageBytes = HeaderWord(exe, 4) * 512L - (HeaderWord(exe, 2) ? 512 - HeaderWord(exe, 2) : 0) - HeaderWord(exe, 8) * 16L;
  return 16 + (imageBytes + 15) / 16 + HeaderWord(exe, 10);
}

// Room to load, with its environment, and far less than the song buffer's 6000 bytes behind it.
constexpr long kShortMemorySpare = 100;

class IntroWaysOut : public testing::TestWithParam<EarlyEnd> {};

TEST_P(IntroWaysOut, EndWithTheirCodeAndLineAndTheUsersScreenBack) {
  const EarlyEnd& c = GetParam();
  DosBoxJob job = IntroJob(c.name, kIntroWithHooks, std::string("D0 X ") + c.requests);
  job.machine = c.machine;
  if (c.shortOfMemory) {
    job.files.push_back(kMemoryEater);
    long leave = LoadParagraphs(kIntroWithHooks) + kShortMemorySpare;
    job.setupCommands.insert(job.setupCommands.begin(), "MEMEAT.COM " + std::to_string(leave));
  }
  DosBoxRun run = RunDosBox(job, RUNS_DIR);
  ASSERT_EQ(run.exitCode, c.exitCode);
  DosDump start = DumpFile(run, "R0.BIN"), end = DumpFile(run, "EXIT.BIN");
  int lineRow = start.cursorRow + c.lineBelow;
  ExpectUserScreenBack(start, end, lineRow - 1, lineRow + 1);
  EXPECT_EQ(end.Row(lineRow), c.line);
  ExpectVectorsBack(run);
}

// Ctrl-Break in the scene stores a 0000h keystroke, which ends the scene;
// the caret line follows the intro's last line end. A monochrome adapter
// (mode 7, its text at B000h) gets the message, then its screen back. With
// too little memory behind the program the heap cannot give the song
// buffer: 203, as the hooks' H5999 shows it.
INSTANTIATE_TEST_SUITE_P(DosBox, IntroWaysOut,
                         testing::Values(EarlyEnd{"heap_overflow", "H5999", 203, 0, "Runtime error 203 at 0000:01A4."},
                                         EarlyEnd{"ctrl_break", "B250", 255, 1, "^C"},
                                         EarlyEnd{"monochrome_message", "", 0, 0, "", "hercules"},
                                         EarlyEnd{"short_of_memory", "", 203, 0, "Runtime error 203 at 0000:01A4.",
                                                  "svga_s3", true}),
                         [](const testing::TestParamInfo<EarlyEnd>& info) { return std::string(info.param.name); });

TEST(IntroNoVga, WithoutAVgaTheMessageShimmersAndTheScreenComesBack) {
  DosBoxJob job = IntroJob("no_vga", kIntroWithHooks, "D0 D300 X");
  job.machine = "ega";
  DosBoxRun run = RunDosBox(job, RUNS_DIR);
  ASSERT_EQ(run.exitCode, 0);
  DosDump start = DumpFile(run, "R0.BIN"), during = DumpFile(run, "R300.BIN"), end = DumpFile(run, "EXIT.BIN");
  ASSERT_TRUE(during.valid);
  // Nine retraces a character: at the 300th the 34th shows its first colour.
  std::string row = during.Row(start.cursorRow);
  EXPECT_EQ(row.substr(start.cursorColumn - 1), "Sorry... you can't load this intro");
  auto attribute = [&](int column) { return during.text[((start.cursorRow - 1) * 80 + column - 1) * 2 + 1] & 0x0F; };
  EXPECT_EQ(attribute(start.cursorColumn), 15) << "a word's first letter ends white";
  EXPECT_EQ(attribute(start.cursorColumn + 1), 4) << "its other letters end red";
  ASSERT_TRUE(end.valid);
  EXPECT_EQ(end.mode, 3);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(end.Row(r), start.Row(r)) << "row " << r;
  EXPECT_EQ(end.cursorRow, start.cursorRow + 1);
}

TEST(IntroRelease, EndsWithExitCode0OnAKeyFromOutside) {
  DosBoxJob job;
  job.name = "release_intro";
  job.files = {INTRO_EXE, kKeyHelper};
  // About 5.5 s: in the preparation, so the loop ends at its first key test.
  job.setupCommands = {"KEYIN.COM 100 32 57"};
  job.command = "INTRO.EXE";
  EXPECT_EQ(RunDosBox(job, RUNS_DIR).exitCode, 0);
}

// The timer chip's clock, measured against the BIOS tick (18.2 a second):
// a thousand delays of 1 ms take as long as one of 1000 ms, neither lost
// in the tick's coarse steps nor counted at the wrong rate.
TEST(Delay, AThousandMillisecondsAreEighteenTicksWhicheverWayTheyAreAskedFor) {
  DosBoxJob job;
  job.name = "delay";
  job.files = {kPatcherWithHooks};
  job.command = "BASET.EXE W K0:27";
  DosBoxRun run = RunDosBox(job, RUNS_DIR);
  ASSERT_EQ(run.exitCode, 0);
  std::string log = run.File("DELAY.LOG");
  ASSERT_EQ(log.size(), 4u);
  int inSteps = static_cast<uint8_t>(log[0]) | static_cast<uint8_t>(log[1]) << 8;
  int atOnce = static_cast<uint8_t>(log[2]) | static_cast<uint8_t>(log[3]) << 8;
  EXPECT_GE(inSteps, 18);
  EXPECT_LE(inSteps, 19);
  EXPECT_GE(atOnce, 18);
  EXPECT_LE(atOnce, 19);
}

// ---------------------------------------------------------------------------

std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& b : bytes) b = static_cast<char>(random() % 255 + 1);
  return bytes;
}

const std::string kEightRecords = RandomBytes(8 * 296, 11);

TEST(Patcher, ReleaseBuildPatchesTheTwoBytesAfterAFullBackup) {
  DosBoxJob job;
  job.name = "patch";
  job.files = {BASEPTCH_EXE, kKeyHelper};
  job.writtenFiles = {{"BASE.DAT", kEightRecords}};
  job.setupCommands = {"KEYIN.COM 0 51 4"};
  job.command = "BASEPTCH.EXE";
  DosBoxRun run = RunDosBox(job, RUNS_DIR);
  ASSERT_EQ(run.exitCode, 0);
  std::string patched = kEightRecords;
  patched[2 * 296 + 290] = 0;
  patched[2 * 296 + 291] = 0;
  EXPECT_EQ(run.File("BASE.DAT"), patched);
  EXPECT_EQ(run.File("BASE.BAK"), kEightRecords);
}

// The commit at each close (function 68h) came with DOS 3.3: an older DOS
// gets the plain close, and the patch is the same. Four files are closed:
// BASE.DAT after the space test and after the copy, BASE.BAK, BASE.DAT
// after the patch.
TEST(Patcher, CommitsItsFilesFromDos33OnAndPatchesOnEveryVersion) {
  struct Case {
    const char* version;  // as the hooks report it, "" as DOSBox does
    uint8_t commits;
  };
  for (const Case& c : {Case{"", 4}, Case{"V3:30", 4}, Case{"V3:20", 0}, Case{"V2:11", 0}}) {
    SCOPED_TRACE(c.version);
    DosBoxJob job;
    job.name = std::string("patch_version") + (c.version[0] ? c.version + 1 : "");
    std::replace(job.name.begin(), job.name.end(), ':', '_');
    job.files = {kPatcherWithHooks};
    job.writtenFiles = {{"BASE.DAT", kEightRecords}};
    job.command = std::string("BASET.EXE K0:51 C ") + c.version;
    DosBoxRun run = RunDosBox(job, RUNS_DIR);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.File("COMMIT.LOG"), std::string(1, static_cast<char>(c.commits)));
    std::string patched = kEightRecords;
    patched[2 * 296 + 290] = 0;
    patched[2 * 296 + 291] = 0;
    EXPECT_TRUE(run.File("BASE.DAT") == patched);
    EXPECT_TRUE(run.File("BASE.BAK") == kEightRecords);
  }
}

// The answer line and what follows it, as the text screen shows them.
std::string ScreenAfterRun(const DosBoxRun& run) { return DumpFile(run, "EXIT.BIN").Screen(); }

TEST(Patcher, MissingBaseDatAndABadKeyGiveBothBlocksInTheirColours) {
  DosBoxJob job;
  job.name = "patch_errors";
  job.files = {kPatcherWithHooks};
  job.command = "BASET.EXE K0:120 X";
  DosBoxRun run = RunDosBox(job, RUNS_DIR);
  ASSERT_EQ(run.exitCode, 0);
  DosDump end = DumpFile(run, "EXIT.BIN");
  ASSERT_TRUE(end.valid);
  std::string screen = end.Screen();
  EXPECT_NE(screen.find(UpToAnswer(0).substr(1) + kNoBaseFileBlock + kWrongNumberBlock), std::string::npos) << screen;
  // The credit line: each character in a colour of its own, on the user's background.
  const uint8_t kCreditColours[42] = {8, 7, 15, 15, 15, 8, 7, 15, 15, 15, 15, 8, 7, 15, 15, 15, 8, 7, 15, 15, 8,
                                      7, 15, 15, 15, 8, 7, 15, 4, 12, 15, 15, 15, 15, 15, 12, 4, 15, 1, 11, 15, 11};
  auto creditRow = std::count(screen.begin(), screen.begin() + screen.find(kCreditLine), '\n');
  for (int column = 0; column < 42; ++column)
    EXPECT_EQ(end.text[(creditRow * 80 + column) * 2 + 1], kCreditColours[column]) << "credit column " << column + 1;
  EXPECT_FALSE(fs::exists(run.folder / "c" / "BASE.BAK"));
}

TEST(Patcher, DriveWithLessRoomThanBaseDatGivesTheNoRoomBlock) {
  const std::string big = RandomBytes(2'000'000, 12);
  DosBoxJob job;
  job.name = "patch_no_room";
  job.files = {kPatcherWithHooks};
  job.writtenFiles = {{"BASE.DAT", big}};
  job.mountOptions = "-freesize 1";
  job.command = "BASET.EXE K0:51 X";
  DosBoxRun run = RunDosBox(job, RUNS_DIR);
  ASSERT_EQ(run.exitCode, 0);
  std::string screen = ScreenAfterRun(run);
  EXPECT_NE(screen.find(UpToAnswer(3).substr(1) + NoRoomBlock(2'000'000)), std::string::npos) << screen;
  EXPECT_EQ(run.File("BASE.DAT"), big);
  EXPECT_FALSE(fs::exists(run.folder / "c" / "BASE.BAK"));
}

// ---------------------------------------------------------------------------

// A tool run on a disk image, its output in a file beside the image.
int RunTool(const std::vector<std::string>& argv) { return RunChild(argv); }

std::string ToolOutput(const std::vector<std::string>& argv, const fs::path& file) {
  ChildOptions options;
  options.output = file.string();
  RunChild(argv, options);
  return ReadBytes(file);
}

long FreeBytesOn(const fs::path& image) {
  std::string listing = ToolOutput({MDIR, "-i", image.string(), "::/"}, image.string() + ".listing");
  size_t free = listing.rfind(" bytes free");
  size_t start = listing.find_last_not_of("0123456789 ", free - 1);
  std::string digits;
  for (char c : listing.substr(start + 1, free - start - 1))
    if (c != ' ') digits += c;
  return std::atol(digits.c_str());
}

// A 1.44 MB floppy (512-byte clusters) whose DATA folder holds BASE.DAT
// and empty files up to its first cluster's 16 entries, with exactly
// BASE.DAT's clusters free: the free-space test passes, but the entry of
// BASE.BAK takes a cluster of its own, and the copy runs short by one.
fs::path FullFloppy(const fs::path& folder, const std::string& base) {
  fs::path image = folder / "full.img";
  fs::path file = folder / "BASE.DAT";
  WriteBytes(file, base);
  const std::string i = image.string();
  EXPECT_EQ(RunTool({MKFS_FAT, "-C", i, "1440"}), 0);
  EXPECT_EQ(RunTool({MMD, "-i", i, "::/DATA"}), 0);
  EXPECT_EQ(RunTool({MCOPY, "-i", i, file.string(), "::/DATA/BASE.DAT"}), 0);
  fs::path empty = folder / "EMPTY";
  WriteBytes(empty, "");
  for (int n = 1; n <= 13; ++n) EXPECT_EQ(RunTool({MCOPY, "-i", i, empty.string(), "::/DATA/E" + std::to_string(n)}), 0);
  long baseClusters = (static_cast<long>(base.size()) + 511) / 512;
  fs::path filler = folder / "FILLER";
  WriteBytes(filler, std::string(FreeBytesOn(image) - baseClusters * 512, 'f'));
  EXPECT_EQ(RunTool({MCOPY, "-i", i, filler.string(), "::/FILLER"}), 0);
  EXPECT_EQ(FreeBytesOn(image), baseClusters * 512);
  return image;
}

std::string FileOnImage(const fs::path& image, const std::string& name) {
  fs::path copy = image.string() + "." + name;
  fs::remove(copy);
  RunTool({MCOPY, "-i", image.string(), "::/" + name, copy.string()});
  return ReadBytes(copy);
}

// On a FAT image every key patches, the first record as the last: the
// handle left open on BASE.DAT must not write its stale first sector back
// when the program ends.
TEST(Patcher, OnAFloppyImageTheFirstAndTheLastRecordArePatched) {
  for (int number : {1, 8}) {
    SCOPED_TRACE(number);
    const std::string name = "patch_floppy_" + std::to_string(number);
    const fs::path folder = FreshRunFolder(RUNS_DIR, name + "_image");
    const fs::path image = folder / "floppy.img", file = folder / "BASE.DAT";
    WriteBytes(file, kEightRecords);
    ASSERT_EQ(RunTool({MKFS_FAT, "-C", image.string(), "1440"}), 0);
    ASSERT_EQ(RunTool({MCOPY, "-i", image.string(), file.string(), "::/BASE.DAT"}), 0);
    DosBoxJob job;
    job.name = name;
    job.files = {BASEPTCH_EXE, kKeyHelper};
    job.floppyImage = image;
    job.setupCommands = {"KEYIN.COM 0 " + std::to_string(48 + number) + " " + std::to_string(1 + number), "A:"};
    job.command = "C:\\BASEPTCH.EXE";
    DosBoxRun run = RunDosBox(job, RUNS_DIR);
    EXPECT_EQ(run.exitCode, 0);
    std::string patched = kEightRecords;
    patched[(number - 1) * 296 + 290] = 0;
    patched[(number - 1) * 296 + 291] = 0;
    EXPECT_TRUE(FileOnImage(image, "BASE.DAT") == patched);
    EXPECT_TRUE(FileOnImage(image, "BASE.BAK") == kEightRecords);
  }
}

TEST(Patcher, DiskThatFillsDuringTheCopyIsError101AndNothingChanges) {
  const fs::path folder = FreshRunFolder(RUNS_DIR, "patch_disk_full_image");
  const std::string base = RandomBytes(8 * 296, 13);
  fs::path image = FullFloppy(folder, base);
  DosBoxJob job;
  job.name = "patch_disk_full";
  job.files = {BASEPTCH_EXE, kKeyHelper};
  job.floppyImage = image;
  job.setupCommands = {"KEYIN.COM 0 49 2", "A:", "CD \\DATA"};
  job.command = "C:\\BASEPTCH.EXE";
  DosBoxRun run = RunDosBox(job, RUNS_DIR);
  EXPECT_EQ(run.exitCode, 101);
  const std::string i = image.string();
  EXPECT_NE(RunTool({MDIR, "-i", i, "::/DATA/BASE.BAK"}), 0) << "the incomplete backup is removed";
  fs::path copy = folder / "BASE.DAT.after";
  ASSERT_EQ(RunTool({MCOPY, "-i", i, "::/DATA/BASE.DAT", copy.string()}), 0);
  EXPECT_EQ(ReadBytes(copy), base);
}

}  // namespace
