// Captions for the tools' pictures, written in the intro's own title font
// and colours.
#pragma once

#include <string>

#include "platform/host/picture.h"

// Writes `caption` from (left, top), 16 pixels a character, as far as
// maxWidth pixels reach; the glyphs' background leaves the picture as it is.
// Characters the font lacks keep their place empty.
void PutTitleCaption(RgbImage& image, int left, int top, const std::string& caption, int maxWidth);
