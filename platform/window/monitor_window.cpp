#include "platform/window/monitor_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

#include "platform/host/viewer_picture.h"
#include "platform/machine/machine.h"
#include "platform/window/picture_rect.h"
#include "platform/window/x11_watch.h"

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
  out.insert(out.end(), video.textMemory, video.textMemory + kTextScreenBytes);
}

// Surfaces of 32-bit pixels with 8 bits a colour, which every display of
// today offers; the pixels are then packed by shifts alone.
bool IsPackedEightBit(const SDL_PixelFormat& format) {
  return format.BytesPerPixel == 4 && format.Rloss == 0 && format.Gloss == 0 && format.Bloss == 0;
}

uint32_t Pack(const SDL_PixelFormat& format, const uint8_t* rgb) {
  return format.Amask | static_cast<uint32_t>(rgb[0]) << format.Rshift | static_cast<uint32_t>(rgb[1]) << format.Gshift |
         static_cast<uint32_t>(rgb[2]) << format.Bshift;
}

void PackGraphicsFrame(const Machine& machine, const SDL_PixelFormat& format, uint32_t* pixels) {
  IndexedFrame frame = CaptureGraphicsFrame(machine);
  uint32_t palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = Pack(format, &frame.palette[i * 3]);
  for (size_t i = 0; i < frame.pixels.size(); ++i) pixels[i] = palette[frame.pixels[i]];
}

}  // namespace

MonitorWindow::~MonitorWindow() {
  if (window_) SDL_DestroyWindow(window_);
}

bool MonitorWindow::Open(bool fullScreen, std::string& message) {
  // The surface is shared memory with the display server, not a GL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth, kDefaultHeight,
                             SDL_WINDOW_RESIZABLE | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
  if (!surface) {
    message = SDL_GetError();
    return false;
  }
  if (!IsPackedEightBit(*surface->format)) {
    message = std::string("the display's pixel format ") + SDL_GetPixelFormatName(surface->format->format) + " is not supported";
    return false;
  }
  WatchForDestruction(window_);
  Present(*surface);
  return true;
}

// Shown at once, not at the host's next refresh: frames are paced by the
// emulated retrace, and waiting for the host's refresh would hold the
// machine back to the host's rate.
void MonitorWindow::Show(const Machine& machine, bool blinkOn) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);  // made anew after a resize
  if (!surface) return;
  CollectPictureInputs(machine, blinkOn, pictureInputs_);
  if (pictureInputs_ != shownInputs_) {
    TakePicture(machine, blinkOn, *surface->format);
    shownInputs_.swap(pictureInputs_);
  }
  Present(*surface);
}

void MonitorWindow::ToggleFullScreen() {
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw_ = true;
}

void MonitorWindow::TakePicture(const Machine& machine, bool blinkOn, const SDL_PixelFormat& format) {
  picture_.swap(replaced_);
  int width = IndexedFrame::kWidth, height = IndexedFrame::kHeight;
  if (InGraphicsMode(machine)) {
    picture_.resize(static_cast<size_t>(width) * height);
    PackGraphicsFrame(machine, format, picture_.data());
  } else {
    RgbImage text = RenderTextScreen(machine, blinkOn);
    width = text.width, height = text.height;
    picture_.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < picture_.size(); ++i) picture_[i] = Pack(format, &text.rgb[i * 3]);
  }
  if (width != pictureWidth_ || height != pictureHeight_) {
    pictureWidth_ = width, pictureHeight_ = height;
    changedRows_.assign(static_cast<size_t>(height), true);
    redraw_ = true;
    return;
  }
  for (int y = 0; y < height; ++y) {
    auto row = picture_.begin() + static_cast<std::ptrdiff_t>(y) * width;
    changedRows_[y] = changedRows_[y] || !std::equal(row, row + width, replaced_.begin() + (row - picture_.begin()));
  }
}

void MonitorWindow::Present(SDL_Surface& surface) {
  PictureRect rect = FitMonitorPicture(surface.w, surface.h);
  if (redraw_) {
    if (rect.width != surface.w || rect.height != surface.h || picture_.empty()) SDL_FillRect(&surface, nullptr, 0);
    changedRows_.assign(changedRows_.size(), true);
  }
  std::vector<PictureRect> drawn;
  if (!picture_.empty())
    drawn = ScaleNearest({picture_.data(), pictureWidth_, pictureHeight_}, changedRows_, static_cast<uint32_t*>(surface.pixels),
                         surface.pitch / 4, rect);
  if (redraw_) {
    SDL_UpdateWindowSurface(window_);
  } else if (!drawn.empty()) {
    std::vector<SDL_Rect> bands;
    for (const PictureRect& band : drawn) bands.push_back({band.x, band.y, band.width, band.height});
    SDL_UpdateWindowSurfaceRects(window_, bands.data(), static_cast<int>(bands.size()));
  }
  changedRows_.assign(changedRows_.size(), false);
  redraw_ = false;
}
