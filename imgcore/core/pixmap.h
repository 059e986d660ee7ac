#pragma once
// pixmap_t: a description and a row array in one stored layout, read and written
// through one operation per iPIXIO pixel form. It never allocates: the memory
// belongs to whoever made it. Row y starts at row0 + y * stride (stride < 0 for
// bottom-up storage); pixel x at byte x * bitsPerPixel / 8, packed MSB first.
#include <cstdint>

#include "imgcore/core/imgcore_api.h"
#include "imgcore/core/pixel_types.h"

class IMGCORE_API pixmap_t {
  public:
    int getPix(int x, int y, int count, RGB32_t* px) const;
    int getPix(int x, int y, int count, RGB64_t* px) const;
    int getPix(int x, int y, int count, CMY40_t* px) const;
    int getPix(int x, int y, int count, CMY80_t* px) const;
    int getPix(int x, int y, int bits, int count, unsigned char* px) const;
    int getPix(int x, int y, int bits, int count, unsigned short* px) const;

    int putPix(int x, int y, int count, const RGB32_t* px);
    int putPix(int x, int y, int count, const RGB64_t* px);
    int putPix(int x, int y, int count, const CMY40_t* px);
    int putPix(int x, int y, int count, const CMY80_t* px);
    int putPix(int x, int y, int bits, int count, const unsigned char* px);
    int putPix(int x, int y, int bits, int count, const unsigned short* px);

    uint8_t* row(int y) const { return row0 + static_cast<intptr_t>(y) * stride; }
    // Cuts a run at the right edge; false when (x, y) lies outside or there are no rows.
    bool clip(int x, int y, int& count) const;
    // Forgets the description and the rows (the memory is the owner's to free).
    void detach();

    PixInfo_t info;
    int32_t stride = 0;          // bytes; negative for bottom-up rows
    uint8_t* row0 = nullptr;     // first byte of the top row
    RGB32_t* palette = nullptr;  // info.paletteSize entries
};

// Swap blue and red (24, 32, 48, 64 bits per pixel); dst may equal src.
void* reverseRGBRow(int bitsPerPixel, void* dst, const void* src, int count);
// Reverse the four inks (32, 40, 64, 80 bits per pixel), alpha stays.
void* reverseCMYKRow(int bitsPerPixel, void* dst, const void* src, int count);

// Luminance of an 8-bit colour: (29 b + 150 g + 77 r + 128) >> 8.
inline int lumaOf(int b, int g, int r) {
    return (29 * b + 150 * g + 77 * r + 128) >> 8;
}
