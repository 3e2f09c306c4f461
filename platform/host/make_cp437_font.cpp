// Build-time converter: takes a PSF1 console font with a Unicode table (from
// Debian's console-setup) and writes the 256 glyphs of code page 437, 8 x 16,
// as a C++ table, in the order the text screen's character bytes use.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The characters of code page 437 in code order, as UTF-8 (0 and FFh are blanks).
const char* const kCp437 =
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂"
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ";

// Expects well-formed UTF-8, such as the literal above: the lead byte alone decides how many bytes
// follow, and they are read without a check.
std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    // The mask keeps the lead byte's payload. For E2 98 BA, extra is 2 and the mask 0x0F, so 2,
    // 18h and 3Ah join to 263Ah.
    uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(code);
    i += extra + 1;
  }
  return out;
}

// An unopenable file gives an empty vector, which the size test in main then refuses.
std::vector<uint8_t> ReadGzip(const char* path) {
  std::vector<uint8_t> data;
  gzFile file = gzopen(path, "rb");
  if (!file) return data;
  uint8_t buffer[65536];
  int n;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
  gzclose(file);
  return data;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_cp437_font FONT.psf.gz OUT.cpp\n");
    return 2;
  }
  std::vector<uint8_t> psf = ReadGzip(argv[1]);
  if (psf.size() < 4 || psf[0] != 0x36 || psf[1] != 0x04 || psf[3] != 16 || !(psf[2] & 0x02)) {
    std::fprintf(stderr, "%s: not a PSF1 8x16 font with a Unicode table\n", argv[1]);
    return 1;
  }
  size_t glyphCount = (psf[2] & 0x01) ? 512 : 256;
  // The Unicode table follows the 4-byte header and the glyphs: at 4 + 256 * 16 = 4100, or at 8196
  // for 512 glyphs.
  size_t table = 4 + glyphCount * 16;
  std::map<uint32_t, size_t> glyphOf;
  size_t glyph = 0;
  // Each glyph's list of 16-bit codes ends with FFFFh, so counting these marks tells whose list is
  // being read.
  for (size_t i = table; i + 1 < psf.size() && glyph < glyphCount; i += 2) {
    uint32_t code = psf[i] | psf[i + 1] << 8;
    if (code == 0xFFFF) ++glyph;
    else if (code != 0xFFFE) glyphOf.emplace(code, glyph);
  }
  std::vector<uint32_t> cp437 = DecodeUtf8(kCp437);
  FILE* out = std::fopen(argv[2], "w");
  // The output table has exactly 256 rows, one for each character code.
  if (!out || cp437.size() != 256) return 1;
  std::fprintf(out, "// Generated from %s.\n#include \"platform/host/cp437_font.h\"\n\n", argv[1]);
  std::fprintf(out, "const uint8_t kCp437Font[256][16] = {\n");
  for (uint32_t code : cp437) {
    // A character the font lacks becomes sixteen zero bytes, as does the space. A found glyph lies
    // within psf, because entries are made only from data beyond the last glyph.
    auto found = glyphOf.find(code);
    std::fprintf(out, "  {");
    for (int row = 0; row < 16; ++row)
      std::fprintf(out, "0x%02X,", found == glyphOf.end() || code == ' ' ? 0 : psf[4 + found->second * 16 + row]);
    std::fprintf(out, "},\n");
  }
  std::fprintf(out, "};\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
