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
// and 32 bits keep them: the window surface then takes them without a
// conversion, and every GL renderer takes them as they are.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_RGB888;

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

ChangedColumns Joined(ChangedColumns a, ChangedColumns b) {
  if (!a.Any()) return b;
  if (!b.Any()) return a;
  return {std::min(a.begin, b.begin), std::max(a.end, b.end)};
}

// From the first to the last of the pixels from `from` to `to` - 1 for which
// changed(x) holds.
template <typename Changed>
ChangedColumns ColumnsWhere(int from, int to, Changed changed) {
  ChangedColumns columns{from, to};
  while (columns.begin < to && !changed(columns.begin)) ++columns.begin;
  if (columns.begin == to) return {};
  while (!changed(columns.end - 1)) --columns.end;
  return columns;
}

// Marks the columns of each row of the 320 x 200 frame that show something
// new: other palette indices, or an index whose colour changed. The palette
// pulse changes a few entries, which leaves the pixels that do not use them
// alone.
void MarkChangedGraphicsColumns(const std::vector<uint8_t>& now, const std::vector<uint8_t>& before, std::vector<ChangedColumns>& rows) {
  constexpr int kWidth = IndexedFrame::kWidth;
  if (before.size() != now.size() || !std::equal(now.begin(), now.begin() + kDacAt, before.begin())) {
    rows.assign(rows.size(), {0, kWidth});
    return;
  }
  bool colourChanged[256], anyColour = false;
  for (int i = 0; i < 256; ++i) {
    colourChanged[i] = std::memcmp(&now[kDacAt + i * 3], &before[kDacAt + i * 3], 3) != 0;
    anyColour = anyColour || colourChanged[i];
  }
  uint8_t mask = now[2];  // the DAC's pixel mask, the same in both
  for (int y = 0; y < IndexedFrame::kHeight; ++y) {
    const uint8_t* row = &now[kPixelsAt + static_cast<size_t>(y) * kWidth];
    const uint8_t* old = &before[row - now.data()];
    ChangedColumns moved;
    if (std::memcmp(row, old, kWidth) != 0) moved = ColumnsWhere(0, kWidth, [&](int x) { return row[x] != old[x]; });
    rows[y] = Joined(rows[y], moved);
    if (!anyColour) continue;
    // Colours are looked up only beside what moved, which is drawn anyway.
    auto recoloured = [&](int x) { return colourChanged[row[x] & mask]; };
    rows[y] = Joined(rows[y], ColumnsWhere(0, moved.Any() ? moved.begin : kWidth, recoloured));
    if (moved.Any()) rows[y] = Joined(rows[y], ColumnsWhere(moved.end, kWidth, recoloured));
  }
}

// Calls `band(first, end)` for each run of changed rows, first to end - 1,
// until it returns false; false then.
template <typename Band>
bool ForEachChangedBand(const std::vector<ChangedColumns>& changed, Band band) {
  const int rows = static_cast<int>(changed.size());
  for (int y = 0; y < rows;) {
    int end = y;
    while (end < rows && changed[end].Any()) ++end;
    if (end > y && !band(y, end)) return false;
    y = end + 1;
  }
  return true;
}

// Mesa's rasterisers on the CPU (a host without a GPU) draw a scaled GL
// frame at several times the cost of drawing into the window surface.
// Asked of the renderer's current context.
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

// The picture of one moment, row by row in kPixelFormat.
class PictureRows {
 public:
  PictureRows(const Machine& machine, bool blinkOn) : picture_(TakeViewerPicture(machine, blinkOn)) {
    if (picture_.graphics)
      for (int i = 0; i < 256; ++i) palette_[i] = Pack(&picture_.frame.palette[i * 3]);
  }
  bool Graphics() const { return picture_.graphics; }
  int Width() const { return PictureWidth(picture_); }
  int Height() const { return PictureHeight(picture_); }

  void PutRow(int row, uint32_t* out) const {
    ForEachPixel(row, {0, Width()}, [&](int x, uint32_t pixel) { out[x] = pixel; });
  }
  // The columns asked for, scaled across: column x at out[firstColumns[x]]
  // up to out[firstColumns[x + 1]].
  void PutScaledColumns(int row, ChangedColumns columns, const std::vector<int>& firstColumns, uint32_t* out) const {
    ForEachPixel(row, columns, [&](int x, uint32_t pixel) { std::fill(out + firstColumns[x], out + firstColumns[x + 1], pixel); });
  }

 private:
  template <typename Put>
  void ForEachPixel(int row, ChangedColumns columns, Put put) const {
    size_t at = static_cast<size_t>(row) * Width();
    if (picture_.graphics) {
      const uint8_t* indices = &picture_.frame.pixels[at];
      for (int x = columns.begin; x < columns.end; ++x) put(x, palette_[indices[x]]);
    } else {
      for (int x = columns.begin; x < columns.end; ++x) put(x, Pack(PictureColour(picture_, at + x)));
    }
  }

  ViewerPicture picture_;
  uint32_t palette_[256];
};

