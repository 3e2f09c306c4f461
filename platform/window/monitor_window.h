// The host window that stands for the emulated PC's monitor: the machine's
// picture at its own size (320 x 200, or the 720 x 400 text screen) in a
// streaming texture of an SDL renderer, scaled by nearest-neighbour sampling
// into the largest centred 4:3 rectangle, black around it when the window
// has another shape. With a GPU the scaling and most of the upload leave
// the CPU. Without one SDL's software renderer scales it, into a window
// surface that keeps what it was given, so that only the rows that changed
// are drawn again; the texture then has the window's width where that is a
// whole multiple of the picture's (960 for 320), so that the rows are only
// copied.
#pragma once
#include <SDL_render.h>
#include <SDL_video.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "platform/window/picture_rect.h"

struct Machine;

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
  // The SDL renderer that presents ("software", "opengl", ...).
  const char* RendererName() const;

 private:
  int AcrossFactor(int pictureWidth) const;
  bool MakePicture(const Machine& machine, bool blinkOn);
  void Present();
  void DrawChangedRows(PictureRect rect);
  SDL_Texture* StretchedRows(int width);
  void StretchChangedRows(int width);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool keepsTarget_ = false;  // the software renderer: drawn rows stay drawn
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  int across_ = 1;  // each of the picture's pixels is this many in the texture
  std::vector<uint8_t> pictureInputs_, shownInputs_;
  // The rows of the texture that the window does not show yet.
  std::vector<bool> changedRows_;
  // For the software renderer: the picture's rows stretched to the window's
  // width, when the texture does not have it.
  SDL_Texture* rows_ = nullptr;
  int rowsWidth_ = 0, rowsHeight_ = 0;
  std::string title_;
  bool redraw_ = true;
};
