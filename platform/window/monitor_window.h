// The host window that stands for the emulated PC's monitor: the machine's
// picture, scaled to the 4:3 frame with nearest-neighbour sampling, black
// around it when the window has another shape.
#pragma once
#include <SDL_render.h>
#include <SDL_video.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "platform/frontend/screen_image.h"

struct Machine;

class MonitorWindow {
 public:
  MonitorWindow() = default;
  ~MonitorWindow();
  MonitorWindow(const MonitorWindow&) = delete;
  MonitorWindow& operator=(const MonitorWindow&) = delete;

  // Needs SDL's video started; false with the reason when no window opens.
  bool Open(std::string& message);
  // Presents the machine's picture of this moment. A picture that did not
  // change is not made again, unless the window asked for a redraw.
  void Show(const Machine& machine, bool blinkOn);
  void RedrawNextTime() { redraw_ = true; }
  void ToggleFullScreen();

 private:
  void Upload(const Machine& machine, bool blinkOn);
  bool UseTexture(int width, int height);
  void Present();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  std::vector<uint8_t> pictureInputs_, shownInputs_;
  bool redraw_ = true;
};
