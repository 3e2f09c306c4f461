// The host window that stands for the emulated PC's monitor: the machine's
// picture, scaled to the 4:3 frame with nearest-neighbour sampling, black
// around it when the window has another shape. The window is drawn by the
// CPU straight into its surface: the pictures are small, a nearest-neighbour
// scale is a few row copies, and that costs less than a GL context wherever
// GL itself is drawn in software (hosts without a GPU, virtual displays).
#pragma once
#include <SDL_video.h>
#include <stdint.h>

#include <string>
#include <vector>

struct Machine;

class MonitorWindow {
 public:
  MonitorWindow() = default;
  ~MonitorWindow();
  MonitorWindow(const MonitorWindow&) = delete;
  MonitorWindow& operator=(const MonitorWindow&) = delete;

  // Needs SDL's video started; false with the reason when no window opens.
  bool Open(bool fullScreen, std::string& message);
  // Presents the machine's picture of this moment: only the rows that
  // changed, all of it when the window asked; an unchanged picture is not
  // even made again.
  void Show(const Machine& machine, bool blinkOn);
  void RedrawNextTime() { redraw_ = true; }
  void ToggleFullScreen();

 private:
  void TakePicture(const Machine& machine, bool blinkOn, const SDL_PixelFormat& format);
  void Present(SDL_Surface& surface);

  SDL_Window* window_ = nullptr;
  std::vector<uint8_t> pictureInputs_, shownInputs_;
  // The picture in the window surface's pixel format, the one it replaced,
  // and which of its rows differ from what the window shows.
  std::vector<uint32_t> picture_, replaced_;
  int pictureWidth_ = 0, pictureHeight_ = 0;
  std::vector<bool> changedRows_;
  bool redraw_ = true;
};
