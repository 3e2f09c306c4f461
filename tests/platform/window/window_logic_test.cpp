// The window front end's decisions that need no display: where the picture
// goes, what a host key becomes on the PC, what the title says, when a
// retrace falls due, and how the sound queue is kept.
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "platform/host/us_keyboard.h"
#include "platform/machine/fm_chip.h"
#include "platform/window/audio_queue.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/host_keys.h"
#include "platform/window/pc_keyboard.h"
#include "platform/window/picture_rect.h"
#include "platform/window/window_title.h"

namespace {

// ---- the picture's rectangle ----

TEST(FitMonitorPicture, TakesTheLargestCentredFourByThreeFrame) {
  struct Case {
    int width, height;
    PictureRect expected;
  } cases[] = {
      {960, 720, {0, 0, 960, 720}},       // the default window: all of it
      {640, 480, {0, 0, 640, 480}},
      {1280, 720, {160, 0, 960, 720}},    // wide: black bars left and right
      {1920, 1080, {240, 0, 1440, 1080}},
      {800, 800, {0, 100, 800, 600}},     // tall: bars above and below
      {320, 1000, {0, 380, 320, 240}},
      {1000, 700, {33, 0, 933, 700}},     // 933.3 wide: to the nearest pixel
      {701, 1000, {0, 237, 701, 526}},    // 525.75 high
      {1, 1, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    PictureRect rect = FitMonitorPicture(c.width, c.height);
    EXPECT_EQ(rect, c.expected);
    EXPECT_LE(rect.x + rect.width, c.width);
    EXPECT_LE(rect.y + rect.height, c.height);
  }
}

TEST(FitMonitorPicture, AnEmptyWindowShowsNothing) {
  EXPECT_EQ(FitMonitorPicture(0, 720), PictureRect{});
  EXPECT_EQ(FitMonitorPicture(960, 0), PictureRect{});
  EXPECT_EQ(FitMonitorPicture(-5, 10), PictureRect{});
}

TEST(FirstTargetRow, GivesEachTargetRowTheSourceRowUnderItsCentre) {
  struct Case {
    int sourceHeight, targetHeight;
  } cases[] = {{200, 720}, {400, 720}, {200, 1080}, {200, 200}, {400, 300}, {200, 7}, {3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sourceHeight << " rows to " << c.targetHeight);
    EXPECT_EQ(FirstTargetRow(0, c.sourceHeight, c.targetHeight), 0);
    EXPECT_EQ(FirstTargetRow(c.sourceHeight, c.sourceHeight, c.targetHeight), c.targetHeight);
    for (int row = 0; row < c.sourceHeight; ++row)
      for (int y = FirstTargetRow(row, c.sourceHeight, c.targetHeight); y < FirstTargetRow(row + 1, c.sourceHeight, c.targetHeight); ++y)
        ASSERT_EQ((2 * y + 1) * c.sourceHeight / (2 * c.targetHeight), row) << "target row " << y;
  }
}

// ---- the keyboard ----

constexpr uint16_t kNone = KMOD_NONE, kShift = KMOD_LSHIFT, kCtrl = KMOD_LCTRL, kAlt = KMOD_LALT;

PcKeyPress Stroke(uint8_t character, uint8_t scan) { return {PcKeyPress::Kind::Keystroke, character, scan}; }
const PcKeyPress kBreak{PcKeyPress::Kind::CtrlBreak};
const PcKeyPress kNothing{};

TEST(PcKeyPressFor, StoresWhatTheBiosOfAUsKeyboardStores) {
  struct Case {
    SDL_Scancode key;
    uint16_t modifiers;
    PcKeyPress expected;
  } cases[] = {
      {SDL_SCANCODE_A, kNone, Stroke('a', 0x1E)},
      {SDL_SCANCODE_A, kShift, Stroke('A', 0x1E)},
      {SDL_SCANCODE_A, KMOD_RSHIFT, Stroke('A', 0x1E)},
      {SDL_SCANCODE_Q, KMOD_CAPS, Stroke('Q', 0x10)},
      {SDL_SCANCODE_Q, KMOD_CAPS | kShift, Stroke('q', 0x10)},
      {SDL_SCANCODE_Z, kCtrl, Stroke(0x1A, 0x2C)},
      {SDL_SCANCODE_A, KMOD_RCTRL, Stroke(0x01, 0x1E)},
      {SDL_SCANCODE_X, kAlt, Stroke(0x00, 0x2D)},
      {SDL_SCANCODE_1, KMOD_CAPS, Stroke('1', 0x02)},  // Caps Lock leaves digits alone
      {SDL_SCANCODE_2, kShift, Stroke('@', 0x03)},
      {SDL_SCANCODE_6, kShift, Stroke('^', 0x07)},
      {SDL_SCANCODE_0, kShift, Stroke(')', 0x0B)},
      {SDL_SCANCODE_2, kCtrl, Stroke(0x00, 0x03)},
      {SDL_SCANCODE_1, kCtrl, kNothing},
      {SDL_SCANCODE_1, kAlt, Stroke(0x00, 0x78)},
      {SDL_SCANCODE_APOSTROPHE, kShift, Stroke('"', 0x28)},
      {SDL_SCANCODE_GRAVE, kShift, Stroke('~', 0x29)},
      {SDL_SCANCODE_SLASH, kShift, Stroke('?', 0x35)},
      {SDL_SCANCODE_LEFTBRACKET, kCtrl, Stroke(0x1B, 0x1A)},
      {SDL_SCANCODE_RETURN, kNone, Stroke(0x0D, 0x1C)},
      {SDL_SCANCODE_RETURN, kCtrl, Stroke(0x0A, 0x1C)},
      {SDL_SCANCODE_ESCAPE, kNone, Stroke(0x1B, 0x01)},
      {SDL_SCANCODE_BACKSPACE, kNone, Stroke(0x08, 0x0E)},
      {SDL_SCANCODE_TAB, kNone, Stroke(0x09, 0x0F)},
      {SDL_SCANCODE_TAB, kShift, Stroke(0x00, 0x0F)},
      {SDL_SCANCODE_SPACE, kShift, Stroke(' ', 0x39)},
      {SDL_SCANCODE_F1, kNone, Stroke(0x00, 0x3B)},
      {SDL_SCANCODE_F10, kNone, Stroke(0x00, 0x44)},
      {SDL_SCANCODE_F1, kShift, Stroke(0x00, 0x54)},
      {SDL_SCANCODE_F11, kNone, Stroke(0x00, 0x85)},
      {SDL_SCANCODE_F12, kNone, Stroke(0x00, 0x86)},
      {SDL_SCANCODE_UP, kNone, Stroke(0xE0, 0x48)},
      {SDL_SCANCODE_DOWN, kShift, Stroke(0xE0, 0x50)},
      {SDL_SCANCODE_LEFT, kNone, Stroke(0xE0, 0x4B)},
      {SDL_SCANCODE_RIGHT, kNone, Stroke(0xE0, 0x4D)},
      {SDL_SCANCODE_HOME, kNone, Stroke(0xE0, 0x47)},
      {SDL_SCANCODE_END, kNone, Stroke(0xE0, 0x4F)},
      {SDL_SCANCODE_PAGEUP, kNone, Stroke(0xE0, 0x49)},
      {SDL_SCANCODE_PAGEDOWN, kNone, Stroke(0xE0, 0x51)},
      {SDL_SCANCODE_INSERT, kNone, Stroke(0xE0, 0x52)},
      {SDL_SCANCODE_DELETE, kNone, Stroke(0xE0, 0x53)},
      {SDL_SCANCODE_KP_8, kNone, Stroke(0x00, 0x48)},          // Num Lock off: the keypad's own up key
      {SDL_SCANCODE_KP_8, KMOD_NUM, Stroke('8', 0x48)},
      {SDL_SCANCODE_KP_8, KMOD_NUM | kShift, Stroke(0x00, 0x48)},
      {SDL_SCANCODE_KP_ENTER, kNone, Stroke(0x0D, 0xE0)},
      {SDL_SCANCODE_KP_MINUS, KMOD_NUM, Stroke('-', 0x4A)},
      {SDL_SCANCODE_C, kCtrl, kBreak},
      {SDL_SCANCODE_PAUSE, kCtrl, kBreak},
      {SDL_SCANCODE_CANCEL, kNone, kBreak},
      {SDL_SCANCODE_C, kNone, Stroke('c', 0x2E)},
      {SDL_SCANCODE_PAUSE, kNone, kNothing},
      {SDL_SCANCODE_LSHIFT, kShift, kNothing},
      {SDL_SCANCODE_CAPSLOCK, kNone, kNothing},
      {SDL_SCANCODE_LGUI, kNone, kNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << SDL_GetScancodeName(c.key) << " with modifiers " << std::hex << c.modifiers);
    PcKeyPress got = PcKeyPressFor(c.key, c.modifiers);
    EXPECT_EQ(static_cast<int>(got.kind), static_cast<int>(c.expected.kind));
    EXPECT_EQ(got.character, c.expected.character);
    EXPECT_EQ(got.scan, c.expected.scan);
  }
}

bool IsKeypad(SDL_Scancode key) { return key >= SDL_SCANCODE_KP_DIVIDE && key <= SDL_SCANCODE_KP_PERIOD; }

// Every printable character can be typed, on the key that types it on a US
// keyboard: the scan code the scripted keys of the command line give it.
TEST(PcKeyPressFor, TypesEveryPrintableCharacterOnItsUsKey) {
  std::set<int> typed;
  for (int key = 0; key < SDL_NUM_SCANCODES; ++key) {
    if (IsKeypad(static_cast<SDL_Scancode>(key))) continue;
    for (uint16_t modifiers : {kNone, kShift}) {
      PcKeyPress press = PcKeyPressFor(static_cast<SDL_Scancode>(key), modifiers);
      if (press.kind != PcKeyPress::Kind::Keystroke || press.character < 0x20 || press.character > 0x7E) continue;
      SCOPED_TRACE(testing::Message() << "'" << press.character << "'");
      EXPECT_EQ(press.scan, UsScanCode(press.character));
      typed.insert(press.character);
    }
  }
  EXPECT_EQ(typed.size(), 95u);
}

// ---- the title ----

TEST(WindowTitle, SaysEachStateThatHoldsInOneOrder) {
  struct Case {
    TitleState state;
    const char* expected;
  } cases[] = {
      // paused, video's running time, WAV, note
      {{false, {}, false, {}}, "intro"},
      {{true, {}, false, {}}, "intro - paused"},
      {{false, 0.4, false, {}}, "intro - recording video 0:00"},
      {{false, 65.9, false, {}}, "intro - recording video 1:05"},
      {{false, 3723, false, {}}, "intro - recording video 1:02:03"},
      {{false, {}, true, {}}, "intro - recording WAV"},
      {{false, {}, false, "wrote intro_001.png"}, "intro - wrote intro_001.png"},
      {{false, {}, false, "cannot write intro_002.png"}, "intro - cannot write intro_002.png"},
      {{true, 12, true, "wrote intro_003.png"}, "intro - paused - recording video 0:12 - recording WAV - wrote intro_003.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowTitle(c.state), c.expected);
}

// ---- keeping time ----

using std::chrono::milliseconds;

TEST(HostKeyFor, TakesTheCaptureAndControlKeysWithExactlyTheirModifiers) {
  constexpr uint16_t kRightCtrl = KMOD_RCTRL, kRightAlt = KMOD_RALT;
  struct Case {
    SDL_Scancode key;
    uint16_t modifiers;
    HostKey expected;
  } cases[] = {
      {SDL_SCANCODE_F5, kCtrl, HostKey::Screenshot},
      {SDL_SCANCODE_F5, kRightCtrl | KMOD_NUM | KMOD_CAPS, HostKey::Screenshot},
      {SDL_SCANCODE_F5, kCtrl | kAlt, HostKey::VideoRecording},
      {SDL_SCANCODE_F5, kRightCtrl | kRightAlt, HostKey::VideoRecording},
      {SDL_SCANCODE_F5, kCtrl | kShift, HostKey::VideoRecording},  // where a desktop takes Ctrl+Alt+F5
      {SDL_SCANCODE_F5, KMOD_RCTRL | KMOD_RSHIFT, HostKey::VideoRecording},
      {SDL_SCANCODE_F5, kCtrl | kAlt | kShift, HostKey::None},
      {SDL_SCANCODE_F6, kCtrl, HostKey::WavRecording},
      {SDL_SCANCODE_PAUSE, kAlt, HostKey::Pause},
      {SDL_SCANCODE_RETURN, kAlt, HostKey::FullScreen},
      {SDL_SCANCODE_KP_ENTER, kRightAlt, HostKey::FullScreen},
      {SDL_SCANCODE_F5, kNone, HostKey::None},  // the program's F5
      {SDL_SCANCODE_F5, kAlt, HostKey::None},
      {SDL_SCANCODE_F6, kCtrl | kAlt, HostKey::None},
      {SDL_SCANCODE_F6, kCtrl | kShift, HostKey::None},
      {SDL_SCANCODE_PAUSE, kCtrl, HostKey::None},  // Ctrl-Break
      {SDL_SCANCODE_PAUSE, kNone, HostKey::None},
      {SDL_SCANCODE_RETURN, kNone, HostKey::None},
      {SDL_SCANCODE_RETURN, kCtrl | kAlt, HostKey::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HostKeyFor(c.key, c.modifiers), c.expected) << SDL_GetScancodeName(c.key) << " with modifiers " << std::hex
                                                           << c.modifiers;
}

TEST(FramePacer, VirtualTimeFallsDueItsOffsetAfterPowerOn) {
  FramePacer::Clock::time_point powerOn{std::chrono::seconds(100)};
  FramePacer pacer(powerOn);
  EXPECT_EQ(pacer.DueTime(14'268'000, powerOn + milliseconds(2)), powerOn + std::chrono::nanoseconds(14'268'000));
  // Late by less than the catch-up limit: the due time stays, the machine
  // catches up by waiting less, and no time is lost over a run.
  EXPECT_EQ(pacer.DueTime(28'000'000, powerOn + milliseconds(90)), powerOn + milliseconds(28));
  EXPECT_EQ(pacer.WallTimeOf(1'000'000'000), powerOn + milliseconds(1000));
}

TEST(FramePacer, AfterAStallCarriesOnFromThePresent) {
  FramePacer::Clock::time_point powerOn{std::chrono::seconds(100)};
  FramePacer pacer(powerOn);
  FramePacer::Clock::time_point resumed = powerOn + milliseconds(5000);
  EXPECT_EQ(pacer.DueTime(milliseconds(1000).count() * 1'000'000, resumed), resumed);
  EXPECT_EQ(pacer.DueTime(milliseconds(1014).count() * 1'000'000, resumed + milliseconds(1)), resumed + milliseconds(14));
}

// ---- the sound queue ----

constexpr double kFrame = 1 / 70.086;  // one emulated frame of sound per batch

// The queue such that a batch ending now would finish playing kLatency from now.
double SteadyQueue(double batch) { return AudioQueuePolicy::kLatency - batch; }

TEST(AudioQueuePolicy, PlaysABatchThatArrivesOnTimeAsItIs) {
  AudioQueuePolicy policy;
  for (int i = 0; i < 200; ++i) {
    QueuePlan plan = policy.Plan(SteadyQueue(kFrame) + (i % 3 - 1) * 0.004, kFrame, 0);  // a jittery device
    ASSERT_FALSE(plan.restart);
    ASSERT_EQ(plan.silence, 0);
    ASSERT_LT(std::abs(plan.stretch), 0.002) << "batch " << i;  // no pitch change one would hear
  }
}

TEST(AudioQueuePolicy, FillsAnEmptyQueueWithSilenceUpToTheLatency) {
  AudioQueuePolicy policy;
  QueuePlan first = policy.Plan(0, kFrame, 0.005);
  EXPECT_FALSE(first.restart);
  EXPECT_NEAR(first.silence, AudioQueuePolicy::kLatency - kFrame + 0.005, 1e-9);
  EXPECT_EQ(first.stretch, 0);
  // A device that ran dry mid-run is topped up the same way.
  for (int i = 0; i < 50; ++i) policy.Plan(SteadyQueue(kFrame), kFrame, 0);
  EXPECT_NEAR(policy.Plan(0, kFrame, 0).silence, SteadyQueue(kFrame), 1e-9);
}

TEST(AudioQueuePolicy, StartsAfreshWhenTheQueueHasGrownStale) {
  AudioQueuePolicy policy;
  QueuePlan plan = policy.Plan(0.5, kFrame, 0);  // the host stood still for half a second
  EXPECT_TRUE(plan.restart);
  EXPECT_NEAR(plan.silence, SteadyQueue(kFrame), 1e-9);
}

// A device whose crystal runs fast or slow, taking a period at a time, fed for
// a minute as the machine feeds it: at each retrace, a frame ahead of the
// wall clock, the chip's sound of the frame in two batches (the chip renders
// at most 512 frames at once). After the first seconds the queue stays close
// to the latency, with no silence and no fresh start.
TEST(AudioQueuePolicy, KeepsPaceWithADeviceThatRunsFastOrSlow) {
  constexpr double kPeriod = AudioQueuePolicy::kDevicePeriod;
  constexpr double kChunk = 512.0 / kFmSampleRate;
  for (double drift : {0.012, -0.012, 0.0002, 0.0}) {
    SCOPED_TRACE(drift);
    AudioQueuePolicy policy;
    double queued = 0, played = 0, largestError = 0;
    int silences = 0, restarts = 0;
    for (int frame = 1; frame <= 70 * 60; ++frame) {
      double now = (frame - 1) * kFrame;
      double periodsByNow = std::floor(now * (1 + drift) / kPeriod) * kPeriod;
      queued = std::max(0.0, queued - (periodsByNow - played));
      played = periodsByNow;
      for (double batch : {kChunk, kFrame - kChunk}) {
        double lead = batch == kChunk ? kChunk : kFrame;  // its end, ahead of now
        QueuePlan plan = policy.Plan(queued, batch, lead);
        if (plan.restart) ++restarts, queued = 0;
        silences += plan.silence > 0;
        queued += plan.silence + batch * (1 + plan.stretch);
        if (now > 10) largestError = std::max(largestError, std::abs(queued - lead - AudioQueuePolicy::kLatency));
      }
    }
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(silences, 1) << "only to fill the queue at the start";
    EXPECT_LT(largestError, 0.015);
  }
}

std::vector<int16_t> Ramp(size_t frames) {
  std::vector<int16_t> stream;
  for (size_t i = 0; i < frames; ++i) stream.insert(stream.end(), {static_cast<int16_t>(i), static_cast<int16_t>(-static_cast<int>(i))});
  return stream;
}

TEST(FrameStretcher, ChangesTheLengthAsAskedAcrossBatches) {
  for (double stretch : {-0.001, 0.0, 0.001, 0.02}) {
    SCOPED_TRACE(stretch);
    FrameStretcher stretcher;
    std::vector<int16_t> input = Ramp(10'500), out;
    for (size_t at = 0; at < 10'500; at += 700) stretcher.Append(&input[at * 2], 700, stretch, out);
    EXPECT_NEAR(static_cast<double>(out.size() / 2), 10'500 * (1 + stretch), 1.0);
    // The ramp stays a ramp: every step is 0, 1 or 2 (0.5 rounded either way).
    for (size_t i = 1; i < out.size() / 2; ++i) {
      int step = out[i * 2] - out[i * 2 - 2];
      ASSERT_TRUE(step >= 0 && step <= 2) << "at frame " << i;
      ASSERT_EQ(out[i * 2 + 1], -out[i * 2]);
    }
  }
}

TEST(SilenceAndFadeIn, LeaveAndRejoinTheWaveWithoutAJump) {
  const int16_t last[2] = {20000, -12000};
  std::vector<int16_t> silence;
  AppendSilence(last, 500, silence);
  ASSERT_EQ(silence.size(), 1000u);
  for (int c = 0; c < 2; ++c) {
    EXPECT_LT(std::abs(silence[c] - last[c]), 400);
    for (size_t i = 1; i < 500; ++i) ASSERT_LE(std::abs(silence[i * 2 + c] - silence[i * 2 - 2 + c]), 400);
  }
  EXPECT_EQ(silence[998], 0);
  EXPECT_EQ(silence[999], 0);

  std::vector<int16_t> resumed(400, 16000);
  FadeIn(resumed.data(), 200);
  EXPECT_EQ(resumed[0], 0);
  for (size_t i = 1; i < 200; ++i) ASSERT_LE(resumed[i * 2] - resumed[i * 2 - 2], 400);
  EXPECT_EQ(resumed[398], 16000);
}

}  // namespace
