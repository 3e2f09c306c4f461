// `intro` in a window on a virtual X display, as a user would run it: the
// window shows the same picture as the headless front end's dump of that
// moment, a key press reaches the program, and the program's end closes the
// window with its exit code. Skipped where no X server can be started.
#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros (None, Bool) would break its headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/png_picture.h"
#include "tests/support/xvfb.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Two moments where every retrace shows a new picture, so that the one on
// show is told apart: the text fade at the start, the prompt still lit; and
// the logo fading in on the 320 x 200 screen.
struct Moment {
  const char* name;
  int firstRetrace;
};
// In the scene the logo sways, the title pulses and the text scrolls: each
// frame changes some rows and leaves the others, so that the rows the window
// leaves as they were are checked with those it draws again.
constexpr Moment kMoments[] = {{"text", 16}, {"logo", 140}, {"scene", 400}};
constexpr int kFramesCompared = 50;  // from the first retrace on: the window stops within them
constexpr int kWindowWidth = 960, kWindowHeight = 720;
// How long a wait for the window's run may take before it counts as hung:
// far beyond any run's own time, as the window keeps real time and falls
// behind it under the sanitizers on a busy machine.
constexpr std::chrono::seconds kHangGuard{120};

// Screenshots of the window and PNG files alike.
using Picture = PngPicture;

// The window of the X display's only client: the largest viewable top-level window.
Window FindShownWindow(Display* display) {
  Window root, parent, *children = nullptr, found = 0;
  unsigned count = 0, largest = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable &&
        static_cast<unsigned>(a.width * a.height) > largest)
      found = children[i], largest = a.width * a.height;
  }
  if (children) XFree(children);
  return found;
}

Picture Screenshot(Display* display, Window window) {
  XWindowAttributes a;
  XGetWindowAttributes(display, window, &a);
  XImage* image = XGetImage(display, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  Picture shot{a.width, a.height};
  shot.rgb.reserve(static_cast<size_t>(a.width) * a.height * 3);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      unsigned long p = XGetPixel(image, x, y);
      shot.rgb.insert(shot.rgb.end(), {static_cast<uint8_t>((p & image->red_mask) >> 16),
                                       static_cast<uint8_t>((p & image->green_mask) >> 8),
                                       static_cast<uint8_t>(p & image->blue_mask)});
    }
  XDestroyImage(image);
  return shot;
}

bool Close(const uint8_t* a, const uint8_t* b) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(a[c] - b[c]) > 2) return false;
  return true;
}

struct CursorCell {
  int column = -1, row = -1;  // none on the graphics screen
  // The two lines of the underline, which a blinking cursor may show or not.
  bool Holds(int x, int y) const { return x / 9 == column && y / 16 == row && y % 16 >= 14; }
};

// Window pixels that show none of the picture's pixels they cover (the
// picture filling the window, scaled by nearest neighbour).
int MismatchedPixels(const Picture& shot, const Picture& picture, CursorCell cursor) {
  int mismatched = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      bool shown = false;
      for (int py = y * picture.height / shot.height; py <= ((y + 1) * picture.height - 1) / shot.height; ++py)
        for (int px = x * picture.width / shot.width; px <= ((x + 1) * picture.width - 1) / shot.width; ++px)
          shown |= cursor.Holds(px, py) || Close(shot.At(x, y), picture.At(px, py));
      mismatched += !shown;
    }
  return mismatched;
}

bool Lit(const Picture& picture) {
  for (uint8_t component : picture.rgb)
    if (component > 0x20) return true;
  return false;
}

class WindowedIntro : public testing::Test {
 protected:
  void SetUp() override {
    display_ = xvfb_.Start("1024x768x24", work_ / "xvfb.log");
    if (display_.empty()) return;
    x_ = XOpenDisplay(display_.c_str());
    ASSERT_NE(x_, nullptr);
  }

  void TearDown() override {
    if (x_) XCloseDisplay(x_);
  }

