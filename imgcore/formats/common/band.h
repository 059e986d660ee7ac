// Band: the rows a handler holds between its file and the pixel interface, top-down, in
// the file's own layout (palette indices of 1-8 bits, grey 8, B,G,R 24, B,G,R,x 32, 5-5-5,
// K,Y,M,C 32), with the conversions the handlers' pixel forms need. Allocation never throws:
// a failed request leaves the band empty so callers can retry smaller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "imgcore/core/pixel_types.h"

// An opaque colour from a 5-5-5 word (blue in the low bits), each part scaled to 0..255.
inline RGB32_t rgbOf555(int v) {
    auto part = [v](int shift) { return static_cast<uint8_t>(((v >> shift) & 31) * 255 / 31); };
    return RGB32_t{part(0), part(5), part(10), 255};
}

// Stored layouts. BGRX32 reads back opaque whatever its fourth byte holds; BGRA32 keeps
// the words as the pixel form has them, alpha included, so rows pass as plain copies.
enum class BandKind { Index, Grey8, BGR24, BGRX32, BGRA32, RGB555, KYMC32 };

class Band {
  public:
    // Allocates width x rows at bitsPerPixel (1, 2, 4, 8 for Index); false when out of memory.
    bool create(BandKind kind, int width, int rows, int bitsPerPixel);
    // Largest rows that fit budget bytes (at least 1, at most maxRows); created halving the
    // budget down to minBudget. False when nothing could be made.
    bool createBudget(BandKind kind, int width, int maxRows, int bitsPerPixel, long budget,
                      long minBudget);
    // Up to maxRows rows, one fewer at a time while memory is short; false when none fit.
    bool createUpTo(BandKind kind, int width, int maxRows, int bitsPerPixel);
    void release();
    bool empty() const { return !m_mem; }

    static long rowBytesOf(int width, int bitsPerPixel) {
        return ((static_cast<long>(width) * bitsPerPixel + 31) / 32) * 4;
    }

    uint8_t* row(int y) const { return m_mem.get() + static_cast<ptrdiff_t>(y) * m_stride; }
    long stride() const { return m_stride; }
    int width() const { return m_width; }
    int rows() const { return m_rows; }
    int bitsPerPixel() const { return m_bpp; }
    BandKind kind() const { return m_kind; }

    // Reading: alpha 255 unless the palette carries alpha.
    int getRGB32(int x, int y, int count, RGB32_t* px) const;
    int getCMY40(int x, int y, int count, CMY40_t* px) const;
    // Writing: converts into the stored layout; Index takes no RGB (answers 0).
    int putRGB32(int x, int y, int count, const RGB32_t* px);
    int putCMY40(int x, int y, int count, const CMY40_t* px);
    // Palette indices (8 bits) into an Index band of 4 or 8 bits.
    int putIndex(int x, int y, int count, const uint8_t* idx);

    RGB32_t palette[256];

  private:
    std::unique_ptr<uint8_t[]> m_mem;
    long m_stride = 0;
    int m_width = 0, m_rows = 0, m_bpp = 0;
    BandKind m_kind = BandKind::Index;
};
