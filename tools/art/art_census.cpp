// Counts the figures by which the artwork's finish is judged, from the asset
// files themselves, so that a drawing before and after a change can be set
// side by side:
//
//   art_census ASSET_DIR      reads letter_glyphs.bin, sign_glyphs.bin, logo.rix
//
// Title font: the share of the ink in index 7, the glyph rows whose ink is
// all 7, and the share of the ink still lit at pass 40 of the colour pulse's
// fall (every component one DAC step lower a pass). Logo: how many of the
// capitals' edge pixels (those beside the background or the script, the
// eight neighbours counted) lie in their ramp's darkest entries, how many dark
// pixels lie off the edge (a soft halo), the bright rim inside the lit
// upper-left edges, and the star glints at the ramps' top.
#include <stdint.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "scene/assets/assets.h"
#include "scene/assets/tables.h"
#include "tools/logo/logo_ramps.h"

namespace {

constexpr int PulsePass = 40;       // the pass of the fall whose light is counted
constexpr uint8_t ShadowIndex = 7;  // the font's darkest blue
constexpr int GlyphCount = LetterGlyphCount + SignGlyphCount;

std::vector<uint8_t> ReadAsset(const std::string& path, size_t size) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() != size) throw std::runtime_error("cannot read " + path + " (" + std::to_string(size) + " bytes)");
  return bytes;
}

double Percent(long part, long whole) { return whole ? 100.0 * double(part) / double(whole) : 0.0; }

// An entry is lit after `pass` steps down while one of its components is above it.
bool LitAfter(uint8_t index, int pass) {
  const uint8_t* rgb = &TitleColours[3 * index];
  return std::max({rgb[0], rgb[1], rgb[2]}) > pass;
}

void FontCensus(const std::vector<uint8_t>& glyphs) {
  long ink = 0, shadow = 0, lit = 0, shadowRows = 0;
  for (int g = 0; g < GlyphCount; ++g)
    for (int row = 0; row < TitleGlyphHeight; ++row) {
      int rowInk = 0, rowShadow = 0;
      for (int col = 0; col < TitleGlyphWidth; ++col) {
        const uint8_t index = glyphs[size_t(g * TitleGlyphBytes + row * TitleGlyphWidth + col)];
        if (index == 0) continue;
        ++rowInk;
        rowShadow += index == ShadowIndex;
        lit += LitAfter(index, PulsePass);
      }
      ink += rowInk;
      shadow += rowShadow;
      shadowRows += rowInk > 0 && rowShadow == rowInk;
    }
  std::printf("font: ink %ld pixels in %d glyphs\n", ink, GlyphCount);
  std::printf("font: index 7 %.1f %% of the ink; glyph rows all 7: %ld\n", Percent(shadow, ink), shadowRows);
  std::printf("font: lit at pass %d of the fall %.1f %% of the ink\n", PulsePass, Percent(lit, ink));
}

struct Ramp {
  int first, count;
  bool Holds(uint8_t index) const { return index >= first && index < first + count; }
  bool Darkest(uint8_t index) const { return Holds(index) && index < first + logo::DarkestEntries; }
  bool Top(uint8_t index) const { return Holds(index) && index >= first + count - logo::GlintEntries; }
  bool Bright(uint8_t index) const { return Holds(index) && 4 * (index - first) >= 3 * count; }
};

constexpr Ramp ChromeRamps[] = {{logo::SkyFirst, logo::SkyCount}, {logo::GroundFirst, logo::GroundCount}};

const Ramp* RampOf(uint8_t index) {
  for (const Ramp& ramp : ChromeRamps)
    if (ramp.Holds(index)) return &ramp;
  return nullptr;
}

class Picture {
 public:
  explicit Picture(const std::vector<uint8_t>& rix) : pixels_(rix.begin() + LogoPixelsOffset, rix.end()) {}
  uint8_t At(int x, int y) const {
    return x < 0 || y < 0 || x >= Width || y >= Height ? 0 : pixels_[size_t(y * Width + x)];
  }
  bool Chrome(int x, int y) const { return RampOf(At(x, y)) != nullptr; }

  static constexpr int Width = 320, Height = 200;

 private:
  std::vector<uint8_t> pixels_;
};