  // The headless run's pictures of the retraces compared at each moment.
  // Its text cursor stands where the window's blinks, which may be off.
  struct Expected {
    std::vector<Picture> pictures;
    CursorCell cursor;
  };
  std::vector<Expected> HeadlessPictures() {
    fs::path state = work_ / "text_state.bin";
    std::vector<std::string> argv = {INTRO_BINARY, "--headless", "--dump", std::to_string(kMoments[0].firstRetrace) + ":" + state.string(),
                                     "--key", std::to_string(std::end(kMoments)[-1].firstRetrace + kFramesCompared)};
    for (const Moment& moment : kMoments)
      for (int i = 0; i < kFramesCompared; ++i)
        argv.insert(argv.end(), {"--dump", std::to_string(moment.firstRetrace + i) + ":" + Frame(moment, i)});
    EXPECT_EQ(RunChild(argv, {.output = (work_ / "headless.log").string()}), 0) << ReadBytes(work_ / "headless.log");
    std::string text = ReadBytes(state);
    std::vector<Expected> expected(std::size(kMoments));
    if (text.size() > 2) expected[0].cursor = {text[text.size() - 2] - 1, text[text.size() - 1] - 1};
    for (size_t m = 0; m < std::size(kMoments); ++m)
      for (int i = 0; i < kFramesCompared; ++i) expected[m].pictures.push_back(ReadPng(Frame(kMoments[m], i)).value_or(Picture{}));
    return expected;
  }

  // The window's own dump of a moment's first retrace says that the retrace
  // has been presented; the window is then held still to be looked at.
  std::optional<Picture> ShotOfMoment(pid_t intro, const Moment& moment) {
    fs::path presented = work_ / (std::string("window_") + moment.name + ".bin");
    auto limit = std::chrono::steady_clock::now() + kHangGuard;
    while (!fs::exists(presented) && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(1ms);
    kill(intro, SIGSTOP);
    std::this_thread::sleep_for(200ms);  // for the X server to finish the last frame's requests
    window_ = FindShownWindow(x_);
    std::optional<Picture> shot;
    if (fs::exists(presented) && window_) shot = Screenshot(x_, window_);
    kill(intro, SIGCONT);
    return shot;
  }

  // Under the leak checker: SDL's desktop-bus library keeps a buffer to the end.
  std::string DesktopBusLeak() const {
    fs::path file = work_ / "lsan.supp";
    std::ofstream(file) << "leak:libdbus-1.so\n";
    return file.string();
  }

  // intro in a window on the test's display, in the test's folder.
  pid_t StartWindowed(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), INTRO_BINARY);
    return StartChild(arguments, {.set = {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy",
                                          "LSAN_OPTIONS=suppressions=" + DesktopBusLeak()},
                                  .output = (work_ / "window.log").string(),
                                  .directory = work_.path().string()});
  }

  static void WaitFor(const fs::path& file) {
    auto limit = std::chrono::steady_clock::now() + kHangGuard;
    while (!fs::exists(file) && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(1ms);
  }

  // Keys typed on the X server's keyboard, as a user types them.
  void Press(Window window, const char* keys) {
    EXPECT_EQ(RunChild({"xdotool", "mousemove", "--window", std::to_string(window), "10", "10", "key", keys},
                       {.set = {"DISPLAY=" + display_}, .output = (work_ / "xdotool.log").string()}),
              0)
        << ReadBytes(work_ / "xdotool.log");
  }

  // Empty when the window's title becomes `expected` before the guard
  // against a hang runs out; otherwise the title it had.
  std::string TitleBecomes(Window window, const std::string& expected) {
    std::string title;
    for (auto limit = std::chrono::steady_clock::now() + kHangGuard; std::chrono::steady_clock::now() < limit;
         std::this_thread::sleep_for(10ms)) {
      char* name = nullptr;
      XFetchName(x_, window, &name);
      title = name ? name : "";
      if (name) XFree(name);
      if (title == expected) return "";
    }
    return "the title stayed '" + title + "'";
  }

  std::string Frame(const Moment& moment, int i) const {
    return (work_ / (std::string("headless_") + moment.name + std::to_string(i) + ".png")).string();
  }

  TempFolder work_;
  Xvfb xvfb_;  // after the folder its log is in: stopped before the folder goes
  std::string display_;
  Display* x_ = nullptr;
  Window window_ = 0;
};

