// The host front end of `intro`, run as a user runs it. What it writes, on
// every way a run ends: the exit dump and a whole WAV at the retrace limit,
// a failed write reported in one line with exit code 1 while the other
// outputs are finalised, bad output paths refused before the run; the video
// recordings read back with FFmpeg's own tools; a WAV at its size limit;
// retraces given in seconds; the messages for mistaken options.
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <map>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/png_picture.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kBinaryDumpBytes = 1 + 768 + 65536 + 4000 + 2;

struct Ended {
  int exitCode = -1;  // 128 + n after signal n
  std::string out, err;
};

struct How {
  uint64_t fileLimit = 0;    // > 0: every file capped at that many bytes, as on a nearly full disk
  const char* out = "out.txt";
  int terminateAfterMs = 0;  // > 0: SIGTERM after that long
  std::vector<std::string> set = {};  // NAME=value in the environment
};

class FrontEndOutputs : public testing::Test {
 protected:
  std::string In(const std::string& name) const { return (dir_ / name).string(); }

  // Runs intro in the test's folder.
  Ended Intro(std::vector<std::string> args, How how = {}) {
    args.insert(args.begin(), INTRO_BINARY);
    return Run(args, how);
  }

  // Runs intro with its standard output piped into `head -c 100`; the exit
  // code is intro's.
  Ended IntoHead(const std::vector<std::string>& args) {
    std::string command = "set -o pipefail; '" INTRO_BINARY "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    return Run({"bash", "-c", command + " | head -c 100 >/dev/null"});
  }

  // A program found on the PATH (ffprobe, ffmpeg), in the test's folder.
  Ended Run(const std::vector<std::string>& args, How how = {}) {
    ChildOptions options;
    options.directory = dir_.path().string();
    options.output = how.out;
    options.errors = "err.txt";
    if (how.fileLimit > 0) options.fileSizeLimit = how.fileLimit;
    options.set = how.set;
    pid_t pid = StartChild(args, options);
    if (how.terminateAfterMs) {
      std::this_thread::sleep_for(std::chrono::milliseconds(how.terminateAfterMs));
      kill(pid, SIGTERM);
    }
    Ended run;
    run.exitCode = WaitForChild(pid, std::chrono::minutes(2)).value_or(-1);
    run.out = Read("out.txt");
    run.err = Read("err.txt");
    return run;
  }

  std::string Read(const std::string& name) const { return ReadBytes(dir_ / name); }

  // Frames of a WAV file whose header agrees with its length; -1 otherwise.
  long WavFrames(const std::string& name) const {
    SF_INFO info = {};
    SNDFILE* file = sf_open(In(name).c_str(), SFM_READ, &info);
    if (!file) return -1;
    sf_close(file);
    bool whole = info.samplerate == 49716 && info.channels == 2 &&
                 fs::file_size(dir_ / name) == 44 + static_cast<uintmax_t>(info.frames) * 4;
    return whole ? static_cast<long>(info.frames) : -1;
  }

  TempFolder dir_;
};

long Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

TEST_F(FrontEndOutputs, TheRetraceLimitWritesTheExitDumpAndAWholeWav) {
  Ended run = Intro({"--headless", "--max-retraces", "400", "--wav", "music.wav", "--dump", "exit:end.bin"});
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  // The stream runs to the start of retrace 400: 399 frames and 447 of the
  // 449 lines of the next at 70.086 Hz.
  double end = (399 + 447.0 / 449) / 70.086;
  EXPECT_NEAR(WavFrames("music.wav"), end * 49716, 1.0);
  std::string dump = Read("end.bin");
  ASSERT_EQ(dump.size(), kBinaryDumpBytes);
  EXPECT_EQ(dump[0], 0x13) << "the scene's mode at the limit";
}

