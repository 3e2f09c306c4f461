// The intro's title picture: "VuRK" in bevelled silver block capitals in
// front of "PeNT" in red brush script, on black, as a RIX3 file.
#pragma once

#include <cstdint>
#include <istream>
#include <vector>

#include "tools/art/png_out.h"

namespace logo {

constexpr int PictureWidth = 320;
constexpr int PictureHeight = 200;

// The lettering must stay inside this box; everything around it is black.
constexpr int ContentLeft = 36, ContentRight = 287, ContentTop = 45, ContentBottom = 137;

// Which picture pixels the capitals cover, from their pixel drawing
// (capitals.art); throws on a malformed drawing.
using Mask = std::vector<bool>;
Mask ReadCapitals(std::istream& drawing);

std::vector<art::Rgb6> LogoPalette();
std::vector<uint8_t> LogoPixels(const Mask& capitals);

// Head, 768-byte palette and 64000 uncompressed pixels: 64778 bytes.
std::vector<uint8_t> RixFile(const std::vector<uint8_t>& pixels, const std::vector<art::Rgb6>& palette);

}  // namespace logo
