/*
 * Computes which pixels a buffered filter touches and how much memory its run needs. An area is
 * fitted to the step grid, with or without margins, and the tile counts of the work area then give
 * the size of the flat buffers. The sizes are built up with checked arithmetic, so an overflow
 * ends in the same out-of-memory error as a plan that is too large.
 */
#include "engine/filter/buffered/filter_buff_geometry.h"

#include <cstdlib>
#include <limits>

#include "engine/bitmap/runtime/jq_err.h"

namespace JQ::Pinsel {

namespace {

// right = left + step x ((|right - left| + step) / step) + extra - 1, from the left on entry.
int32_t geometryGridEnd(int32_t lo, int32_t hi, int32_t step, int32_t extra) {
    // For 0..9 with step 4 and no extra, the span 9 gives (9 + 4) / 4 = 3 steps and the end 11;
    // with step 1 the end stays 9. The step must not be 0.
    const int64_t span = std::llabs(int64_t{hi} - lo);
    const int64_t end = int64_t{lo} + int64_t{step} * ((span + step) / step) + extra - 1;
    return static_cast<int32_t>(end);
}

int32_t geometryGridStart(int32_t v, int32_t step) {
    return step * (v / step);
}

bool geometryMulAdd(int64_t& acc, int64_t a, int64_t b) {
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return false;
    return !__builtin_add_overflow(acc, product, &acc);
}

}  // namespace

void growAreaByMargins(BoundRect& r, const FilterMargins& margins, const FilterGrid& grid) {
    if (!r.valid()) return;
    r.normalize();
    // The ends are measured from left and top as they came in, so they are computed before the
    // starts move. 3..9 with step 4 ends at 10 here, but at 11 in alignAreaToGrid, which moves the
    // start to 0 first.
    r.right = geometryGridEnd(r.left, r.right, grid.stepX, grid.extraX) + margins.right;
    r.bottom = geometryGridEnd(r.top, r.bottom, grid.stepY, grid.extraY) + margins.bottom;
    r.left = geometryGridStart(r.left, grid.stepX) - margins.left;
    r.top = geometryGridStart(r.top, grid.stepY) - margins.top;
}

void alignAreaToGrid(BoundRect& r, const FilterGrid& grid) {
    r.left = geometryGridStart(r.left, grid.stepX);
    r.top = geometryGridStart(r.top, grid.stepY);
    r.right = geometryGridEnd(r.left, r.right, grid.stepX, grid.extraX);
    r.bottom = geometryGridEnd(r.top, r.bottom, grid.stepY, grid.extraY);
}

int32_t marginTiles(int32_t marginPixels) {
    // 0 stays 0, 1 and 64 give one tile, 65 gives two.
    return static_cast<int32_t>((int64_t{marginPixels} + 63) / 64);
}

FilterBuffLayout planFilterBuffers(int64_t tileCols, int64_t tileRows, const FilterMargins& m,
                                   int32_t channelCount, bool wholeImage) {
    FilterBuffLayout out;
    out.widthTiles = tileCols + marginTiles(m.left) + marginTiles(m.right);
    // A band run over 5 tile columns with one margin tile on each side is 7 tiles wide and 3 high,
    // whatever the height of the area.
    out.heightTiles = marginTiles(m.top) + marginTiles(m.bottom) + (wholeImage ? tileRows : 1);
    bool ok = out.widthTiles > 0 && out.heightTiles > 0 && channelCount >= 0;
    int64_t planeSamples = 0;
    ok = ok && !__builtin_mul_overflow(out.widthTiles, int64_t{64 * 64}, &planeSamples) &&
         !__builtin_mul_overflow(planeSamples, out.heightTiles, &planeSamples);
    // coverage, two opacities and two planes per channel, 2 bytes each, with 8 samples of slack
    int64_t bytes = 0;
    // Three channels cost 2 * (3 + 6) = 18 bytes per sample.
    ok = ok && geometryMulAdd(bytes, planeSamples + 8, 2 * (3 + 2 * int64_t{channelCount}));
    // per buffer tile: the flag byte and (channels + 1) uniform pairs of two words
    ok = ok && geometryMulAdd(bytes, out.widthTiles * out.heightTiles,
                              1 + 4 * (int64_t{channelCount} + 1));
    // active map (a byte per sample in whole-image mode) and the uniform map
    ok = ok && geometryMulAdd(bytes, wholeImage ? planeSamples : out.widthTiles * 64, 1);
    ok = ok && geometryMulAdd(bytes, out.widthTiles * 64, int64_t{channelCount} + 1);
    if (!ok || bytes > kMaxFilterBuffBytes) throwError(errMemory);
    out.rowStride = out.widthTiles * 64;
    out.planeSamples = planeSamples;
    out.totalBytes = bytes;
    return out;
}

}  // namespace JQ::Pinsel
