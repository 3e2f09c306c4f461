// CPU time the window front end spends on one emulated frame whose picture
// has changed (made, uploaded, scaled and presented), for the 320 x 200 mode
// and the text screen, in the default 960 x 720 window, and how the window
// presents on this display (a renderer, or the window surface). Every frame of a
// scene that moves costs this; an unchanged frame costs only a comparison.
// Run it on the display to measure, e.g. under Xvfb.
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

#include "platform/machine/machine.h"
#include "platform/window/monitor_window.h"

namespace {

constexpr int kFrames = 700;
constexpr double kEmulatedHz = 70.086;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void Measure(MonitorWindow& window, uint8_t mode, const char* name) {
  Machine& machine = TheMachine();
  machine.video.mode = mode;
  for (int i = 0; i < 0x10000; ++i) machine.video.graphicsWindow[i] = static_cast<uint8_t>(i * 7);
  for (int i = 0; i < 4000; i += 2) machine.video.textMemory[i] = static_cast<uint8_t>('A' + i % 26), machine.video.textMemory[i + 1] = 0x07;
  double start = CpuSeconds();
  for (int frame = 0; frame < kFrames; ++frame) {
    // Every row of the picture new: the frame moves on by a pixel, the
    // text's colours change.
    std::rotate(machine.video.graphicsWindow, machine.video.graphicsWindow + 1, machine.video.graphicsWindow + 64000);
    machine.dac.components[7 * 3 + frame % 3] ^= 0x3F;
    window.Show(machine, true);
    SDL_PumpEvents();
  }
  double perFrame = (CpuSeconds() - start) / kFrames;
  std::printf("%-22s %.3f ms CPU per changed frame, %.1f%% of one core at %.3f Hz\n", name, perFrame * 1e3,
              perFrame * kEmulatedHz * 100, kEmulatedHz);
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bench_window_present: no display (%s)\n", SDL_GetError());
    return 2;
  }
  ResetMachine(MachineConfig{});
  std::string message;
  MonitorWindow window;
  if (!window.Open(false, message)) {
    std::fprintf(stderr, "bench_window_present: %s\n", message.c_str());
    return 2;
  }
  std::printf("presented through %s\n", window.PresentedThrough().c_str());
  Measure(window, 0x13, "320 x 200, 256 colours");
  Measure(window, 0x03, "80 x 25 text");
  return 0;
}
