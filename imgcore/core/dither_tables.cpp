/*
 * Fills the lookup tables that spare a dither a palette search for every pixel. The nearest-colour
 * table runs that search once per 15-bit cell, over a copy of the palette in which a transparent
 * entry above index 0 cannot win. The grey table is plain arithmetic on a uniform ramp.
 */
#include "imgcore/core/dither_tables.h"

#include <algorithm>
#include <cstring>

bool searchPalette(const RGB32_t* entries, int count, int transparentIndex, RGB32_t* out) {
    count = std::clamp(count, 0, 256);
    if (count == 0) return false;
    std::copy(entries, entries + count, out);
    if (transparentIndex > 0 && transparentIndex < count)
        out[transparentIndex] = out[transparentIndex - 1];
    return true;
}

int nearestIndex(const RGB32_t* palette, int count, int r, int g, int b) {
    int best = 0;
    int bestDist = 0x7FFFFFFF;
    for (int i = 0; i < count; ++i) {
        const int dr = palette[i].r - r, dg = palette[i].g - g, db = palette[i].b - b;
        const int d = dr * dr + dg * dg + db * db;
        // The strict comparison lets the earlier of two equal entries win, so the duplicate that
        // searchPalette puts at the transparent index is not picked.
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

void buildNearestTable(const RGB32_t* entries, int count, int transparentIndex, uint8_t* table) {
    RGB32_t pal[256];
    std::memset(table, 0, 32768);
    if (!searchPalette(entries, count, transparentIndex, pal)) return;
    count = std::min(count, 256);
    for (int i = 0; i < 32768; ++i) {
        const int r = widen5((i >> 10) & 31), g = widen5((i >> 5) & 31), b = widen5(i & 31);
        table[i] = static_cast<uint8_t>(nearestIndex(pal, count, r, g, b));
    }
}

void buildGreyIndexTable(int count, int transparentIndex, uint8_t* table) {
    int d = count - (transparentIndex >= 0 ? 1 : 0);
    d = std::clamp(d, 2, 256);
    // With count 17 and a transparent index d is 16, and grey 128 gives 0.5 + 7.53, so index 8.
    for (int v = 0; v < 256; ++v)
        table[v] = static_cast<uint8_t>(0.5 + v * static_cast<double>(d - 1) / 255.0);
}