// On a terminal a headless recording shows how far it is, and says what it
// wrote; off a terminal it says nothing of it (the test above).
TEST_F(FrontEndOutputs, AHeadlessRecordingOnATerminalShowsItsProgressAndWhatItWrote) {
  Ended run = Run({"script", "-qec", INTRO_BINARY " --headless --max-retraces 400 --wav music.wav", "/dev/null"});
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_EQ(run.out.rfind("intro: recording 0:00 of 0:05 at most, ", 0), 0u) << run.out;
  const std::string end =
      "\r\033[Kintro: the program had not ended by retrace 400\r\nintro: wrote music.wav (5.7 s, 1.1 MB)\r\n";
  ASSERT_GE(run.out.size(), end.size());
  EXPECT_EQ(run.out.substr(run.out.size() - end.size()), end);
}

TEST_F(FrontEndOutputs, AFailedWriteIsOneLineAndExitOneWithTheOtherOutputsFinalised) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    uint64_t fileLimit;
    const char* failedFile;
    const char* error;
    bool intoHead = false;  // standard output read by a `head` that ends after 100 bytes
    long wholeFrames = 0;   // > 0: the WAV's 4 GiB put that low, music.wav closed whole there
  } cases[] = {
      {"trace to a full device", {"--trace", "/dev/full", "--wav", "music.wav", "--dump", "exit:end.bin"}, 0, "/dev/full",
       "No space left on device"},
      {"WAV to a full device", {"--wav", "/dev/full", "--trace", "run.jsonl", "--dump", "exit:end.bin"}, 0, "/dev/full",
       "No space left on device"},
      {"WAV past the file-size limit", {"--no-fm", "--wav", "music.wav", "--trace", "run.jsonl", "--dump", "exit:end.png"},
       128 * 1024, "music.wav", "File too large"},
      {"dump past the file-size limit", {"--no-fm", "--dump", "10:early.bin", "--trace", "run.jsonl", "--dump", "exit:end.png"},
       32 * 1024, "early.bin", "File too large"},
      {"trace into a closed pipe", {"--trace", "/dev/stdout", "--wav", "music.wav", "--dump", "exit:end.bin"}, 0,
       "/dev/stdout", "Broken pipe", true},
      {"WAV at its size limit", {"--wav", "music.wav", "--trace", "run.jsonl", "--dump", "exit:end.bin"}, 0, "music.wav",
       "a WAV file ends at 4 GiB, 6 h of sound; name it .rf64 for longer", false, 25000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::directory_entry& e : fs::directory_iterator(dir_.path())) fs::remove(e.path());
    std::vector<std::string> args = {"--headless", "--key", "300"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    How how = {.fileLimit = c.fileLimit};
    if (c.wholeFrames) how.set = {"INTRO_WAV_LIMIT_BYTES=" + std::to_string(c.wholeFrames * 4 + 3)};
    Ended run = c.intoHead ? IntoHead(args) : Intro(args, how);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, std::string("intro: cannot write '") + c.failedFile + "': " + c.error + "\n");
    if (c.wholeFrames) {
      EXPECT_EQ(WavFrames("music.wav"), c.wholeFrames);
    } else if (fs::exists(dir_ / "music.wav") && std::string(c.failedFile) != "music.wav") {
      EXPECT_GT(WavFrames("music.wav"), 0);
    }
    if (fs::exists(dir_ / "run.jsonl")) {
      std::string trace = Read("run.jsonl");
      EXPECT_TRUE(trace.empty() || trace.back() == '\n') << "the trace ends with a whole line";
    }
    EXPECT_TRUE(fs::exists(dir_ / "end.bin") || fs::exists(dir_ / "end.png")) << "the exit dump is written";
    EXPECT_LT(fs::file_size(dir_ / "out.txt"), 1u);
  }
}