namespace {

uint8_t* PixelAt(SDL_Surface* surface, int x, int y) {
  return static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch + x * surface->format->BytesPerPixel;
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
  if (!window_) {
    message = SDL_GetError();
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The window surface in memory shared with the display server, not in a
  // GL texture drawn on the CPU once more.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // No vertical sync: frames are paced by the emulated retrace, and waiting
  // for the host's refresh would hold the machine back to the host's rate.
  // Without direct rendering GL would be drawn on the CPU: the window
  // surface is then taken without loading GL at all.
  if (!X11WithoutDirectRendering(window_)) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ && DrawsGlOnTheCpu(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (renderer_ || SDL_GetWindowSurface(window_)) return true;
  // A video driver without a window surface of its own: any renderer that
  // draws, on the CPU or not.
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) message = SDL_GetError();
  return renderer_ != nullptr;
}

std::string MonitorWindow::PresentedThrough() const {
  SDL_RendererInfo info;
  if (!renderer_) return "the window surface";
  return std::string("the ") + (SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown") + " renderer";
}

void MonitorWindow::Show(const Machine& machine, bool blinkOn) {
  CollectPictureInputs(machine, blinkOn, pictureInputs_);
  bool changed = pictureInputs_ != shownInputs_;
  if (!changed && !redraw_) return;
  PictureRows picture(machine, blinkOn);
  MarkChangedRows(picture, changed);
  if (!(renderer_ ? ShowThroughRenderer(picture) : ShowOnSurface(picture))) return;
  shownInputs_.swap(pictureInputs_);
  changed_.assign(changed_.size(), {});
  redraw_ = false;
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

// Rows not shown yet stay marked; a picture of another size, a text screen
// (it changes seldom) and a redraw are drawn whole.
void MonitorWindow::MarkChangedRows(const PictureRows& picture, bool changed) {
  bool sameSize = picture.Width() == pictureWidth_ && picture.Height() == pictureHeight_;
  pictureWidth_ = picture.Width(), pictureHeight_ = picture.Height();
  if (!sameSize || redraw_ || !picture.Graphics()) {
    changed_.assign(static_cast<size_t>(pictureHeight_), {0, pictureWidth_});
    redraw_ = redraw_ || !sameSize;
  } else if (changed) {
    MarkChangedGraphicsColumns(pictureInputs_, shownInputs_, changed_);
  }
}

// The changed rows go straight into the texture's memory; the GPU scales
// the whole texture into the 4:3 rectangle of a window cleared to black.
bool MonitorWindow::ShowThroughRenderer(const PictureRows& picture) {
  int width = picture.Width(), height = picture.Height(), textureWidth = 0, textureHeight = 0;
  if (texture_) SDL_QueryTexture(texture_, nullptr, nullptr, &textureWidth, &textureHeight);
  if (!texture_ || textureWidth != width || textureHeight != height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) return false;
  }
  bool drawn = ForEachChangedBand(changed_, [&](int first, int end) {
    SDL_Rect band{0, first, width, end - first};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &band, &pixels, &pitch) != 0) return false;
    for (int row = first; row < end; ++row)
      picture.PutRow(row, reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(row - first) * pitch));
    SDL_UnlockTexture(texture_);
    return true;
  });
  if (!drawn) return false;
  int windowWidth = 0, windowHeight = 0;
  if (SDL_GetRendererOutputSize(renderer_, &windowWidth, &windowHeight) != 0) return false;
  PictureRect rect = FitMonitorPicture(windowWidth, windowHeight);
  SDL_Rect target{rect.x, rect.y, rect.width, rect.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
  return true;
}

// What changed of each picture row is scaled across once and copied to
// every window row whose centre lies over it; only the rectangles drawn go
// to the display, one for each band of changed rows. A new surface (the
// window changed size) is drawn whole, black around the picture.
bool MonitorWindow::ShowOnSurface(const PictureRows& picture) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return false;
  PictureRect rect = FitMonitorPicture(surface->w, surface->h);
  bool whole = redraw_ || surface != surface_ || rect != rect_;
  if (whole) {
    surface_ = surface, rect_ = rect;
    firstColumns_.resize(static_cast<size_t>(picture.Width()) + 1);
    for (int x = 0; x <= picture.Width(); ++x) firstColumns_[x] = FirstTargetRow(x, picture.Width(), rect.width);
    scaledRow_.resize(static_cast<size_t>(rect.width));
    changed_.assign(changed_.size(), {0, picture.Width()});
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  std::vector<SDL_Rect> sent;
  if (whole) sent.push_back({0, 0, surface->w, surface->h});
  if (rect.width > 0) {
    if (SDL_LockSurface(surface) != 0) return false;
    auto firstLine = [&](int row) { return FirstTargetRow(row, picture.Height(), rect.height); };
    ForEachChangedBand(changed_, [&](int first, int end) {
      ChangedColumns band;
      for (int row = first; row < end; ++row) {
        int top = firstLine(row), bottom = firstLine(row + 1);
        band = Joined(band, changed_[row]);
        if (top == bottom) continue;
        int left = firstColumns_[changed_[row].begin], width = firstColumns_[changed_[row].end] - left;
        picture.PutScaledColumns(row, changed_[row], firstColumns_, scaledRow_.data());
        uint8_t* line = PixelAt(surface, rect.x + left, rect.y + top);
        SDL_ConvertPixels(width, 1, kPixelFormat, &scaledRow_[left], width * 4, surface->format->format, line, surface->pitch);
        for (int y = top + 1; y < bottom; ++y)
          std::memcpy(PixelAt(surface, rect.x + left, rect.y + y), line, static_cast<size_t>(width) * surface->format->BytesPerPixel);
      }
      int left = firstColumns_[band.begin], right = firstColumns_[band.end];
      if (!whole && firstLine(end) > firstLine(first) && right > left)
        sent.push_back({rect.x + left, rect.y + firstLine(first), right - left, firstLine(end) - firstLine(first)});
      return true;
    });
    SDL_UnlockSurface(surface);
  }
  return sent.empty() || SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size())) == 0;
}
