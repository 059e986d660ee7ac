/*
 * Writes the finished palette into the record: its entries, count and transparent index, taken
 * from a filled octree or from fixed rules. rec.transparentPixels must be set beforehand, since a
 * positive value makes these methods provide an index for transparent pixels; otherwise that index
 * is -1.
 */
#include "imgcore/core/quantize_methods.h"

#include <algorithm>

#include "imgcore/core/palette_tables.h"

namespace {

bool hasReserve(const QuantizeInfo_t& rec) {
    return rec.transparentPixels > 0;
}

void appendReserve(QuantizeInfo_t& rec, RGB32_t colour) {
    // With 256 entries in use there is no room left, and transparentIndex keeps the -1 set by the
    // calling method.
    if (!hasReserve(rec) || rec.count >= 256) return;
    rec.entries[rec.count] = colour;
    rec.transparentIndex = rec.count;
    ++rec.count;
}

}  // namespace

int octreeLeavesFor(const QuantizeInfo_t& rec, int colours) {
    colours = std::clamp(colours, 2, 256);
    // Example: 256 colours with transparent pixels present give 255 leaves, which leaves one entry
    // for the background colour.
    return hasReserve(rec) ? colours - 1 : colours;
}

void finishOctree(QuantizeInfo_t& rec, const Octree& tree, RGB32_t background) {
    rec.transparentIndex = -1;
    rec.count = tree.palette(rec.entries, octreeLeavesFor(rec, rec.colours));
    appendReserve(rec, background);
}

void finishWindows(QuantizeInfo_t& rec, const Octree& tree, RGB32_t background) {
    rec.transparentIndex = -1;
    const int leaves = octreeLeavesFor(rec, kWindowsOctreeColours);
    RGB32_t made[256];
    int m = tree.palette(made, leaves);
    if (hasReserve(rec)) {
        made[m] = background;
        // The made colours are copied in from index 10, behind the first ten static ones, so local
        // slot m ends up at m + 10.
        rec.transparentIndex = m + 10;
        ++m;
    }
    std::copy(made, made + m, rec.entries + 10);
    std::copy(kWindowsStaticColours, kWindowsStaticColours + 10, rec.entries);
    std::copy(kWindowsStaticColours + 10, kWindowsStaticColours + 20, rec.entries + 246);
    rec.count = 256;
}

void quantizeWeb(QuantizeInfo_t& rec, RGB32_t background) {
    rec.transparentIndex = -1;
    fillWebPalette(rec.entries);
    rec.count = std::clamp(rec.colours, 0, 216);
    appendReserve(rec, background);
}

void quantizeGrey(QuantizeInfo_t& rec, RGB32_t background) {
    // Example: 16 colours with transparent pixels give n = 15, so the greys run 0, 18, 36 and so
    // on to 255, and the reserve takes index 15. Below two greys the ramp would divide by zero at
    // n = 1, hence the switch to black and white.
    const int n = std::min(rec.colours, 256) - (hasReserve(rec) ? 1 : 0);
    if (n < 2) {
        quantizeMono(rec);
        return;
    }
    rec.transparentIndex = -1;
    rec.count = n;
    for (int i = 0; i < n; ++i) {
        const int v = i * 255 / (n - 1);
        rec.entries[i] = opaqueRGB(v, v, v);
    }
    const int grey = luminance(background);
    appendReserve(rec, opaqueRGB(grey, grey, grey));
}

// Index 0 (black) is the transparent index only when some pixel is transparent.
void quantizeMono(QuantizeInfo_t& rec) {
    rec.count = 2;
    rec.entries[0] = opaqueRGB(0, 0, 0);
    rec.entries[1] = opaqueRGB(255, 255, 255);
    rec.transparentIndex = hasReserve(rec) ? 0 : -1;
}

void quantizeKeep(QuantizeInfo_t& rec) {
    // The entries stay as the caller filled them; only the count is forced into the range 0 to
    // 256.
    rec.count = std::clamp(rec.count, 0, 256);
    rec.transparentIndex = hasReserve(rec) ? 0 : -1;
}