TEST_F(FrontEndOutputs, ADumpAfterTheEndIsAWarningAndTheLaterOfTwoDumpsToOneFileWins) {
  Ended run = Intro({"--headless", "--no-fm", "--key", "100", "--dump", "5:screen.bin", "--dump", "exit:screen.bin", "--dump",
                   "90000:late.png"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("'late.png'"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir_ / "late.png"));
  std::string dump = Read("screen.bin");
  ASSERT_EQ(dump.size(), kBinaryDumpBytes);
  EXPECT_EQ(dump[kBinaryDumpBytes - 1], 3) << "the cursor one line below the prompt: the exit's state";
}

// Every mistake on the command line is one line that names the option, what
// it got and what it takes, and nothing runs: no output is written.
TEST_F(FrontEndOutputs, AMistakenOptionIsOneLineThatSaysWhatItTakesAndNothingRuns) {
  fs::create_symlink("later.wav", dir_ / "link.jsonl");  // its target not made yet
  WriteBytes(dir_ / "made.wav", "");
  fs::create_hard_link(dir_ / "made.wav", dir_ / "hard.png");
  const std::string retrace = "N is a retrace from 1 to 4294967295, or seconds of virtual time with an s (12.5s)";
  struct Case {
    std::vector<std::string> args;
    std::string says;  // the line after "intro: "
  } cases[] = {
      {{"--key", "20x"}, "--key '20x': " + retrace},
      {{"--key", "20:ab"}, "--key '20:ab': CHAR is one character that is not a digit, or a code from 0 to 255, decimal or 0x-hex"},
      {{"--key", "20:q:0x100"}, "--key '20:q:0x100': SCAN is a code from 0 to 255, decimal or 0x-hex"},
      {{"--key", "1\n2"}, "--key '1\\n2': " + retrace},
      {{"--key", "--headless"}, "--key needs a value, N[:CHAR[:SCAN]], before the option '--headless'"},
      {{"--dump"}, "--dump needs a value: N|exit:FILE"},
      {{"--volume", "150"}, "--volume '150': takes a number from 0 to 100"},
      {{"--volume=-1"}, "--volume '-1': takes a number from 0 to 100"},
      {{"--adapter", "svga"}, "--adapter 'svga': takes vga, mcga, ega, cga, mda or none"},
      {{"--mute=yes"}, "--mute takes no value"},
      {{"--hedless"}, "unknown option '--hedless'; did you mean --headless?"},
      {{"--vidoe=a.mkv"}, "unknown option '--vidoe=a.mkv'; did you mean --video?"},
      {{"--bogus\x1b[2J"}, "unknown option '--bogus\\x1B[2J'"},
      {{"stray"}, "unknown option 'stray'"},
      {{"--dump", "10"}, "--dump '10': takes N:FILE or exit:FILE"},
      {{"--dump", "5:a.txt"}, "--dump '5:a.txt': FILE must end in .png or .bin"},
      {{"--dump", "5:no/such/folder/a.png"}, "--dump '5:no/such/folder/a.png': there is no folder 'no/such/folder'"},
      // Root writes through permission bits; sysfs takes no new file even from root.
      {{"--dump", "exit:/sys/a.png"}, "--dump 'exit:/sys/a.png': cannot write in the folder '/sys': Permission denied"},
      {{"--video", "a.avi"}, "--video 'a.avi': FILE must end in .mkv or .mp4"},
      {{"--wav", "same.png", "--dump", "exit:./same.png"}, "--wav 'same.png' and --dump './same.png' both write one file"},
      {{"--trace", "link.jsonl", "--wav", "later.wav"}, "--trace 'link.jsonl' and --wav 'later.wav' both write one file"},
      {{"--wav", "made.wav", "--dump", "exit:hard.png"}, "--wav 'made.wav' and --dump 'hard.png' both write one file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> args = {"--headless", "--dump", "exit:ran.png"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Ended run = Intro(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "intro: " + c.says + " (try --help)\n");
    EXPECT_FALSE(fs::exists(dir_ / "ran.png"));
  }
  EXPECT_EQ(fs::file_size(dir_ / "made.wav"), 0u);
  Ended trace = Intro({"--headless", "--trace", "no/such/folder/t.jsonl"});
  EXPECT_EQ(trace.exitCode, 2);
  EXPECT_EQ(trace.err, "intro: cannot create the trace file 'no/such/folder/t.jsonl': No such file or directory\n");
}

// Values after = and typed characters: --key=20:q is the key q, as 0x71 is.
TEST_F(FrontEndOutputs, AKeyTakesItsValueAfterAnEqualsSignAndACharacterAsItself) {
  for (const char* key : {"--key=3s:q", "--key=3s:0x71:0x10"}) {
    Ended run = Intro({"--headless", "--no-fm", key, "--trace=run.jsonl"});
    EXPECT_EQ(run.exitCode, 0) << key << run.err;
    EXPECT_NE(Read("run.jsonl").find("\"event\":\"key_stored\",\"char\":113,\"scan\":16"), std::string::npos) << key;
  }
}

// The help and the messages call the program by the name it was started by.
TEST_F(FrontEndOutputs, TheProgramIsNamedAsItWasStarted) {
  fs::create_symlink(INTRO_BINARY, dir_ / "pc-intro");
  Ended help = Run({(dir_ / "pc-intro").string(), "--help"});
  EXPECT_EQ(help.out.rfind("usage: pc-intro [OPTION]...\n", 0), 0u) << help.out;
  Ended wrong = Run({(dir_ / "pc-intro").string(), "--hedless"});
  EXPECT_EQ(wrong.err, "pc-intro: unknown option '--hedless'; did you mean --headless? (try --help)\n");
}

TEST_F(FrontEndOutputs, HelpAndVersionReportAFailedWrite) {
  for (const char* option : {"--help", "--version"}) {
    Ended written = Intro({option});
    EXPECT_EQ(written.exitCode, 0) << option;
    EXPECT_FALSE(written.out.empty()) << option;
    Ended full = Intro({option}, {.out = "/dev/full"});
    EXPECT_EQ(full.exitCode, 1) << option;
    EXPECT_EQ(full.err, "intro: cannot write 'standard output': No space left on device\n") << option;
  }
}

TEST_F(FrontEndOutputs, ATerminatedRunStillFinalisesItsRecording) {
  Ended run = Intro({"--headless", "--wav", "music.wav", "--dump", "exit:end.bin"}, {.terminateAfterMs = 500});
  EXPECT_EQ(run.exitCode, 128 + SIGTERM);
  EXPECT_GT(WavFrames("music.wav"), 0);
  EXPECT_EQ(Read("end.bin").size(), kBinaryDumpBytes);
}

// A plain WAV has 32-bit sizes (one that reaches them is a failed write,
// above); .rf64 and .w64 have none. A killed recording's header is right
// up to about its last second.
TEST_F(FrontEndOutputs, LongerRecordingsAreRf64OrW64AndAKilledWavKeepsItsSound) {
  ASSERT_EQ(Intro({"--headless", "--key", "300", "--wav", "music.wav"}).exitCode, 0);
  const long frames = WavFrames("music.wav");
  for (auto [file, format] : {std::pair{"music.rf64", SF_FORMAT_RF64}, std::pair{"music.w64", SF_FORMAT_W64}}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(Intro({"--headless", "--key", "300", "--wav", file}, {.set = {"INTRO_WAV_LIMIT_BYTES=100000"}}).exitCode, 0);
    SF_INFO info = {};
    SNDFILE* sound = sf_open(In(file).c_str(), SFM_READ, &info);
    ASSERT_NE(sound, nullptr);
    sf_close(sound);
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, format);
    EXPECT_EQ(info.frames, frames);
  }

  ChildOptions options{.output = "/dev/null", .directory = dir_.path().string()};
  pid_t pid = StartChild({INTRO_BINARY, "--headless", "--wav", "killed.wav"}, options);
  constexpr uintmax_t kSecond = 49716 * 4;
  auto size = [&] {
    std::error_code error;
    uintmax_t bytes = fs::file_size(dir_ / "killed.wav", error);
    return error ? 0 : bytes;
  };
  for (int tries = 0; tries < 600 && size() < 4 * kSecond; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  StopChild(pid);
  SF_INFO info = {};
  SNDFILE* killed = sf_open(In("killed.wav").c_str(), SFM_READ, &info);
  ASSERT_NE(killed, nullptr);
  sf_close(killed);
  uintmax_t data = size() - 44, inHeader = static_cast<uintmax_t>(info.frames) * 4;
  EXPECT_GE(inHeader + 2 * kSecond, data) << "bytes of sound " << data;
  EXPECT_LE(inHeader, data);
}

// ffprobe's "key=value" lines for the streams and the format of a file.
std::map<std::string, std::vector<std::string>> ProbeFields(const std::string& text) {
  std::map<std::string, std::vector<std::string>> fields;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    size_t equals = line.find('=');
    if (equals != std::string::npos) fields[line.substr(0, equals)].push_back(line.substr(equals + 1));
  }
  return fields;
}

TEST_F(FrontEndOutputs, AVideoHoldsEveryRetraceAtItsTimeAndTheSound) {
  constexpr int kRetraces = 140;
  // The last frame is that of retrace 140, shown until retrace 141 would begin.
  const double end = (kRetraces + 447.0 / 449) / 70.086;
  struct Case {
    const char* file;
    const char* video;
    const char* pixels;
    const char* audio;
    const char* rate;
  } cases[] = {{"run.mkv", "ffv1", "bgr0", "flac", "49716"}, {"run.mp4", "h264", "yuv420p", "aac", "48000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Ended run = Intro({"--headless", "--max-retraces", std::to_string(kRetraces), "--video", c.file});
    EXPECT_EQ(run.exitCode, 124) << run.err;
    Ended probe = Run({"ffprobe", "-v", "error", "-count_frames", "-show_entries",
                       "stream=codec_name,pix_fmt,width,height,sample_rate,nb_read_frames:format=duration", "-of",
                       "default=noprint_wrappers=1", c.file});
    ASSERT_EQ(probe.exitCode, 0) << probe.err;
    auto fields = ProbeFields(probe.out);
    EXPECT_EQ(fields["codec_name"], (std::vector<std::string>{c.video, c.audio}));
    EXPECT_EQ(fields["pix_fmt"].front(), c.pixels);
    EXPECT_EQ(fields["width"].front(), "1600");
    EXPECT_EQ(fields["height"].front(), "1200");
    EXPECT_EQ(fields["sample_rate"].back(), c.rate);
    EXPECT_EQ(fields["nb_read_frames"].front(), std::to_string(kRetraces));
    ASSERT_FALSE(fields["duration"].empty());
    EXPECT_NEAR(std::stod(fields["duration"].front()), end, 1 / 70.086);
  }
}

// The top-level boxes of an .mp4 file, in order.
std::vector<std::string> Mp4Boxes(const std::string& file) {
  std::vector<std::string> boxes;
  for (size_t at = 0; at + 8 <= file.size();) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data() + at);
    uint64_t size = uint64_t{bytes[0]} << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
    boxes.push_back(file.substr(at + 4, 4));
    if (size < 8) break;
    at += size;
  }
  return boxes;
}