constexpr int StepX[4] = {0, -1, 1, 0}, StepY[4] = {-1, 0, 0, 1};  // up, left, right, down

// The sizes of the 8-connected groups of chrome pixels at their ramp's top.
std::vector<int> GlintSizes(const Picture& picture) {
  std::vector<bool> seen(Picture::Width * Picture::Height, false);
  std::vector<int> sizes;
  auto top = [&](int x, int y) {
    const Ramp* ramp = RampOf(picture.At(x, y));
    return ramp && ramp->Top(picture.At(x, y));
  };
  for (int start = 0; start < Picture::Width * Picture::Height; ++start) {
    if (seen[size_t(start)] || !top(start % Picture::Width, start / Picture::Width)) continue;
    std::vector<int> open = {start};
    seen[size_t(start)] = true;
    int size = 0;
    while (!open.empty()) {
      const int at = open.back();
      open.pop_back();
      ++size;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = at % Picture::Width + dx, y = at / Picture::Width + dy;
          if (x < 0 || y < 0 || x >= Picture::Width || y >= Picture::Height) continue;
          if (seen[size_t(y * Picture::Width + x)] || !top(x, y)) continue;
          seen[size_t(y * Picture::Width + x)] = true;
          open.push_back(y * Picture::Width + x);
        }
    }
    sizes.push_back(size);
  }
  return sizes;
}

void LogoCensus(const std::vector<uint8_t>& rix) {
  const Picture picture(rix);
  long edge = 0, darkEdge = 0, darkInside = 0, rim = 0, brightRim = 0;
  for (int y = 0; y < Picture::Height; ++y)
    for (int x = 0; x < Picture::Width; ++x) {
      const uint8_t index = picture.At(x, y);
      const Ramp* ramp = RampOf(index);
      if (!ramp) continue;
      if (ramp->Top(index)) continue;  // the glints, which may reach past the edge
      bool onEdge = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) onEdge |= !picture.Chrome(x + dx, y + dy);
      edge += onEdge;
      darkEdge += onEdge && ramp->Darkest(index);
      darkInside += !onEdge && ramp->Darkest(index);
      // The rim: the pixel inside an edge pixel whose outside lies up or left.
      for (int d = 0; d < 2 && !onEdge; ++d) {
        if (!picture.Chrome(x + StepX[d], y + StepY[d]) || picture.Chrome(x + 2 * StepX[d], y + 2 * StepY[d])) continue;
        ++rim;
        brightRim += ramp->Bright(index);
        break;
      }
    }
  std::printf("logo: capitals' edge pixels (glints aside) in the ramps' darkest %d entries: %ld of %ld (%.1f %%)\n",
              logo::DarkestEntries, darkEdge, edge, Percent(darkEdge, edge));
  std::printf("logo: darkest-entry pixels off the edge (halo): %ld\n", darkInside);
  std::printf("logo: rim inside the upper and left edges in the ramps' top quarter: %ld of %ld (%.1f %%)\n", brightRim,
              rim, Percent(brightRim, rim));
  const std::vector<int> glints = GlintSizes(picture);
  long top = 0, stars = 0;
  std::string sizes;
  for (int size : glints) {
    top += size;
    stars += size >= 5;
    sizes += (sizes.empty() ? "" : " ") + std::to_string(size);
  }
  std::printf("logo: pixels in the ramps' top %d entries: %ld, in %zu groups (%s), %ld of 5 pixels or more\n",
              logo::GlintEntries, top, glints.size(), sizes.c_str(), stars);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return std::fprintf(stderr, "usage: art_census ASSET_DIR\n"), 2;
  const std::string dir = argv[1];
  try {
    std::vector<uint8_t> glyphs = ReadAsset(dir + "/letter_glyphs.bin", LetterGlyphCount * TitleGlyphBytes);
    const std::vector<uint8_t> signs = ReadAsset(dir + "/sign_glyphs.bin", SignGlyphCount * TitleGlyphBytes);
    glyphs.insert(glyphs.end(), signs.begin(), signs.end());
    FontCensus(glyphs);
    LogoCensus(ReadAsset(dir + "/logo.rix", LogoPictureBytes));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "art_census: %s\n", error.what());
    return 1;
  }
  return 0;
}
