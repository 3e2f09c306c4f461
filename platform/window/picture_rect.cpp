#include "platform/window/picture_rect.h"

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

// Target row y shows source row (2y + 1) * sourceHeight / (2 * targetHeight),
// rounded down; the first y at which that reaches row.
int FirstTargetRow(int row, int sourceHeight, int targetHeight) {
  long long numerator = 2LL * row * targetHeight - sourceHeight;
  if (numerator <= 0) return 0;
  return static_cast<int>((numerator + 2LL * sourceHeight - 1) / (2LL * sourceHeight));
}
