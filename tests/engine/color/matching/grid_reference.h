#pragma once
// Test fixtures for the colour-matching tables: tables of pseudo-random grid bytes and reference
// interpolations read straight from the raw grids (never through the cell tables under test).

#include <cstdint>

#include "engine/color/matching/color_match_tables.h"

namespace colortest {

inline uint32_t nextRandom(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Every table sized and filled with bytes from the seed.
inline void fillPattern(JQ::ColorMatchTables& t, uint32_t seed) {
    t.sizeTables();
    uint32_t s = seed ? seed : 1;
    for (JQ::AlignedBuffer* table : {&t.rgbToCmyk, &t.gamutError, &t.cmykToRgb, &t.rgbRoundTrip,
                                     &t.monitorGrid, &t.scannerGrid, &t.printerGrid})
        for (int32_t i = 0; i < table->size; ++i)
            table->data()[i] = static_cast<uint8_t>(nextRandom(s) >> 7);
}

// Value of channel ch at node (r, g, b) (grid point units) of a 17^3 grid of `channels` bytes.
inline int grid3(const JQ::AlignedBuffer& grid, int channels, int r, int g, int b, int ch) {
    return grid.data()[((b * 17 + g) * 17 + r) * channels + ch];
}

// Value of channel ch at node (c, m, y, k) of the 17^4 CMYK grid.
inline int grid4(const JQ::AlignedBuffer& grid, int c, int m, int y, int k, int ch) {
    return grid.data()[(((k * 17 + y) * 17 + m) * 17 + c) * 3 + ch];
}

// The coarse interpolation: weights in sixteenths per axis, product over 16, the origin's weight
// 256 minus the others; no weights at all when every fraction is zero.
inline uint16_t coarse3(const JQ::AlignedBuffer& grid, int channels, int ch, uint16_t r, uint16_t g,
                        uint16_t b) {
    const int cr = r >> 12, cg = g >> 12, cb = b >> 12;
    const int fr = (r >> 8) & 15, fg = (g >> 8) & 15, fb = (b >> 8) & 15;
    if (fr == 0 && fg == 0 && fb == 0)
        return static_cast<uint16_t>(grid3(grid, channels, cr, cg, cb, ch) * 257);
    int sum = 0;
    int rest = 256;
    for (int dr = 0; dr < 2; ++dr)
        for (int dg = 0; dg < 2; ++dg)
            for (int db = 0; db < 2; ++db) {
                if (dr + dg + db == 0) continue;
                const int w = (dr ? fr : 16 - fr) * (dg ? fg : 16 - fg) * (db ? fb : 16 - fb) / 16;
                rest -= w;
                sum += w * grid3(grid, channels, cr + dr, cg + dg, cb + db, ch);
            }
    sum += rest * grid3(grid, channels, cr, cg, cb, ch);
    return static_cast<uint16_t>((sum >> 8) * 257);
}

// The fine interpolation: 12-bit fractions, R and G factors first, the far corner taking the rest.
inline uint16_t fine3(const JQ::AlignedBuffer& grid, int channels, int ch, uint16_t r, uint16_t g,
                      uint16_t b) {
    const int cr = r >> 12, cg = g >> 12, cb = b >> 12;
    const uint32_t fr = r & 4095, fg = g & 4095, fb = b & 4095;
    uint64_t sum = 0;
    uint32_t used = 0;
    for (int dr = 0; dr < 2; ++dr)
        for (int dg = 0; dg < 2; ++dg)
            for (int db = 0; db < 2; ++db) {
                if (dr + dg + db == 3) continue;
                const uint32_t w = (dr ? fr : 4096 - fr) * (dg ? fg : 4096 - fg) / 4096 *
                                   (db ? fb : 4096 - fb) / 4096;
                used += w;
                sum += uint64_t{w} * 257 * grid3(grid, channels, cr + dr, cg + dg, cb + db, ch);
            }
    sum += uint64_t{4096 - used} * 257 * grid3(grid, channels, cr + 1, cg + 1, cb + 1, ch);
    return static_cast<uint16_t>(sum / 4096);
}

// Coarse CMYK to RGB: CMY weights as above (origin 256 when all CMY fractions are zero), each
// split between the K level and the next by K's fraction.
inline uint16_t coarse4(const JQ::AlignedBuffer& grid, int ch, uint16_t c, uint16_t m, uint16_t y,
                        uint16_t k) {
    const int cc = c >> 12, cm = m >> 12, cy = y >> 12, ck = k >> 12;
    const int fc = (c >> 8) & 15, fm = (m >> 8) & 15, fy = (y >> 8) & 15, fk = (k >> 8) & 15;
    int weights[2][2][2];
    int rest = 256;
    for (int dc = 0; dc < 2; ++dc)
        for (int dm = 0; dm < 2; ++dm)
            for (int dy = 0; dy < 2; ++dy) {
                const int w = (dc ? fc : 16 - fc) * (dm ? fm : 16 - fm) * (dy ? fy : 16 - fy) / 16;
                weights[dc][dm][dy] = dc + dm + dy ? w : 0;
                rest -= weights[dc][dm][dy];
            }
    weights[0][0][0] = (fc | fm | fy) ? rest & 255 : 256;
    int sum = 0;
    for (int dc = 0; dc < 2; ++dc)
        for (int dm = 0; dm < 2; ++dm)
            for (int dy = 0; dy < 2; ++dy) {
                const int w = weights[dc][dm][dy];
                const int upper = (w * fk) >> 4;
                sum += (w - upper) * grid4(grid, cc + dc, cm + dm, cy + dy, ck, ch);
                if (upper) sum += upper * grid4(grid, cc + dc, cm + dm, cy + dy, ck + 1, ch);
            }
    return static_cast<uint16_t>((sum / 256) * 257);
}

// Fine CMYK to RGB: pair weights C x M and Y x K, their product, the far corner the rest.
inline uint16_t fine4(const JQ::AlignedBuffer& grid, int ch, uint16_t c, uint16_t m, uint16_t y,
                      uint16_t k) {
    const int cc = c >> 12, cm = m >> 12, cy = y >> 12, ck = k >> 12;
    const uint32_t fc = c & 4095, fm = m & 4095, fy = y & 4095, fk = k & 4095;
    uint64_t sum = 0;
    uint32_t used = 0;
    for (int corner = 0; corner < 15; ++corner) {
        const int dc = corner & 1, dm = (corner >> 1) & 1, dy = (corner >> 2) & 1,
                  dk = (corner >> 3) & 1;
        const uint32_t pairCm = (dc ? fc : 4096 - fc) * (dm ? fm : 4096 - fm) / 4096;
        const uint32_t pairYk = (dy ? fy : 4096 - fy) * (dk ? fk : 4096 - fk) / 4096;
        const uint32_t w = pairCm * pairYk / 4096;
        used += w;
        sum += uint64_t{w} * 257 * grid4(grid, cc + dc, cm + dm, cy + dy, ck + dk, ch);
    }
    sum += uint64_t{4096 - used} * 257 * grid4(grid, cc + 1, cm + 1, cy + 1, ck + 1, ch);
    return static_cast<uint16_t>(sum / 4096);
}

}  // namespace colortest
