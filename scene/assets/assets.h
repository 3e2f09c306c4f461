/* The intro's artwork, embedded at build time from the committed files in
   this folder. All pixels are palette indices, rows top to bottom. */
#ifndef SCENE_ASSETS_ASSETS_H
#define SCENE_ASSETS_ASSETS_H

#include <stdint.h>

enum {
    LogoPictureBytes = 64778,   /* RIX3 head, 768-byte palette, 320 x 200 pixels */
    TitleGlyphWidth = 16,
    TitleGlyphHeight = 18,
    TitleGlyphBytes = 288,      /* row r (from 1) starts at 16 * (r - 1) */
    LetterGlyphCount = 26,      /* 'a' to 'z', drawn as capitals */
    SignGlyphCount = 15,        /* 0-9 ! @ : , ? in that order; @ is a ball */
    CharSetBytes = 32,          /* bit c % 8 of byte c / 8 marks character c */
    ScrollStripBytes = 11539    /* byte 0 unused, then 18 rows of 641 */
};

extern const uint8_t LogoPicture[64778];
extern const uint8_t LetterGlyphs[26 * 288];
extern const uint8_t SignGlyphs[15 * 288];
extern const uint8_t LetterChars[32];
extern const uint8_t SignChars[32];
extern const uint8_t ScrollStripData[11539];

#endif
