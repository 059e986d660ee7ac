// How TIFF samples sit in a Band, and the row conversions both ways. Palette, mono and grey
// images of up to 8 bits keep their indices (the band's palette resolves them); 8-bit RGB goes
// to B,G,R(,A), 8-bit CMYK to K,Y,M,C with an alpha row beside it. 16-bit grey, RGB and CMYK
// keep every bit: the band holds little-endian words in the pixel map's order (grey(,alpha),
// B,G,R(,A), K,Y,M,C(,A)) and is read through a pixmap_t, which narrows by the high byte.
// libtiff hands decoded samples over in host byte order.
#pragma once

#include <cstdint>

#include "imgcore/core/pixmap.h"
#include "imgcore/formats/common/band.h"

struct TiffLayout {
    BandKind kind = BandKind::Index;
    int bandBits = 8;          // bits of one band pixel
    int bitsPerSample = 8;     // in the file: 1, 2, 4, 8 or 16
    int samples = 1;           // in the file
    bool whiteIsZero = false;  // photometric 0 outside an indexed band
    bool alphaRow = false;     // 8-bit CMYK with alpha: the alpha goes to a row of its own
    bool wide = false;         // 16-bit samples kept as words (kind and the Band's forms unused)
    int model = 0;             // the pixel model of a wide band
};

// The band layout of a file's samples; false for a layout no band holds.
bool tiffLayoutOf(int model, int photometric, int bitsPerSample, int samples, TiffLayout& out);

// Bytes of n file pixels (rounded up).
inline long tiffRowBytes(const TiffLayout& l, long n) {
    return (n * l.bitsPerSample * l.samples + 7) / 8;
}

// n pixels of the file row `src` into the band row `dst` from pixel x on (x of a packed
// layout is a whole number of bytes in, as tile widths are); alpha gets n bytes at x.
void tiffRowToBand(const TiffLayout& l, const uint8_t* src, int n, uint8_t* dst, int x,
                   uint8_t* alpha);
// A wide band's rows as a pixel map (rows top-down from band row 0).
pixmap_t tiffWideView(const TiffLayout& l, const Band& band);

// n band pixels (from pixel 0) into 8-bit file samples; alpha (or null) fills a 5th sample.
void bandRowToTiff(const TiffLayout& l, const uint8_t* src, const uint8_t* alpha, int n,
                   uint8_t* dst);