// A sharing file has its index in front, written into a second file that
// takes the first one's name only when whole: a disk that fills up during
// that copy leaves the recording as it was, playable, and one line.
TEST_F(FrontEndOutputs, AnMp4HasItsIndexInFrontAndAFullDiskDuringTheCopyLeavesItPlayable) {
  const std::vector<std::string> args = {"--headless", "--max-retraces", "140", "--video", "run.mp4", "--dump", "exit:end.png"};
  ASSERT_EQ(Intro(args).exitCode, 124);
  EXPECT_EQ(Mp4Boxes(Read("run.mp4")), (std::vector<std::string>{"ftyp", "moov", "free", "mdat"}));
  // A disk with room for the recording, the dump and half a copy, in a mount
  // namespace of its own; what it holds is copied out before it goes.
  uintmax_t room = (fs::file_size(dir_ / "run.mp4") * 3 / 2 + fs::file_size(dir_ / "end.png") + 65535) / 4096 * 4096;
  fs::create_directory(dir_ / "small");
  std::string command = "mount -t tmpfs -o size=" + std::to_string(room) + " tmpfs small || exit 77; cd small; '" INTRO_BINARY "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  Ended run = Run({"unshare", "-m", "sh", "-c", command + "; echo $? >../code; cp -a . ../after"});
  if (run.exitCode == 77 || run.exitCode == 1) GTEST_SKIP() << "no tmpfs in a mount namespace here: " << run.err;
  EXPECT_EQ(Read("code"), "1\n");
  EXPECT_EQ(run.err, "intro: the program had not ended by retrace 140\nintro: cannot write 'run.mp4': No space left on device\n");
  std::vector<std::string> left;
  for (const fs::directory_entry& e : fs::directory_iterator(dir_ / "after")) left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"end.png", "run.mp4"})) << "the unfinished copy removed";
  Ended probe = Run({"ffprobe", "-v", "error", "-count_frames", "-show_entries", "stream=nb_read_frames", "-of",
                     "default=noprint_wrappers=1", "after/run.mp4"});
  EXPECT_EQ(probe.exitCode, 0) << probe.err;
  EXPECT_EQ(ProbeFields(probe.out)["nb_read_frames"].front(), "140");
}

