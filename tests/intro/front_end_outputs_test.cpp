// What the front end of `intro` writes, on every way a run ends: the exit
// dump and a whole WAV at the retrace limit, a failed write reported in one
// line with exit code 1 while the other outputs are finalised, bad output
// paths refused before the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The sum is 70,307 bytes. The tests below rely on two places in it: the first byte is the video
// mode and the last is the cursor's row.
constexpr size_t kBinaryDumpBytes = 1 + 768 + 65536 + 4000 + 2;

struct Ended {
  int exitCode = -1;  // 128 + n after signal n
  std::string out, err;
};

class FrontEndOutputs : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X's in place, so the pattern must be a writable array and not a pointer
    // to a literal.
    char pattern[] = "/tmp/intro-outputs-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string In(const std::string& name) const { return (dir_ / name).string(); }

  struct How {
    rlim_t fileLimit = 0;      // > 0: every file capped at that many bytes, as on a nearly full disk
    // A relative name lands in the test's folder, since the child changes directory first; an
    // absolute one such as /dev/full is taken as it is.
    const char* out = "out.txt";
    int terminateAfterMs = 0;  // > 0: SIGTERM after that long
  };

  // Runs intro in the test's folder.
  Ended Intro(std::vector<std::string> args) { return Intro(std::move(args), How{}); }
  // Forks, execs intro and waits for it. `args` is a copy because the binary's path is put in
  // front and argv points into its strings.
  Ended Intro(std::vector<std::string> args, How how) {
    args.insert(args.begin(), INTRO_BINARY);
    rlim_t fileLimit = how.fileLimit;
    pid_t pid = fork();
    if (pid == 0) {
      // The chdir comes first so that both relative names open in the test's folder. Exit code 126
      // means this set-up failed, 127 below that the exec did; neither is a code the tests expect
      // of intro.
      if (chdir(dir_.c_str()) != 0 || !freopen(how.out, "w", stdout) || !freopen("err.txt", "w", stderr)) _exit(126);
      if (fileLimit) {
        // Soft and hard limit are both set and survive the exec. Going past the limit also raises
        // SIGXFSZ, which kills by default, so intro reports "File too large" only if that signal
        // does not end it.
        rlimit limit{fileLimit, fileLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // _exit skips the exit handlers and stream buffers that the child inherited from the test
      // process.
      _exit(127);
    }
    if (how.terminateAfterMs) {
      // The time counts from the fork, so it includes the exec and intro's own start.
      std::this_thread::sleep_for(std::chrono::milliseconds(how.terminateAfterMs));
      kill(pid, SIGTERM);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Ended run;
    // SIGTERM is 15, so a run killed by it gives 143. An intro that catches the signal and exits
    // with 143 itself looks the same here.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = Read("out.txt");
    run.err = Read("err.txt");
    return run;
  }

  // A file that cannot be opened reads as an empty string, so a test that needs the file must
  // check its size or existence.
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Frames of a WAV file whose header agrees with its length; -1 otherwise.
  long WavFrames(const std::string& name) const {
    SF_INFO info = {};
    SNDFILE* file = sf_open(In(name).c_str(), SFM_READ, &info);
    if (!file) return -1;
    sf_close(file);
    // A 44-byte header and 4 bytes a frame, two 16-bit channels: 1000 frames must make exactly
    // 4044 bytes. A header left unfinished, or bytes after the counted sound, gives -1.
    bool whole = info.samplerate == 49716 && info.channels == 2 &&
                 fs::file_size(dir_ / name) == 44 + static_cast<uintmax_t>(info.frames) * 4;
    return whole ? static_cast<long>(info.frames) : -1;
  }

  fs::path dir_;
};

// Counts line ends, so an expected 1 also requires the message to finish with a newline.
long Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

TEST_F(FrontEndOutputs, TheRetraceLimitWritesTheExitDumpAndAWholeWav) {
  Ended run = Intro({"--headless", "--max-retraces", "400", "--wav", "music.wav", "--dump", "exit:end.bin"});
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  // The stream runs to the start of retrace 400: 399 frames and 447 of the
  // 449 lines of the next at 70.086 Hz.
  double end = (399 + 447.0 / 449) / 70.086;
  // 399.9955 frames last about 5.7072 s, which is about 283,740 sound frames; one frame either way
  // is allowed for rounding.
  EXPECT_NEAR(WavFrames("music.wav"), end * 49716, 1.0);
  std::string dump = Read("end.bin");
  ASSERT_EQ(dump.size(), kBinaryDumpBytes);
  EXPECT_EQ(dump[0], 0x13) << "the scene's mode at the limit";
}

TEST_F(FrontEndOutputs, AFailedWriteIsOneLineAndExitOneWithTheOtherOutputsFinalised) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // 0 means no limit. At 49,716 x 4 bytes a second a WAV passes 128 KiB after about 0.66 s, and
    // a binary dump of 70,307 bytes cannot fit in 32 KiB. That is why the exit dump of the 32 KiB
    // case is a PNG.
    rlim_t fileLimit;
    const char* failedFile;
    const char* error;
  } cases[] = {
      {"trace to a full device", {"--trace", "/dev/full", "--wav", "music.wav", "--dump", "exit:end.bin"}, 0, "/dev/full",
       "No space left on device"},
      {"WAV to a full device", {"--wav", "/dev/full", "--trace", "run.jsonl", "--dump", "exit:end.bin"}, 0, "/dev/full",
       "No space left on device"},
      {"WAV past the file-size limit", {"--no-fm", "--wav", "music.wav", "--trace", "run.jsonl", "--dump", "exit:end.png"},
       128 * 1024, "music.wav", "File too large"},
      {"dump past the file-size limit", {"--no-fm", "--dump", "10:early.bin", "--trace", "run.jsonl", "--dump", "exit:end.png"},
       32 * 1024, "early.bin", "File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Outputs of the case before must go: the checks below ask which files exist, and an old
    // end.bin would pass for this run's exit dump.
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) fs::remove(e.path());
    std::vector<std::string> args = {"--headless", "--key", "300"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Ended run = Intro(args, {.fileLimit = c.fileLimit});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, std::string("intro: cannot write '") + c.failedFile + "': " + c.error + "\n");
    // Not every case asks for a WAV, and one that is itself the failed file is cut short, so its
    // header is not checked.
    if (fs::exists(dir_ / "music.wav") && std::string(c.failedFile) != "music.wav") {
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
  // This last byte tells the two dumps apart: row 3 is where the cursor stands at the exit, so the
  // dump of retrace 5 was overwritten.
  EXPECT_EQ(dump[kBinaryDumpBytes - 1], 3) << "the cursor one line below the prompt: the exit's state";
}

TEST_F(FrontEndOutputs, BadOutputPathsAreOneLineUsageErrorsBeforeTheRun) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--dump", "5:no/such/folder/a.png"}, "no folder 'no/such/folder'"},
      {{"--dump", "5:a.txt"}, ".png or .bin"},
      {{"--trace", "same", "--wav", "./same"}, "--trace and --wav both write"},
      {{"--wav", "x.png", "--dump", "exit:x.png"}, "--wav and --dump both write"},
      {{"--trace", "no/such/folder/t.jsonl"}, "No such file or directory"},
      {{"--key", "1\n2"}, "'1\\n2'"},
      {{"--bogus\x1b[2J"}, "--bogus\\x1B[2J"},
  };
  for (const Case& c : cases) {
    // Each case adds its mistake after a good --trace, whose file would show that the run had
    // begun. Control characters in an argument must come back escaped, or the newline in "1\n2"
    // would split the message in two.
    std::vector<std::string> args = {"--headless", "--trace", "run.jsonl"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Ended run = Intro(args);
    EXPECT_EQ(run.exitCode, 2) << c.says;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "run.jsonl")) << c.says << ": nothing runs";
  }
}

TEST_F(FrontEndOutputs, HelpAndVersionReportAFailedWrite) {
  for (const char* option : {"--help", "--version"}) {
    Ended written = Intro({option});
    EXPECT_EQ(written.exitCode, 0) << option;
    EXPECT_FALSE(written.out.empty()) << option;
    // /dev/full opens normally and fails on writing, so intro has to notice the error when its
    // output is flushed. out.txt still holds the text of the run before, so `full.out` says
    // nothing here.
    Ended full = Intro({option}, {.out = "/dev/full"});
    EXPECT_EQ(full.exitCode, 1) << option;
    EXPECT_EQ(full.err, "intro: cannot write 'standard output': No space left on device\n") << option;
  }
}

TEST_F(FrontEndOutputs, ATerminatedRunStillFinalisesItsRecording) {
  // No key and no retrace limit is given, so the signal is what has to end this run.
  Ended run = Intro({"--headless", "--wav", "music.wav", "--dump", "exit:end.bin"}, {.terminateAfterMs = 500});
  EXPECT_EQ(run.exitCode, 128 + SIGTERM);
  EXPECT_GT(WavFrames("music.wav"), 0);
  EXPECT_EQ(Read("end.bin").size(), kBinaryDumpBytes);
}

}  // namespace
