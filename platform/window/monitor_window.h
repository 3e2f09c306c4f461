// The host window that stands for the emulated PC's monitor: the machine's
// picture (320 x 200, or the 720 x 400 text screen) scaled by nearest-
// neighbour sampling into the largest centred 4:3 rectangle, black around
// it when the window has another shape.
// - With a GPU: the picture at its own size in a streaming texture of an SDL
//   renderer, which scales it on the GPU.
// - Without one (no direct rendering, or GL drawn by Mesa on the CPU): what
//   changed of each row is scaled straight into SDL's window surface, which
//   keeps what it was given, and only that is sent to the display. SDL's
//   software renderer would draw the same into the same surface, but
//   through a texture, a blit a row and a whole-window upload a frame.
#pragma once
#include <SDL_render.h>
#include <SDL_video.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "platform/window/picture_rect.h"

struct Machine;
class PictureRows;

// The columns of a picture row not shown yet, begin to end - 1: a row often
// changes only in part, where something moved or a colour it uses changed.
struct ChangedColumns {
  int begin = 0, end = 0;  // none when equal
  bool Any() const { return begin < end; }
};

class MonitorWindow {
 public:
  MonitorWindow() = default;
  ~MonitorWindow();
  MonitorWindow(const MonitorWindow&) = delete;
  MonitorWindow& operator=(const MonitorWindow&) = delete;

  // Needs SDL's video started; false with the reason when no window opens.
  bool Open(bool fullScreen, std::string& message);
  // Presents the machine's picture of this moment when it differs from the
  // one shown or the window asked; an unchanged picture is not even made
  // again.
  void Show(const Machine& machine, bool blinkOn);
  void RedrawNextTime() { redraw_ = true; }
  void ToggleFullScreen();
  // Changes the title when it differs from the one shown.
  void SetTitle(const std::string& title);
  SDL_Window* Sdl() const { return window_; }
  // How the picture reaches the window: "the opengl renderer", ..., or
  // "the window surface".
  std::string PresentedThrough() const;

 private:
  void MarkChangedRows(const PictureRows& picture, bool changed);
  bool ShowThroughRenderer(const PictureRows& picture);
  bool ShowOnSurface(const PictureRows& picture);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;  // none: the window surface
  SDL_Texture* texture_ = nullptr;
  int pictureWidth_ = 0, pictureHeight_ = 0;  // of the picture shown
  std::vector<uint8_t> pictureInputs_, shownInputs_;
  // What the window does not show yet of each of the picture's rows.
  std::vector<ChangedColumns> changed_;
  // The window surface drawn on, and the picture's place in it.
  SDL_Surface* surface_ = nullptr;
  PictureRect rect_;
  std::vector<int> firstColumns_;  // where each picture column starts across the rectangle
  std::vector<uint32_t> scaledRow_;
  std::string title_;
  bool redraw_ = true;
};
