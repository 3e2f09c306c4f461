// The window front end: the program runs on the emulated PC in real time,
// its monitor in a host window, its FM card on the host's audio device and
// the host's keyboard as the PC's. The scripted session (keys, dumps, trace,
// recordings, retrace limit) works here as in the headless front end, and
// the window's own keys capture, record and pause, as its title shows.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/front_ends.h"
#include "platform/host/one_line.h"
#include "platform/host/session.h"
#include "platform/host/viewer_picture.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/host_keys.h"
#include "platform/window/monitor_window.h"
#include "platform/window/pc_keyboard.h"
#include "platform/window/quiet_stderr.h"
#include "platform/window/sound_output.h"
#include "platform/window/window_title.h"
#include "platform/window/x11_watch.h"

namespace {

constexpr int kPausedPollMs = 50;  // how often a paused window looks for events

std::unique_ptr<SoundOutput> OpenSound(const IntroOptions& options) {
  if (options.mute) return nullptr;
  std::string reason;
  std::unique_ptr<SoundOutput> sound;
  {
    QuietStderr quiet;
    sound = SoundOutput::Open(options.volume, reason);
  }
  if (!sound) Say("no sound device (%s); the intro runs silent", OneLine(reason).c_str());
  return sound;
}

class WindowSession : public Session {
 public:
  WindowSession(const IntroOptions& options, MonitorWindow& window)
      : Session(options), window_(window), sound_(OpenSound(options)), pacer_(FramePacer::Clock::now()) {}

  // Each retrace is presented at its own wall time, without waiting for the
  // host's refresh; the host shows the newest frame at each of its refreshes.
  // At 60 Hz one emulated frame in seven is never seen, which no 70 Hz picture
  // on a 60 Hz screen can avoid, but none is held back or shown twice in a row.
  void RetraceBegins(uint32_t retrace) override {
    QueueSound();
    WaitUntilDue();
    HandleEvents();
    while (paused_) {
      SDL_WaitEventTimeout(nullptr, kPausedPollMs);
      HandleEvents();
      EndIfStopped();
      ShowState(retrace);
    }
    ShowState(retrace);
    Session::RetraceBegins(retrace);
  }

  // The chip hands its stream over at every register write, often a few
  // frames at a time; the device gets it once a retrace, in one batch.
  void FmSamples(const int16_t* frames, size_t count) override {
    Session::FmSamples(frames, count);
    chipFrames_ += count;
    if (sound_) pendingFrames_.insert(pendingFrames_.end(), frames, frames + count * 2);
  }

  bool WantsFmSamples() const override { return sound_ != nullptr || Session::WantsFmSamples(); }

  [[noreturn]] void ProgramEnds(uint8_t exitCode) override {
    sound_.reset();
    Session::ProgramEnds(exitCode);
  }

  // No X call can be made any more: the run ends where it is, with what it
  // writes finalised, as after a failed output.
  [[noreturn]] void DisplayLost() {
    Say("the connection to the display was lost");
    sound_.reset();
    EndRun(1);
  }

 private:
  // The machine's only wait: the virtual clock never runs ahead of the wall.
  // After a pause the pacer finds the machine far behind and carries on
  // from the present.
  void WaitUntilDue() {
    FramePacer::Clock::time_point now = FramePacer::Clock::now();
    FramePacer::Clock::time_point due = pacer_.DueTime(TheMachine().clock.now, now);
    if (due > now) std::this_thread::sleep_until(due);
  }

  void QueueSound() {
    if (!sound_ || pendingFrames_.empty()) return;
    // The chip's stream runs without a gap from power-on, so its length is
    // the virtual time of its end.
    std::chrono::nanoseconds end(chipFrames_ * 1'000'000'000 / kFmSampleRate);
    std::chrono::duration<double> lead = pacer_.WallTimeOf(end.count()) - FramePacer::Clock::now();
    sound_->Queue(pendingFrames_.data(), pendingFrames_.size() / 2, lead.count());
    pendingFrames_.clear();
  }

  void ShowState(uint32_t retrace) {
    window_.Show(TheMachine(), BlinkOnAt(retrace));
    FramePacer::Clock::time_point now = FramePacer::Clock::now();
    std::string note = TakeCaptureNote();
    if (!note.empty()) {
      title_.note = note;
      noteUntil_ = now + std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(kTitleNoteSeconds));
    }
    if (now >= noteUntil_) title_.note.clear();
    title_.paused = paused_;
    title_.videoSeconds = KeyVideoSeconds();
    title_.recordingWav = RecordingWavByKey();
    window_.SetTitle(WindowTitle(title_));
  }