// One retrace of the archive file is the dump of that retrace, each pixel
// of the picture shown by the frame pixels whose centres it holds: 5 x 6 on
// the 320 x 200 screen, 20/9 x 3 on the 720 x 400 text screen.
TEST_F(FrontEndOutputs, AnArchiveFrameIsTheDumpScaledPixelForPixel) {
  Ended run = Intro({"--headless", "--max-retraces", "131", "--video", "run.mkv", "--dump", "10:text.png", "--dump",
                     "130:logo.png"});
  ASSERT_EQ(run.exitCode, 124) << run.err;
  for (auto [retrace, dump] : {std::pair{10, "text.png"}, std::pair{130, "logo.png"}}) {
    SCOPED_TRACE(dump);
    const std::optional<PngPicture> picture = ReadPng(In(dump));
    ASSERT_TRUE(picture);
    const int width = picture->width, height = picture->height;
    Ended decoded = Run({"ffmpeg", "-v", "error", "-y", "-i", "run.mkv", "-vf", "select=eq(n\\," + std::to_string(retrace - 1) + ")",
                         "-vsync", "0", "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "frame.raw"});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
    std::string frame = Read("frame.raw");
    ASSERT_EQ(frame.size(), 1600u * 1200 * 3);
    for (int y = 0; y < 1200; ++y)
      for (int x = 0; x < 1600; ++x) {
        int px = (2 * x + 1) * width / 3200, py = (2 * y + 1) * height / 2400;
        const uint8_t* want = picture->At(px, py);
        const uint8_t* got = reinterpret_cast<const uint8_t*>(&frame[(static_cast<size_t>(y) * 1600 + x) * 3]);
        ASSERT_TRUE(std::equal(want, want + 3, got)) << "first difference at frame pixel " << x << "," << y;
      }
  }
}

TEST_F(FrontEndOutputs, SecondsNameTheFirstRetraceAtOrAfterThemAtTheAdaptersRate) {
  // Retrace n begins 447 lines into frame n - 1 of 449 lines.
  struct Case {
    std::vector<std::string> args;
    unsigned retrace;
  } cases[] = {
      {{"--max-retraces", "0s"}, 1},
      {{"--max-retraces", "1s"}, 71},                      // 70 + 447/449 frames at 70.086 Hz is past 1 s
      {{"--max-retraces", "1s", "--adapter", "ega"}, 61},  // at 60 Hz, the adapter named after the time
      {{"--adapter", "cga", "--max-retraces", "1s"}, 61},
      {{"--max-retraces", "12.5s"}, 877},
      {{"--max-retraces", "0.998709s"}, 70},  // retrace 70 begins at 0.99870938 s
      {{"--max-retraces", "0.99871s"}, 71},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless", "--no-fm"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Ended run = Intro(args);
    EXPECT_EQ(run.exitCode, 124) << c.args[1];
    EXPECT_EQ(run.err, "intro: the program had not ended by retrace " + std::to_string(c.retrace) + "\n") << c.args[1];
  }
  Ended keyed = Intro({"--headless", "--no-fm", "--key", "3s:0x71", "--trace", "run.jsonl", "--adapter", "mcga"});
  EXPECT_EQ(keyed.exitCode, 0);
  EXPECT_NE(Read("run.jsonl").find("\"retrace\":211,\"event\":\"key_stored\",\"char\":113"), std::string::npos);
  for (const char* bad : {"1.s", ".5s", "1.0000000001s", "s", "1e3s", "-1s"})
    EXPECT_EQ(Intro({"--headless", "--key", bad}).exitCode, 2) << bad;
}

}  // namespace
