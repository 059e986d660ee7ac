/*
 * Holds a strip of rows in a file's own pixel layout and converts runs of pixels between it and
 * RGB32_t or CMY40_t. One of the create functions has to succeed first; before that, and after
 * release, a pixel call with a positive count answers 0. The pixel calls share one pattern: a
 * count of zero or less is handed back, a row outside the band answers 0, and a run is cut at the
 * right edge. CMYK calls on layouts without a direct path go through RGB.
 */
#include "imgcore/formats/common/band.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

bool Band::create(BandKind kind, int width, int rows, int bitsPerPixel) {
    // The old rows are freed first, so memory for both is not needed at once and a failed request
    // leaves the band empty. The palette is left as it was.
    release();
    if (width <= 0 || rows <= 0) return false;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits take 15 bytes and a stride of 16.
    const long stride = rowBytesOf(width, bitsPerPixel);
    const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(rows) + 4;
    uint8_t* p = new (std::nothrow) uint8_t[bytes];
    if (!p) return false;
    // Zeroing also covers the row padding, which the pixel writers do not touch but which reaches
    // the file when whole rows are stored.
    std::memset(p, 0, bytes);
    m_mem.reset(p);
    m_stride = stride;
    m_width = width;
    m_rows = rows;
    m_bpp = bitsPerPixel;
    m_kind = kind;
    return true;
}

bool Band::createBudget(BandKind kind, int width, int maxRows, int bitsPerPixel, long budget,
                        long minBudget) {
    const long rb = rowBytesOf(width, bitsPerPixel);
    for (long b = budget; b >= minBudget && rb > 0; b /= 2) {
        // At least one row is tried even if it exceeds the budget: 131072 / 262144 gives 0, raised
        // to 1. The inner max keeps the upper bound from falling below the lower one, which
        // std::clamp requires.
        const int rows = static_cast<int>(std::clamp<long>(b / rb, 1, std::max(1, maxRows)));
        if (create(kind, width, rows, bitsPerPixel)) return true;
        // Without this exit a minBudget of 0 could loop for ever, as half of 0 is 0.
        if (b == minBudget) break;
    }
    return false;
}

bool Band::createUpTo(BandKind kind, int width, int maxRows, int bitsPerPixel) {
    for (int rows = maxRows; rows > 0; --rows)
        if (create(kind, width, rows, bitsPerPixel)) return true;
    // Needed when maxRows is 0 or less: no create has run then, so older rows would still be held.
    release();
    return false;
}

void Band::release() {
    m_mem.reset();
    m_stride = 0;
    m_width = m_rows = m_bpp = 0;
}

namespace {

int clampCount(int x, int count, int width) {
    if (x < 0 || x >= width) return 0;
    // With a width of 100, x = 98 and count = 10 leave 2 pixels.
    return std::min(count, width - x);
}

uint8_t indexAt(const uint8_t* row, int x, int bpp) {
    // The leftmost pixel sits in the highest bits. At 1 bit, x = 10 is byte 1 shifted right by 5;
    // at 4 bits, an even x is the upper half of its byte.
    switch (bpp) {
        case 1:
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 2:
            return (row[x >> 2] >> (6 - 2 * (x & 3))) & 3;
        case 4:
            return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
        default:
            return row[x];
    }
}

// Inks with full grey-component replacement (K takes the common part), and back.
CMY40_t inksOf(const RGB32_t& p) {
    const int c = 255 - p.r, m = 255 - p.g, y = 255 - p.b;
    // Red 200, green 100, blue 50 give c, m, y = 55, 155, 205, so k = 55 and the rest are 0, 100
    // and 150. rgbOf brings back the same colour.
    const int k = std::min({c, m, y});
    return CMY40_t{static_cast<uint8_t>(k), static_cast<uint8_t>(y - k),
                   static_cast<uint8_t>(m - k), static_cast<uint8_t>(c - k), p.a};
}
// Stored inks can add up to more than 255, such as k = 200 with y = 100, hence the floor at 0.
RGB32_t rgbOf(const CMY40_t& q) {
    return RGB32_t{static_cast<uint8_t>(std::max(0, 255 - q.k - q.y)),
                   static_cast<uint8_t>(std::max(0, 255 - q.k - q.m)),
                   static_cast<uint8_t>(std::max(0, 255 - q.k - q.c)), q.a};
}

}  // namespace

int Band::getRGB32(int x, int y, int count, RGB32_t* px) const {
    if (count <= 0) return count;
    if (!m_mem || y < 0 || y >= m_rows) return 0;
    const int n = clampCount(x, count, m_width);
    const uint8_t* r = row(y);
    // One loop per layout: the layout is the band's, never the pixel's, to decide.
    switch (m_kind) {
        case BandKind::Index:
            for (int i = 0; i < n; ++i) px[i] = palette[indexAt(r, x + i, m_bpp)];
            break;
        case BandKind::Grey8:
            for (int i = 0; i < n; ++i) {
                const uint8_t g = r[x + i];
                px[i] = RGB32_t{g, g, g, 255};
            }
            break;
        case BandKind::BGR24:
            for (int i = 0; i < n; ++i) {
                const uint8_t* s = r + 3 * (x + i);
                px[i] = RGB32_t{s[0], s[1], s[2], 255};
            }
            break;
        case BandKind::BGRX32: {
            // The words as they stand with the fourth byte (the high one) made opaque.
            static_assert(std::endian::native == std::endian::little);
            const uint8_t* s = r + 4 * static_cast<ptrdiff_t>(x);
            for (int i = 0; i < n; ++i, s += 4) {
                uint32_t w;
                std::memcpy(&w, s, 4);
                w |= 0xFF000000u;
                px[i] = std::bit_cast<RGB32_t>(w);
            }
            break;
        }
        case BandKind::BGRA32:
            std::memcpy(static_cast<void*>(px), r + 4 * static_cast<ptrdiff_t>(x),
                        static_cast<size_t>(n) * 4);
            break;
        case BandKind::RGB555:
            for (int i = 0; i < n; ++i) {
                const int xi = x + i;
                px[i] = rgbOf555(r[2 * xi] | (r[2 * xi + 1] << 8));
            }
            break;
        case BandKind::KYMC32:
            for (int i = 0; i < n; ++i) {
                const uint8_t* s = r + 4 * (x + i);
                px[i] = rgbOf(CMY40_t{s[0], s[1], s[2], s[3], 255});
            }
            break;
    }
    return n;
}