TEST_F(WindowedIntro, ShowsTheHeadlessPicturesTakesAKeyAndEndsWithTheProgram) {
  std::vector<Expected> expected = HeadlessPictures();
  ASSERT_EQ(expected[0].pictures.front().width, 720);
  ASSERT_EQ(expected[1].pictures.front().width, 320);

  std::vector<std::string> arguments;
  for (const Moment& moment : kMoments)
    arguments.insert(arguments.end(), {"--dump", std::to_string(moment.firstRetrace) + ":" + (work_ / (std::string("window_") + moment.name + ".bin")).string()});
  pid_t intro = StartWindowed(arguments);
  ASSERT_GT(intro, 0);
  // All shots first: the window runs on while the pictures are compared.
  std::vector<std::optional<Picture>> shots;
  for (const Moment& moment : kMoments) shots.push_back(ShotOfMoment(intro, moment));
  for (size_t m = 0; m < std::size(kMoments); ++m) {
    SCOPED_TRACE(kMoments[m].name);
    std::optional<Picture>& shot = shots[m];
    ASSERT_TRUE(shot) << ReadBytes(work_ / "window.log");
    ASSERT_EQ(shot->width, kWindowWidth);
    ASSERT_EQ(shot->height, kWindowHeight);
    EXPECT_TRUE(Lit(*shot));
    int fewest = shot->width * shot->height;
    for (const Picture& picture : expected[m].pictures) fewest = std::min(fewest, MismatchedPixels(*shot, picture, expected[m].cursor));
    EXPECT_EQ(fewest, 0) << "no retrace's picture of the headless run is the window's";
  }

  Press(window_, "space");
  // The key ends the scene: the flash, the collapse, the music's last
  // retraces and the text fade-in take some 8 s after it.
  std::optional<int> exitCode = WaitForChild(intro, kHangGuard);
  if (!exitCode) StopChild(intro);
  EXPECT_EQ(exitCode, 0) << ReadBytes(work_ / "window.log");
}

// 800 x 600: 2.5 window pixels across to a picture pixel, 3 down.
TEST_F(WindowedIntro, FillsAResizedWindowWithThePictureScaledByNearestSampling) {
  const Moment& text = kMoments[0];
  const Moment& scene = std::end(kMoments)[-1];
  std::vector<Expected> expected = HeadlessPictures();
  auto dumpOf = [&](const Moment& moment) {
    return std::to_string(moment.firstRetrace) + ":" + (work_ / (std::string("window_") + moment.name + ".bin")).string();
  };
  pid_t intro = StartWindowed({"--dump", dumpOf(text), "--dump", dumpOf(scene)});
  ASSERT_GT(intro, 0);
  WaitFor(work_ / "window_text.bin");
  Window window = FindShownWindow(x_);
  ASSERT_NE(window, 0u) << ReadBytes(work_ / "window.log");
  XResizeWindow(x_, window, 800, 600);
  XSync(x_, False);
  std::optional<Picture> shot = ShotOfMoment(intro, scene);
  StopChild(intro);
  ASSERT_TRUE(shot) << ReadBytes(work_ / "window.log");
  ASSERT_EQ(shot->width, 800);
  ASSERT_EQ(shot->height, 600);
  int fewest = shot->width * shot->height;
  for (const Picture& picture : expected.back().pictures) fewest = std::min(fewest, MismatchedPixels(*shot, picture, {}));
  EXPECT_EQ(fewest, 0) << "no retrace's picture of the headless run is the window's";
}

