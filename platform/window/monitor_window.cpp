#include "platform/window/monitor_window.h"

#include <SDL.h>

#include "platform/machine/machine.h"
#include "platform/window/picture_rect.h"

namespace {

constexpr int kDefaultWidth = 960, kDefaultHeight = 720;
constexpr char kTitle[] = "intro";

// Everything the picture is made from, so that an unchanged picture is
// recognised without making it.
void CollectPictureInputs(const Machine& machine, bool blinkOn, std::vector<uint8_t>& out) {
  const Video& video = machine.video;
  const VgaDac& dac = machine.dac;
  out.assign({video.mode, static_cast<uint8_t>(video.adapter), dac.pixelMask});
  out.insert(out.end(), dac.components, dac.components + sizeof dac.components);
  if (InGraphicsMode(machine)) {
    out.insert(out.end(), video.graphicsWindow, video.graphicsWindow + IndexedFrame::kWidth * IndexedFrame::kHeight);
    return;
  }
  out.insert(out.end(), {static_cast<uint8_t>(blinkOn), video.cursorColumn, video.cursorRow});
  out.insert(out.end(), video.textMemory, video.textMemory + kTextColumns * kTextRows * 2);
}

RgbImage MakePicture(const Machine& machine, bool blinkOn) {
  return InGraphicsMode(machine) ? ToRgb(CaptureGraphicsFrame(machine)) : RenderTextScreen(machine, blinkOn);
}

}  // namespace

MonitorWindow::~MonitorWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool MonitorWindow::Open(std::string& message) {
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth, kDefaultHeight,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // SDL's software renderer, straight to the window with shared memory: the
  // pictures are small and nearest-neighbour scaling is a cheap copy, which
  // costs less than a GL context where GL itself is drawn in software (hosts
  // without a GPU, virtual displays); SDL_RENDER_DRIVER picks another.
  // No vsync: frames are paced by the emulated retrace, and a present that
  // waited for the host's refresh would hold the machine back to its rate.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    message = SDL_GetError();
    return false;
  }
  Present();
  return true;
}

void MonitorWindow::Show(const Machine& machine, bool blinkOn) {
  CollectPictureInputs(machine, blinkOn, pictureInputs_);
  if (pictureInputs_ != shownInputs_) {
    Upload(MakePicture(machine, blinkOn));
    shownInputs_.swap(pictureInputs_);
    redraw_ = true;
  }
  if (redraw_) Present();
}

void MonitorWindow::ToggleFullScreen() {
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw_ = true;
}

void MonitorWindow::Upload(const RgbImage& image) {
  if (!texture_ || image.width != textureWidth_ || image.height != textureHeight_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, image.width, image.height);
    if (!texture_) return;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    textureWidth_ = image.width, textureHeight_ = image.height;
  }
  SDL_UpdateTexture(texture_, nullptr, image.rgb.data(), image.width * 3);
}

void MonitorWindow::Present() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  PictureRect fit = FitMonitorPicture(width, height);
  SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
  redraw_ = false;
}
