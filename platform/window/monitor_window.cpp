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

uint32_t Xrgb(const uint8_t* rgb) { return static_cast<uint32_t>(rgb[0]) << 16 | rgb[1] << 8 | rgb[2]; }

// The pixels go straight into the texture in the window surface's own
// format, so that presenting is a plain nearest-neighbour stretch.
void WriteGraphicsFrame(const Machine& machine, uint32_t* pixels, int pitch) {
  uint32_t palette[256];
  for (int i = 0; i < 256; ++i) {
    const uint8_t* entry = &machine.dac.components[(i & machine.dac.pixelMask) * 3];
    const uint8_t rgb[3] = {ExpandComponent(entry[0]), ExpandComponent(entry[1]), ExpandComponent(entry[2])};
    palette[i] = Xrgb(rgb);
  }
  const uint8_t* source = machine.video.graphicsWindow;
  for (int y = 0; y < IndexedFrame::kHeight; ++y, pixels += pitch)
    for (int x = 0; x < IndexedFrame::kWidth; ++x) pixels[x] = palette[*source++];
}

void WriteImage(const RgbImage& image, uint32_t* pixels, int pitch) {
  const uint8_t* source = image.rgb.data();
  for (int y = 0; y < image.height; ++y, pixels += pitch)
    for (int x = 0; x < image.width; ++x, source += 3) pixels[x] = Xrgb(source);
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
    Upload(machine, blinkOn);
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

void MonitorWindow::Upload(const Machine& machine, bool blinkOn) {
  bool graphics = InGraphicsMode(machine);
  RgbImage text;
  if (!graphics) text = RenderTextScreen(machine, blinkOn);
  int width = graphics ? IndexedFrame::kWidth : text.width, height = graphics ? IndexedFrame::kHeight : text.height;
  void* pixels = nullptr;
  int pitch = 0;
  if (!UseTexture(width, height) || SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  if (graphics) WriteGraphicsFrame(machine, static_cast<uint32_t*>(pixels), pitch / 4);
  else WriteImage(text, static_cast<uint32_t*>(pixels), pitch / 4);
  SDL_UnlockTexture(texture_);
}

bool MonitorWindow::UseTexture(int width, int height) {
  if (texture_ && width == textureWidth_ && height == textureHeight_) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!texture_) return false;
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  textureWidth_ = width, textureHeight_ = height;
  return true;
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
