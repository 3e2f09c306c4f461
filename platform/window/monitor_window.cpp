#include "platform/window/monitor_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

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
  out.insert(out.end(), video.textMemory, video.textMemory + kTextScreenBytes);
}

uint32_t Pack(const uint8_t* rgb) { return static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 | rgb[2]; }

// Where CollectPictureInputs puts the DAC and the frame's pixels.
constexpr size_t kDacAt = 3, kPixelsAt = kDacAt + 768;

// Marks the rows of the 320 x 200 frame that show something new: other
// palette indices, or an index whose colour changed. The palette pulse
// changes a few entries, which leaves the rows that do not use them alone.
void MarkChangedGraphicsRows(const std::vector<uint8_t>& now, const std::vector<uint8_t>& before, std::vector<bool>& rows) {
  if (before.size() != now.size() || !std::equal(now.begin(), now.begin() + kDacAt, before.begin())) {
    rows.assign(rows.size(), true);
    return;
  }
  bool colourChanged[256], anyColour = false;
  for (int i = 0; i < 256; ++i) {
    colourChanged[i] = std::memcmp(&now[kDacAt + i * 3], &before[kDacAt + i * 3], 3) != 0;
    anyColour = anyColour || colourChanged[i];
  }
  uint8_t mask = now[2];  // the DAC's pixel mask, the same in both
  for (int y = 0; y < IndexedFrame::kHeight; ++y) {
    const uint8_t* row = &now[kPixelsAt + static_cast<size_t>(y) * IndexedFrame::kWidth];
    if (rows[y] || std::memcmp(row, &before[row - now.data()], IndexedFrame::kWidth) != 0) {
      rows[y] = true;
      continue;
    }
    rows[y] = anyColour && std::any_of(row, row + IndexedFrame::kWidth, [&](uint8_t p) { return colourChanged[p & mask]; });
  }
}

// A row of the picture into the texture, each pixel `across` times; the
// usual factors spelt out, so that a pixel's copies are stored at once.
template <int kAcross, typename PixelAt>
void PutRow(uint32_t* out, int width, PixelAt pixelAt) {
  for (int x = 0; x < width; ++x) std::fill_n(out + static_cast<ptrdiff_t>(x) * kAcross, kAcross, pixelAt(x));
}

template <typename PixelAt>
void PutRow(uint32_t* out, int width, int across, PixelAt pixelAt) {
  switch (across) {
    case 1: return PutRow<1>(out, width, pixelAt);
    case 2: return PutRow<2>(out, width, pixelAt);
    case 3: return PutRow<3>(out, width, pixelAt);
    case 4: return PutRow<4>(out, width, pixelAt);
    default:
      for (int x = 0; x < width; ++x) std::fill_n(out + static_cast<ptrdiff_t>(x) * across, across, pixelAt(x));
  }
}

// Calls `band(first, end)` for each run of changed rows, first to end - 1,
// until it returns false; false then.
template <typename Band>
bool ForEachChangedBand(const std::vector<bool>& changed, Band band) {
  const int rows = static_cast<int>(changed.size());
  for (int y = 0; y < rows;) {
    int end = y;
    while (end < rows && changed[end]) ++end;
    if (end > y && !band(y, end)) return false;
    y = end + 1;
  }
  return true;
}

// Mesa's rasterisers on the CPU (a host without a GPU) draw a scaled GL
// frame at several times the cost of the software renderer's blit. Asked of
// the renderer's current context.
bool DrawsGlOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return false;
  for (const char* rasteriser : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (std::strstr(name, rasteriser)) return true;
  return false;
}

}  // namespace

