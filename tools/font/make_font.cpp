// Writes the title font, its character sets and the scroll strip:
//   make_font GLYPH_SOURCE OUTPUT_DIR [--preview PREVIEW_DIR]
#include <fstream>
#include <stdexcept>
#include <string>

#include "tools/art/binary_file.h"
#include "tools/art/tool_main.h"
#include "tools/font/title_font.h"

namespace {

// The enlargement is passed to WriteIndexedPng with the sheet's own width and height, so the
// layout in GlyphSheet stays in unscaled pixels.
constexpr int SheetScale = 4;  // glyph sheet preview enlargement
constexpr int StripScale = 2;  // scroll strip preview enlargement

// Glyphs follow each other with no header or padding, so glyph n starts at byte n * 288 and the
// order of the vector is the order in the file.
std::vector<uint8_t> Joined(const std::vector<font::Glyph>& glyphs) {
  std::vector<uint8_t> bytes;
  for (const font::Glyph& glyph : glyphs) bytes.insert(bytes.end(), glyph.begin(), glyph.end());
  return bytes;
}

// Drops byte 0, which ScrollStrip keeps in front of the rows. What remains is 18 * 641 = 11538
// pixels, the size the preview needs. The strip must not be empty.
std::vector<uint8_t> StripPixels(const std::vector<uint8_t>& strip) {
  return std::vector<uint8_t>(strip.begin() + 1, strip.end());
}

void WritePreviews(const std::string& dir, const std::vector<font::Glyph>& letters,
                   const std::vector<font::Glyph>& signs, const std::vector<uint8_t>& strip) {
  // Letters come first, then signs: 26 + 15 = 41 glyphs, which GlyphSheet lays out in four rows.
  std::vector<font::Glyph> all = letters;
  all.insert(all.end(), signs.begin(), signs.end());
  int width = 0, height = 0;
  const std::vector<uint8_t> sheet = font::GlyphSheet(all, width, height);
  art::WriteIndexedPng(dir + "/title_font_sheet.png", sheet, width, height, font::TitleColours, SheetScale);
  // The width 641 has to equal RowBytes in ScrollStrip, or each row of the picture would slip
  // sideways against the last.
  art::WriteIndexedPng(dir + "/scroll_strip.png", StripPixels(strip), 641, font::GlyphHeight, font::TitleColours,
                       StripScale);
}

// All glyphs and the strip are built before the first write, so a malformed source or a missing
// character throws while the output files are still untouched.
void MakeFont(const art::ToolPaths& paths) {
  std::ifstream source(paths.source);
  if (!source) throw std::runtime_error("cannot read " + paths.source);
  const font::DrawnGlyphs drawn = font::ReadGlyphs(source);
  const std::vector<font::Glyph> letters = font::LetterGlyphs(drawn);
  const std::vector<font::Glyph> signs = font::SignGlyphs(drawn);
  const std::vector<uint8_t> strip = font::ScrollStrip(font::ScrollLine, letters, signs);
  art::WriteBinary(paths.output + "/letter_glyphs.bin", Joined(letters));
  art::WriteBinary(paths.output + "/sign_glyphs.bin", Joined(signs));
  // The set marks lower-case codes although the source draws capitals, matching how GlyphFor looks
  // letters up.
  art::WriteBinary(paths.output + "/letter_chars.bin", font::CharacterSet(font::LetterCharacters()));
  art::WriteBinary(paths.output + "/sign_chars.bin", font::CharacterSet(font::SignOrder));
  art::WriteBinary(paths.output + "/scroll_strip.bin", strip);
  if (!paths.preview.empty()) WritePreviews(paths.preview, letters, signs, strip);
}

}  // namespace

int main(int argc, char** argv) { return art::RunAssetTool(argc, argv, "make_font", "GLYPH_SOURCE", MakeFont); }