TEST_F(WindowedIntro, ClosingOrDestroyingTheWindowEndsTheProgramAtOnce) {
  for (bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "destroyed from outside" : "closed");
    fs::path running = work_ / "running.bin", end = work_ / "end.bin";
    fs::remove(running), fs::remove(end);
    pid_t intro = StartWindowed({"--dump", "5:" + running.string(), "--dump", "exit:" + end.string()});
    ASSERT_GT(intro, 0);
    WaitFor(running);
    Window window = FindShownWindow(x_);
    ASSERT_NE(window, 0u);
    if (destroyed) {
      XDestroyWindow(x_, window);  // as a window manager's kill or `xdotool windowclose` does
    } else {
      // What a window manager sends when the user clicks the window's close box.
      XEvent close{};
      close.xclient.type = ClientMessage;
      close.xclient.window = window;
      close.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
      close.xclient.format = 32;
      close.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
      close.xclient.data.l[1] = CurrentTime;
      XSendEvent(x_, window, False, NoEventMask, &close);
    }
    XSync(x_, False);
    std::optional<int> exitCode = WaitForChild(intro, kHangGuard);  // the scene alone would wait for a key for ever
    if (!exitCode) StopChild(intro);
    std::string log = ReadBytes(work_ / "window.log");
    EXPECT_EQ(exitCode, 0) << log;
    EXPECT_EQ(log.find("X Error"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(end)) << "the exit dump is written";
  }
}