MonitorWindow::~MonitorWindow() {
  if (DisplayLost()) return;  // X can no longer be asked to free anything
  if (rows_) SDL_DestroyTexture(rows_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool MonitorWindow::Open(bool fullScreen, std::string& message) {
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth, kDefaultHeight,
                             SDL_WINDOW_RESIZABLE | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The software renderer's window surface in memory shared with the
  // display server, not in a GL texture drawn on the CPU once more.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // No vertical sync: frames are paced by the emulated retrace, and waiting
  // for the host's refresh would hold the machine back to the host's rate.
  // Without direct rendering GL would be drawn on the CPU: the software
  // renderer is then taken without loading GL at all.
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, X11WithoutDirectRendering(window_) ? SDL_RENDERER_SOFTWARE : 0);
  if (renderer_ && DrawsGlOnTheCpu(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  SDL_RendererInfo info;
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) {
    message = SDL_GetError();
    return false;
  }
  keepsTarget_ = info.flags & SDL_RENDERER_SOFTWARE;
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
  bool refit = redraw_ && texture_ && AcrossFactor(textureWidth_ / across_) != across_;
  if (changed || refit) {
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

// The software renderer takes the picture at the window's width when that
// is a whole multiple of the picture's, each pixel repeated across as it
// converts: the rows then reach the window by copies alone, without SDL's
// stretch, which costs several times as much a pixel. Any other width is
// stretched by SDL; a GPU takes the picture at its own size.
int MonitorWindow::AcrossFactor(int pictureWidth) const {
  int width = 0, height = 0;
  if (!keepsTarget_ || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return 1;
  int shown = FitMonitorPicture(width, height).width;
  return shown >= pictureWidth && shown % pictureWidth == 0 ? shown / pictureWidth : 1;
}

// Only the rows that changed are made and go to the texture, straight into
// its memory. The text screen changes seldom: it is made whole.
bool MonitorWindow::MakePicture(const Machine& machine, bool blinkOn) {
  bool graphics = InGraphicsMode(machine);
  int width = graphics ? IndexedFrame::kWidth : kTextColumns * 9, height = graphics ? IndexedFrame::kHeight : kTextRows * 16;
  int across = AcrossFactor(width);
  if (!texture_ || width * across != textureWidth_ || height != textureHeight_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, width * across, height);
    if (!texture_) return false;
    textureWidth_ = width * across, textureHeight_ = height, across_ = across;
    changedRows_.assign(static_cast<size_t>(height), true);
    redraw_ = true;
  } else if (graphics) {
    MarkChangedGraphicsRows(pictureInputs_, shownInputs_, changedRows_);
  } else {
    changedRows_.assign(changedRows_.size(), true);
  }
  IndexedFrame frame;
  RgbImage text;
  uint32_t palette[256];
  if (graphics) {
    frame = CaptureGraphicsFrame(machine);
    for (int i = 0; i < 256; ++i) palette[i] = Pack(&frame.palette[i * 3]);
  } else {
    text = RenderTextScreen(machine, blinkOn);
  }
  return ForEachChangedBand(changedRows_, [&](int first, int end) {
    SDL_Rect band{0, first, textureWidth_, end - first};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &band, &pixels, &pitch) != 0) return false;
    for (int row = first; row < end; ++row) {
      uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(row - first) * pitch);
      if (graphics) {
        const uint8_t* indices = frame.pixels.data() + static_cast<size_t>(row) * width;
        PutRow(out, width, across, [&](int x) { return palette[indices[x]]; });
      } else {
        PutRow(out, width, across, [&](int x) { return Pack(text.At(x, row)); });
      }
    }
    SDL_UnlockTexture(texture_);
    return true;
  });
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
  else if (redraw_ || !keepsTarget_) SDL_RenderFillRects(renderer_, borders, 4);
  if (texture_ && !keepsTarget_) SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
  if (texture_ && keepsTarget_ && rect.width > 0) DrawChangedRows(rect);
  SDL_RenderPresent(renderer_);
  changedRows_.assign(changedRows_.size(), false);
  redraw_ = false;
}

// The software renderer scales pixel by pixel. The picture's rows at the
// window's width (the texture itself when it has that width, else stretched
// across into a texture of that width) are copied unscaled to each window
// row whose centre lies over them: a scale of 3.6 rows takes a few row
// copies, at a fraction of the cost of stretching every window row.
void MonitorWindow::DrawChangedRows(PictureRect rect) {
  SDL_Texture* rows = textureWidth_ == rect.width ? texture_ : StretchedRows(rect.width);
  if (!rows) return;
  if (redraw_) changedRows_.assign(changedRows_.size(), true);
  if (rows == rows_) StretchChangedRows(rect.width);
  for (int row = 0; row < textureHeight_; ++row) {
    if (!changedRows_[row]) continue;
    SDL_Rect source{0, row, rect.width, 1};
    for (int y = FirstTargetRow(row, textureHeight_, rect.height); y < FirstTargetRow(row + 1, textureHeight_, rect.height); ++y) {
      SDL_Rect target{rect.x, rect.y + y, rect.width, 1};
      SDL_RenderCopy(renderer_, rows, &source, &target);
    }
  }
}

// The texture of the picture's rows at the window's width, made anew (and
// the window redrawn) when either changed size.
SDL_Texture* MonitorWindow::StretchedRows(int width) {
  if (!rows_ || width != rowsWidth_ || textureHeight_ != rowsHeight_) {
    if (rows_) SDL_DestroyTexture(rows_);
    rows_ = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, width, textureHeight_);
    if (!rows_) return nullptr;
    rowsWidth_ = width, rowsHeight_ = textureHeight_;
    redraw_ = true;
  }
  return rows_;
}

void MonitorWindow::StretchChangedRows(int width) {
  SDL_SetRenderTarget(renderer_, rows_);
  ForEachChangedBand(changedRows_, [&](int first, int end) {
    SDL_Rect source{0, first, textureWidth_, end - first}, target{0, first, width, end - first};
    SDL_RenderCopy(renderer_, texture_, &source, &target);
    return true;
  });
  SDL_SetRenderTarget(renderer_, nullptr);
}
