#include "platform/window/picture_rect.h"

#include <cstddef>
#include <cstring>
#include <vector>

PictureRect FitMonitorPicture(int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  PictureRect rect;
  if (windowWidth * 3 >= windowHeight * 4) {
    rect.height = windowHeight;
    rect.width = (windowHeight * 4 + 1) / 3;  // nearest whole pixel
  } else {
    rect.width = windowWidth;
    rect.height = (windowWidth * 3 + 2) / 4;
  }
  rect.x = (windowWidth - rect.width) / 2;
  rect.y = (windowHeight - rect.height) / 2;
  return rect;
}

namespace {

// The picture's column or row under the centre of target pixel i of n.
int SourceIndex(int i, int n, int sourceSize) { return static_cast<int>((2LL * i + 1) * sourceSize / (2LL * n)); }

}  // namespace

std::vector<PictureRect> ScaleNearest(PixelPicture picture, const std::vector<bool>& rows, uint32_t* target, int targetPitch,
                                      PictureRect rect) {
  std::vector<int> columns(static_cast<size_t>(rect.width));
  for (int x = 0; x < rect.width; ++x) columns[x] = SourceIndex(x, rect.width, picture.width);
  std::vector<PictureRect> drawn;
  uint32_t* row = target + static_cast<std::ptrdiff_t>(rect.y) * targetPitch + rect.x;
  int previous = -1;
  for (int y = 0; y < rect.height; ++y, row += targetPitch) {
    int sourceRow = SourceIndex(y, rect.height, picture.height);
    if (!rows[sourceRow]) continue;
    if (sourceRow == previous) {
      std::memcpy(row, row - targetPitch, sizeof(uint32_t) * rect.width);  // a row shown twice: copy it
    } else {
      const uint32_t* source = picture.pixels + static_cast<std::ptrdiff_t>(sourceRow) * picture.width;
      for (int x = 0; x < rect.width; ++x) row[x] = source[columns[x]];
      previous = sourceRow;
    }
    if (!drawn.empty() && drawn.back().y + drawn.back().height == rect.y + y) ++drawn.back().height;
    else drawn.push_back({rect.x, rect.y + y, rect.width, 1});
  }
  return drawn;
}