TEST_F(WindowedIntro, CaptureKeysWriteTheirFilesShowTheirStateInTheTitleAndAPauseHoldsTheClock) {
  fs::path running = work_ / "running.bin";
  pid_t intro = StartWindowed({"--dump", "5:" + running.string()});
  ASSERT_GT(intro, 0);
  WaitFor(running);
  Window window = FindShownWindow(x_);
  ASSERT_NE(window, 0u);
  // Ctrl+Shift+F5 on X's default key map, which gives Ctrl+Alt+F5 to a console switch.
  for (const char* keys : {"ctrl+F5", "ctrl+shift+F5", "ctrl+F6", "alt+Pause"}) Press(window, keys);
  EXPECT_EQ(TitleBecomes(window, "intro - paused - recording video 0:00 - recording WAV - wrote intro_001.png"), "");
  std::this_thread::sleep_for(700ms);  // paused
  for (const char* keys : {"alt+Pause", "ctrl+F5"}) Press(window, keys);
  EXPECT_EQ(TitleBecomes(window, "intro - recording video 0:00 - recording WAV - wrote intro_002.png"), "");
  std::this_thread::sleep_for(1s);  // recording
  for (const char* keys : {"ctrl+shift+F5", "ctrl+F6"}) Press(window, keys);
  EXPECT_EQ(TitleBecomes(window, "intro - wrote intro_001.wav"), "");
  auto limit = std::chrono::steady_clock::now() + kHangGuard;
  while (ReadBytes(work_ / "window.log").find("wrote intro_001.wav") == std::string::npos &&
         std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(WaitForChild(intro, 0ms)) << "the intro runs on";
  StopChild(intro);

  std::string log = ReadBytes(work_ / "window.log");
  for (const char* said : {"wrote intro_001.png", "wrote intro_002.png", "recording intro_001.mp4", "wrote intro_001.mp4",
                           "recording intro_001.wav", "wrote intro_001.wav"})
    EXPECT_NE(log.find(said), std::string::npos) << said << " in\n" << log;
  EXPECT_EQ(ReadPng(work_ / "intro_001.png").value_or(Picture{}).width, 720) << "the text screen, as the viewer sees it";
  unsigned pausedAt = 0, resumedAt = 1;
  double pausedTime = 0, resumedTime = 1;
  std::sscanf(log.c_str() + std::min(log.size(), log.find("paused at")), "paused at retrace %u (%lf", &pausedAt, &pausedTime);
  std::sscanf(log.c_str() + std::min(log.size(), log.find("resumed at")), "resumed at retrace %u (%lf", &resumedAt,
              &resumedTime);
  EXPECT_EQ(pausedAt, resumedAt) << "no retrace begins while paused";
  EXPECT_EQ(pausedTime, resumedTime) << "and the virtual clock stands still";
  EXPECT_GT(fs::file_size(work_ / "intro_001.wav"), 44u);
  fs::path probe = work_ / "probe.txt";
  ASSERT_EQ(RunChild({"ffprobe", "-v", "error", "-count_frames", "-show_entries", "stream=codec_type,nb_read_frames", "-of",
                      "csv=p=0", (work_ / "intro_001.mp4").string()},
                     {.output = probe.string()}),
            0)
      << ReadBytes(probe);
  std::string streams = ReadBytes(probe);
  EXPECT_NE(streams.find("video,"), std::string::npos) << streams;
  EXPECT_NE(streams.find("audio,"), std::string::npos) << streams;
}

TEST_F(WindowedIntro, ACaptureThatCannotBeWrittenSaysWhyAndTheIntroGoesOn) {
  // No file may grow past 1 KiB: each capture fails on its first writes
  // (the screenshot of the text screen takes some more), the short lines
  // of the log still fit.
  pid_t intro = StartChild({INTRO_BINARY, "--max-retraces", "500"},
                           {.set = {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=suppressions=" + DesktopBusLeak()},
                            .output = (work_ / "window.log").string(),
                            .directory = work_.path().string(),
                            .fileSizeLimit = 1024});
  ASSERT_GT(intro, 0);
  Window window = 0;
  for (auto limit = std::chrono::steady_clock::now() + kHangGuard; !window && std::chrono::steady_clock::now() < limit;
       std::this_thread::sleep_for(10ms))
    window = FindShownWindow(x_);
  ASSERT_NE(window, 0u);
  for (const char* keys : {"ctrl+F5", "ctrl+F6", "ctrl+shift+F5"}) Press(window, keys);
  // The video finds out only when the encoder's first buffer reaches the
  // file, some seconds in; until then it encodes every frame.
  std::optional<int> exitCode = WaitForChild(intro, kHangGuard);
  if (!exitCode) StopChild(intro);
  EXPECT_EQ(exitCode, 124) << "the retrace limit's code, not a failed output's";
  std::string log = ReadBytes(work_ / "window.log");
  for (const char* file : {"intro_001.png", "intro_001.wav", "intro_001.mp4"})
    EXPECT_NE(log.find(std::string("intro: cannot write '") + file + "': File too large; the intro goes on\n"), std::string::npos)
        << file << " in\n" << log;
}

TEST_F(WindowedIntro, ALostDisplayFinishesEveryOutputAndEndsWithOne) {
  fs::path running = work_ / "running.bin", end = work_ / "end.png", wav = work_ / "run.wav", video = work_ / "run.mkv";
  pid_t intro = StartWindowed(
      {"--dump", "5:" + running.string(), "--dump", "exit:" + end.string(), "--wav", wav.string(), "--video", video.string()});
  ASSERT_GT(intro, 0);
  WaitFor(running);
  std::this_thread::sleep_for(300ms);  // some sound and pictures in the recordings
  Window window = FindShownWindow(x_);
  ASSERT_NE(window, 0u);
  XKillClient(x_, window);  // as xkill does: the server closes intro's connection
  XSync(x_, False);
  std::optional<int> exitCode = WaitForChild(intro, kHangGuard);
  if (!exitCode) StopChild(intro);
  std::string log = ReadBytes(work_ / "window.log");
  EXPECT_EQ(exitCode, 1) << log;
  // One line of the front end's own (the leak checker may add its report), and none of Xlib's.
  EXPECT_EQ(log.rfind("intro: the connection to the display was lost\n", 0), 0u) << log;
  EXPECT_EQ(log.find("intro: ", 1), std::string::npos) << log;
  EXPECT_EQ(log.find("XIO"), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(end)) << "the exit dump is written";
  std::string header = ReadBytes(wav).substr(0, 44);
  ASSERT_EQ(header.size(), 44u);
  uint32_t dataBytes = 0;
  std::memcpy(&dataBytes, &header[40], 4);
  EXPECT_GT(dataBytes, 0u);
  EXPECT_EQ(dataBytes + 44, fs::file_size(wav)) << "the WAV's header is finalised";
  fs::path probe = work_ / "probe.txt";
  ASSERT_EQ(RunChild({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", video.string()},
                     {.output = probe.string()}),
            0)
      << ReadBytes(probe);
  EXPECT_GT(std::atof(ReadBytes(probe).c_str()), 0) << "the video is finalised with its length";
}

TEST_F(WindowedIntro, RecordsTheSameWavAsTheHeadlessFrontEndForTheSameKeys) {
  std::vector<std::string> script = {"--key", "200", "--max-retraces", "260"};
  fs::path windowWav = work_ / "window.wav", headlessWav = work_ / "headless.wav";
  std::vector<std::string> headless = {INTRO_BINARY, "--headless", "--wav", headlessWav.string()};
  headless.insert(headless.end(), script.begin(), script.end());
  EXPECT_EQ(RunChild(headless), 124);
  script.insert(script.end(), {"--wav", windowWav.string()});
  pid_t intro = StartWindowed(script);  // with its sound on the dummy device
  ASSERT_GT(intro, 0);
  std::optional<int> exitCode = WaitForChild(intro, kHangGuard);
  if (!exitCode) StopChild(intro);
  EXPECT_EQ(exitCode, 124) << ReadBytes(work_ / "window.log");
  std::string recorded = ReadBytes(windowWav);
  EXPECT_GT(recorded.size(), 100'000u) << "the song has begun";
  EXPECT_TRUE(recorded == ReadBytes(headlessWav)) << "the window's WAV differs from the headless one";
}

TEST_F(WindowedIntro, WithoutASoundDeviceSaysSoInOneLineAndRunsSilent) {
  struct Case {
    const char* driver;
    std::vector<std::string> options;
    bool said;
  } cases[] = {{"no_such_driver", {}, true}, {"no_such_driver", {"--mute"}, false}, {"dummy", {"--volume", "40"}, false}};
  for (const Case& c : cases) {
    std::vector<std::string> argv = {INTRO_BINARY, "--max-retraces", "5"};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    pid_t intro = StartChild(argv, {.set = {"DISPLAY=" + display_, std::string("SDL_AUDIODRIVER=") + c.driver,
                                            "LSAN_OPTIONS=suppressions=" + DesktopBusLeak()},
                                    .output = (work_ / "window.log").string()});
    std::optional<int> exitCode = WaitForChild(intro, kHangGuard);
    if (!exitCode) StopChild(intro);
    std::string log = ReadBytes(work_ / "window.log");
    EXPECT_EQ(exitCode, 124) << log;
    EXPECT_EQ(log.find("intro: no sound device") != std::string::npos, c.said) << log;
    size_t lines = 0;  // the front end's own: the leak checker may add its report
    for (size_t at = log.find("intro: "); at != std::string::npos; at = log.find("intro: ", at + 1)) ++lines;
    EXPECT_EQ(lines, c.said ? 2u : 1u) << log;
  }
}

TEST(WindowFrontEnd, WithoutADisplaySaysSoInOneLineNamingTheHeadlessFrontEnd) {
  const TempFolder folder;
  const fs::path log = folder / "intro.log";
  pid_t intro = StartChild({INTRO_BINARY, "--max-retraces", "1"},
                           {.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, .output = log.string()});
  std::optional<int> exitCode = WaitForChild(intro, kHangGuard);
  if (!exitCode) StopChild(intro);
  std::string said = ReadBytes(log);
  EXPECT_EQ(exitCode, 2);
  EXPECT_NE(said.find("--headless"), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

}  // namespace
