// The logo's block capitals "VuRK", drawn from our own shapes: straight
// strokes of one weight, the u and the R's bowl as rings.
#pragma once

#include "tools/art/coverage.h"

namespace logo {

struct BlockLetter {
  double left;   // picture column of the letter's left edge
  double width;  // its ink width in picture pixels
};

constexpr double BlockCapTop = 46.0, BlockBaseline = 88.0;  // picture rows
constexpr double BlockStroke = 12.0;                       // stroke weight in picture pixels

// The four letters' places, evenly spaced: the same gap between every pair.
const BlockLetter* blockLetters();  // 4 entries: V, u, R, K
constexpr int BlockLetterCount = 4;

// Coverage of the capitals on a grid `scale` times finer than the picture.
art::Grid blockMask(int width, int height, int scale);

}  // namespace logo
