/*
 * Renders single characters with FreeType and merges their coverage into a grid. setStyle must
 * come before drawing or measuring, as it gives the face its size; loadChar then applies style and
 * position for both drawChar and measureChar, leaving the result in the face's one glyph slot,
 * which the next load overwrites.
 */
#include "text_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace art {

namespace {

FT_Fixed toFixed16(double value) { return FT_Fixed(std::lround(value * 65536.0)); }

}  // namespace

OutlineFont::OutlineFont(const std::string& path) {
  if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType did not start");
  if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
    // The destructor does not run when a constructor throws, so the library is released here.
    FT_Done_FreeType(library_);
    throw std::runtime_error("cannot open font " + path);
  }
}

OutlineFont::~OutlineFont() {
  // The face belongs to the library and must go first.
  FT_Done_Face(face_);
  FT_Done_FreeType(library_);
}

void OutlineFont::setStyle(double emSize, double widthScale, double slant) {
  // Sizes are set in 1/64 pixel so large supersampled lettering keeps its fraction.
  FT_Set_Char_Size(face_, 0, FT_F26Dot6(std::lround(emSize * 64.0)), 72, 72);
  widthScale_ = widthScale;
  slant_ = slant;
}

void OutlineFont::loadChar(char32_t code, double x, double y) {
  // The second entry moves points right in proportion to their height: slant 0.25 shifts a point
  // 40 cells up by 10.
  FT_Matrix matrix{toFixed16(widthScale_), toFixed16(slant_), 0, toFixed16(1.0)};
  // FreeType's y axis points up; the pen fraction goes into the delta so
  // placement is exact to 1/64 cell.
  FT_Vector delta{FT_Pos(std::lround((x - std::floor(x)) * 64.0)), FT_Pos(std::lround(-(y - std::floor(y)) * 64.0))};
  FT_Set_Transform(face_, &matrix, &delta);
  if (FT_Load_Char(face_, code, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
    throw std::runtime_error("glyph missing from font");
}

double OutlineFont::drawChar(Grid& grid, char32_t code, double x, double y) {
  loadChar(code, x, y);
  const FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  // Only the whole part of the pen is added, because the fraction is already in the rendered
  // bitmap. For x = 10.25 that is 10 here and 16/64 in the delta.
  const int originX = int(std::floor(x)) + slot->bitmap_left;
  const int originY = int(std::floor(y)) - slot->bitmap_top;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    for (unsigned col = 0; col < bitmap.width; ++col) {
      const int gx = originX + int(col);
      const int gy = originY + int(row);
      if (!grid.contains(gx, gy)) continue;
      const float ink = bitmap.buffer[row * bitmap.pitch + col] / 255.0f;
      // Taking the maximum keeps overlapping characters from adding up beyond full coverage.
      grid.at(gx, gy) = std::max(grid.at(gx, gy), ink);
    }
  }
  // The advance is in 1/64 cells, so 1600 means 25.
  return slot->advance.x / 64.0;
}

InkBox OutlineFont::measureChar(char32_t code, double x, double y) {
  loadChar(code, x, y);
  const FT_GlyphSlot slot = face_->glyph;
  const double left = std::floor(x) + slot->bitmap_left;
  const double top = std::floor(y) - slot->bitmap_top;
  return {left, top, left + slot->bitmap.width, top + slot->bitmap.rows};
}

}  // namespace art
