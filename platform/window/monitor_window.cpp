#include "platform/window/monitor_window.h"

#include <SDL.h>

#include <cstddef>

#include "platform/host/viewer_picture.h"
#include "platform/machine/machine.h"
#include "platform/window/picture_rect.h"
#include "platform/window/x11_watch.h"

namespace {

constexpr int kDefaultWidth = 960, kDefaultHeight = 720;
constexpr char kTitle[] = "intro";
// 32-bit pixels with the colours in the low 24 bits, as X displays of 24
// and 32 bits keep them: the software renderer then scales without a
// conversion, and every GL renderer takes them as they are.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_RGB888;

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

uint32_t Pack(const uint8_t* rgb) { return static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 | rgb[2]; }

// rows: the texture's rows, pitch apart in pixels.
void PackGraphicsFrame(const Machine& machine, uint32_t* rows, int pitch) {
  IndexedFrame frame = CaptureGraphicsFrame(machine);
  uint32_t palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = Pack(&frame.palette[i * 3]);
  const uint8_t* pixel = frame.pixels.data();
  for (int y = 0; y < IndexedFrame::kHeight; ++y, rows += pitch)
    for (int x = 0; x < IndexedFrame::kWidth; ++x) rows[x] = palette[*pixel++];
}

void PackTextScreen(const Machine& machine, bool blinkOn, uint32_t* rows, int pitch) {
  RgbImage text = RenderTextScreen(machine, blinkOn);
  const uint8_t* rgb = text.rgb.data();
  for (int y = 0; y < text.height; ++y, rows += pitch)
    for (int x = 0; x < text.width; ++x, rgb += 3) rows[x] = Pack(rgb);
}

}  // namespace

MonitorWindow::~MonitorWindow() {
  if (DisplayLost()) return;  // X can no longer be asked to free anything
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool MonitorWindow::Open(bool fullScreen, std::string& message) {
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth, kDefaultHeight,
                             SDL_WINDOW_RESIZABLE | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  // No vertical sync: frames are paced by the emulated retrace, and waiting
  // for the host's refresh would hold the machine back to the host's rate.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    message = SDL_GetError();
    return false;
  }
  Present();
  return true;
}

const char* MonitorWindow::RendererName() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

void MonitorWindow::Show(const Machine& machine, bool blinkOn) {
  CollectPictureInputs(machine, blinkOn, pictureInputs_);
  bool changed = pictureInputs_ != shownInputs_;
  if (!changed && !redraw_) return;
  if (changed) {
    if (!MakePicture(machine, blinkOn)) return;
    shownInputs_.swap(pictureInputs_);
  }
  Present();
}

void MonitorWindow::ToggleFullScreen() {
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw_ = true;
}

void MonitorWindow::SetTitle(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  SDL_SetWindowTitle(window_, title.c_str());
}

// Straight into the texture's own memory: no copy of the picture between.
bool MonitorWindow::MakePicture(const Machine& machine, bool blinkOn) {
  bool graphics = InGraphicsMode(machine);
  int width = graphics ? IndexedFrame::kWidth : kTextColumns * 9, height = graphics ? IndexedFrame::kHeight : kTextRows * 16;
  if (!texture_ || width != textureWidth_ || height != textureHeight_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) return false;
    textureWidth_ = width, textureHeight_ = height;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
  uint32_t* rows = static_cast<uint32_t*>(pixels);
  if (graphics) PackGraphicsFrame(machine, rows, pitch / 4);
  else PackTextScreen(machine, blinkOn, rows, pitch / 4);
  SDL_UnlockTexture(texture_);
  return true;
}

// Shown at once, not at the host's next refresh. Only the borders are
// filled black, so that a 4:3 window is drawn once a frame, not twice.
void MonitorWindow::Present() {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return;
  PictureRect rect = FitMonitorPicture(width, height);
  SDL_Rect picture{rect.x, rect.y, rect.width, rect.height};
  SDL_Rect borders[] = {{0, 0, width, rect.y},
                        {0, rect.y + rect.height, width, height - rect.y - rect.height},
                        {0, rect.y, rect.x, rect.height},
                        {rect.x + rect.width, rect.y, width - rect.x - rect.width, rect.height}};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (!texture_) SDL_RenderClear(renderer_);
  else {
    SDL_RenderFillRects(renderer_, borders, 4);
    SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
  }
  SDL_RenderPresent(renderer_);
  redraw_ = false;
}