  void HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) SwitchOff();
      if (event.type == SDL_KEYDOWN) HandleKey(event.key);
      if (event.type == SDL_WINDOWEVENT) window_.RedrawNextTime();
    }
    if (WindowDestroyedFromOutside()) SwitchOff();
  }

  void HandleKey(const SDL_KeyboardEvent& key) {
    HostKey hostKey = HostKeyFor(key.keysym.scancode, key.keysym.mod);
    if (hostKey != HostKey::None) {
      if (!key.repeat) Do(hostKey);
      return;
    }
    if (paused_) return;
    PressPcKey(PcKeyPressFor(key.keysym.scancode, key.keysym.mod));
  }

  void Do(HostKey key) {
    switch (key) {
      case HostKey::Screenshot: WriteScreenshot(); break;
      case HostKey::VideoRecording: ToggleVideoCapture(); break;
      case HostKey::WavRecording: ToggleWavCapture(); break;
      case HostKey::Pause: TogglePause(); break;
      case HostKey::FullScreen: window_.ToggleFullScreen(); break;
      case HostKey::None: break;
    }
  }

  // The clock stops with the machine: no retrace begins while paused, so
  // the picture holds and the recordings go on after the pause as if it
  // had not been.
  void TogglePause() {
    paused_ = !paused_;
    const Machine& m = TheMachine();
    Say("%s at retrace %u (%.3f s)", paused_ ? "paused" : "resumed", m.clock.retracesBegun,
                 static_cast<double>(m.clock.now) / 1e9);
    if (paused_ && sound_) sound_->Hush();
  }

  // Closing the window is switching the PC off: the program ends where it
  // is, and what the run writes is finalised.
  [[noreturn]] void SwitchOff() {
    sound_.reset();
    EndRun(0);
  }

  MonitorWindow& window_;
  std::unique_ptr<SoundOutput> sound_;
  FramePacer pacer_;
  uint64_t chipFrames_ = 0;
  std::vector<int16_t> pendingFrames_;  // for the device, since the last retrace
  bool paused_ = false;
  TitleState title_;
  FramePacer::Clock::time_point noteUntil_;
};

// SDL falls back on drivers that draw where nobody sees it when the host has
// no display; a window there would run the intro for no one.
bool OnRealDisplay() {
  static const char* const kInvisible[] = {"offscreen", "dummy", "evdev"};
  if (std::getenv("SDL_VIDEODRIVER")) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  for (const char* invisible : kInvisible)
    if (std::strcmp(driver, invisible) == 0) return false;
  return true;
}

bool StartVideo() {
  QuietStderr quiet;
  return SDL_Init(SDL_INIT_VIDEO) == 0;
}

int NoWindow(const char* reason) {
  Say("cannot open a window (%s); run it with --headless", OneLine(reason).c_str());
  SDL_Quit();
  return 2;
}

}  // namespace

int RunWindow(const IntroOptions& options) {
  // Host signals keep their usual effect rather than becoming a window close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!StartVideo()) return NoWindow(SDL_GetError());
  if (!OnRealDisplay()) return NoWindow("no display");
  // Static: the program's exit ends the process from within the run below,
  // and the window and the sound device are then closed in order at exit.
  static MonitorWindow window;
  std::string message;
  if (!window.Open(options.fullScreen, message)) return NoWindow(message.c_str());
  static WindowSession session(options, window);
  if (!session.Open(message)) {
    Say("%s", OneLine(message).c_str());
    return 2;
  }
  WatchX11(window.Sdl(), [] { session.DisplayLost(); });
  RunProgramOnMachine(options, session);
}
