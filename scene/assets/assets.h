// The intro's artwork, embedded at build time from the committed files in
// this folder. All pixels are palette indices, rows top to bottom.
#pragma once
#include <stdint.h>

constexpr uint16_t LogoPictureBytes = 64778;  // RIX3 head, 768-byte palette, 320 x 200 pixels
constexpr uint16_t LogoPaletteOffset = 10;    // the palette's place in the picture
constexpr uint16_t LogoPixelsOffset = 778;    // the pixels' place in the picture
constexpr uint16_t TitleGlyphWidth = 16;
constexpr uint16_t TitleGlyphHeight = 18;
constexpr uint16_t TitleGlyphBytes = 288;     // row r (from 1) starts at 16 * (r - 1)
constexpr uint16_t LetterGlyphCount = 26;     // 'a' to 'z', drawn as capitals
constexpr uint16_t SignGlyphCount = 15;       // 0-9 ! @ : , ? in that order; @ is a ball
constexpr uint16_t CharSetBytes = 32;         // bit c % 8 of byte c / 8 marks character c
constexpr uint16_t ScrollStripBytes = 11539;  // byte 0 unused, then 18 rows of 641

extern const uint8_t LogoPicture[LogoPictureBytes];
extern const uint8_t LetterGlyphs[LetterGlyphCount * TitleGlyphBytes];
extern const uint8_t SignGlyphs[SignGlyphCount * TitleGlyphBytes];
extern const uint8_t LetterChars[CharSetBytes];
extern const uint8_t SignChars[CharSetBytes];
extern const uint8_t ScrollStripData[ScrollStripBytes];
