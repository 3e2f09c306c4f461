// Draws lettering from an installed outline font into a coverage grid.
#pragma once

#include <string>

#include "coverage.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace art {

struct InkBox {
  double left, top, right, bottom;  // in grid cells, right/bottom exclusive
  double width() const { return right - left; }
  double height() const { return bottom - top; }
};

class OutlineFont {
 public:
  explicit OutlineFont(const std::string& path);
  ~OutlineFont();
  OutlineFont(const OutlineFont&) = delete;
  OutlineFont& operator=(const OutlineFont&) = delete;

  // emSize in grid cells; widthScale stretches horizontally, slant leans right.
  void setStyle(double emSize, double widthScale, double slant);
  // Draws one character with its origin (pen, baseline) at (x, y); returns its advance.
  double drawChar(Grid& grid, char32_t code, double x, double y);
  // Where drawChar would put ink, without drawing.
  InkBox measureChar(char32_t code, double x, double y);

 private:
  void loadChar(char32_t code, double x, double y);

  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  double widthScale_ = 1.0;
  double slant_ = 0.0;
};

}  // namespace art