int Band::getCMY40(int x, int y, int count, CMY40_t* px) const {
    if (count <= 0) return count;
    if (!m_mem || y < 0 || y >= m_rows) return 0;
    const int n = clampCount(x, count, m_width);
    const uint8_t* r = row(y);
    if (m_kind == BandKind::KYMC32) {
        for (int i = 0; i < n; ++i) {
            const uint8_t* p = r + 4 * (x + i);
            px[i] = CMY40_t{p[0], p[1], p[2], p[3], 255};
        }
        return n;
    }
    if (m_kind == BandKind::Grey8) {
        for (int i = 0; i < n; ++i)
            px[i] = CMY40_t{static_cast<uint8_t>(255 - r[x + i]), 0, 0, 0, 255};
        return n;
    }
    // A fixed buffer avoids an allocation per call; 600 pixels pass as 256, 256 and 88.
    RGB32_t tmp[256];
    for (int done = 0; done < n;) {
        const int k = std::min(256, n - done);
        getRGB32(x + done, y, k, tmp);
        for (int i = 0; i < k; ++i) px[done + i] = inksOf(tmp[i]);
        done += k;
    }
    return n;
}

int Band::putRGB32(int x, int y, int count, const RGB32_t* px) {
    if (count <= 0) return count;
    if (!m_mem || y < 0 || y >= m_rows) return 0;
    const int n = clampCount(x, count, m_width);
    uint8_t* r = row(y);
    switch (m_kind) {
        case BandKind::Index:
            // No search for a matching palette entry is made here; an Index band is filled through
            // putIndex.
            return 0;
        case BandKind::Grey8:
            for (int i = 0; i < n; ++i) {
                const RGB32_t& p = px[i];
                // The weights add up to 256, so white gives (65280 + 128) >> 8 = 255; the 128
                // rounds to nearest.
                r[x + i] = static_cast<uint8_t>((29 * p.b + 150 * p.g + 77 * p.r + 128) >> 8);
            }
            break;
        case BandKind::BGR24:
            for (int i = 0; i < n; ++i) {
                uint8_t* o = r + 3 * (x + i);
                o[0] = px[i].b, o[1] = px[i].g, o[2] = px[i].r;
            }
            break;
        case BandKind::BGRX32:
        case BandKind::BGRA32:
            static_assert(sizeof(RGB32_t) == 4, "B,G,R,A words");
            std::memcpy(r + 4 * static_cast<ptrdiff_t>(x), px, static_cast<size_t>(n) * 4);
            break;
        case BandKind::RGB555:
            break;
        case BandKind::KYMC32:
            for (int i = 0; i < n; ++i) {
                const CMY40_t q = inksOf(px[i]);
                uint8_t* o = r + 4 * (x + i);
                o[0] = q.k, o[1] = q.y, o[2] = q.m, o[3] = q.c;
            }
            break;
    }
    return n;
}

int Band::putCMY40(int x, int y, int count, const CMY40_t* px) {
    if (count <= 0) return count;
    if (!m_mem || y < 0 || y >= m_rows) return 0;
    const int n = clampCount(x, count, m_width);
    uint8_t* r = row(y);
    if (m_kind == BandKind::KYMC32) {
        for (int i = 0; i < n; ++i) {
            uint8_t* p = r + 4 * (x + i);
            p[0] = px[i].k, p[1] = px[i].y, p[2] = px[i].m, p[3] = px[i].c;
        }
        return n;
    }
    RGB32_t tmp[256];
    for (int done = 0; done < n;) {
        const int k = std::min(256, n - done);
        for (int i = 0; i < k; ++i) tmp[i] = rgbOf(px[done + i]);
        // An Index band takes no RGB, so its refusal is passed on instead of being counted as
        // written.
        if (putRGB32(x + done, y, k, tmp) <= 0) return 0;
        done += k;
    }
    return n;
}

int Band::putIndex(int x, int y, int count, const uint8_t* idx) {
    if (count <= 0) return count;
    if (!m_mem || y < 0 || y >= m_rows || m_kind != BandKind::Index) return 0;
    const int n = clampCount(x, count, m_width);
    uint8_t* r = row(y);
    if (m_bpp == 8) {
        std::memcpy(r + x, idx, static_cast<size_t>(n));
    } else if (m_bpp == 4) {
        for (int i = 0; i < n; ++i) {
            const int xi = x + i;
            uint8_t& b = r[xi >> 1];
            // Two pixels share a byte, so the neighbour's half is kept; an odd x fills the lower
            // half.
            b = (xi & 1) ? static_cast<uint8_t>((b & 0xF0) | (idx[i] & 15))
                         : static_cast<uint8_t>((b & 0x0F) | (idx[i] << 4));
        }
    } else {
        return 0;
    }
    return n;
}
