/*
 * Blends three channel tiles over three others, choosing the cheapest form that fits the operands.
 * Six uniform operands are settled as one pixel; otherwise the operands are read as sample rows
 * and go to the row kernels when those are enabled and know the mode, or else to a per-pixel loop
 * compiled for each mode. Both sample routes end by marking the outs dirty and compacting them.
 */
#include "engine/tree/blend/blend_rgb_tiles.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/bitmap/runtime/jq_global.h"

#include "engine/tree/blend/blend_formulas.h"
#include "engine/tree/blend/blend_rgb_row_kernels.h"
#include "engine/tree/blend/blend_tile_access.h"

namespace JQ {

namespace {

// One loop per mode with the formula inlined.
template <int Mode>
void blendLoop(uint16_t* outR, uint16_t* outG, uint16_t* outB, RGBRows l, RGBRows u) {
    for (int i = 0; i < kTileSamples; ++i) {
        // The whole pixel is computed before any out is written, and no other pixel is read, which
        // is what lets an out row be one of the input rows.
        const RGB16 c = blend::rgbPixel<Mode>({l.r[i], l.g[i], l.b[i]}, {u.r[i], u.g[i], u.b[i]});
        outR[i] = c.r;
        outG[i] = c.g;
        outB[i] = c.b;
    }
}

}  // namespace

void blendRGBSamples(uint16_t* outR, uint16_t* outG, uint16_t* outB, RGBRows lower, RGBRows upper,
                     int32_t mode) {
    const bool blended =
        blend::withRGBMode(mode, [&](auto m) { blendLoop<m()>(outR, outG, outB, lower, upper); });
    if (blended) return;
    const std::pair<uint16_t*, const uint16_t*> rows[] = {
        {outR, lower.r}, {outG, lower.g}, {outB, lower.b}};
    // A row that already is its own lower row needs no copy.
    for (auto [out, in] : rows)
        if (out != in) std::copy_n(in, kTileSamples, out);
}

void blendRGBTiles(PixBlk16& outR, PixBlk16& outG, PixBlk16& outB, const PixBlk16& lR,
                   const PixBlk16& lG, const PixBlk16& lB, const PixBlk16& uR, const PixBlk16& uG,
                   const PixBlk16& uB, int32_t mode) {
    if (!isRGBBlendMode(mode)) return;
    // One tile with samples of its own is enough to rule this out for all three outs, since a mode
    // may carry any channel's variation into the others.
    const bool uniform = !lR.hasBlock() && !lG.hasBlock() && !lB.hasBlock() && !uR.hasBlock() &&
                         !uG.hasBlock() && !uB.hasBlock();
    if (uniform) {
        // The colour is worked out before the first setUniform, because an out may be one of the
        // operands. This is the plain formula even while the row kernels are enabled.
        const RGB16 c =
            blend::rgbValue(mode, {lR.value, lG.value, lB.value}, {uR.value, uG.value, uB.value});
        outR.setUniform(c.r);
        outG.setUniform(c.g);
        outB.setUniform(c.b);
        return;
    }
    // The reader must outlive lower and upper: a uniform operand's pointer may lead into its
    // scratch rows.
    BlendSources<6> in({&lR, &lG, &lB, &uR, &uG, &uB});
    const RGBRows lower{in.samples(0), in.samples(1), in.samples(2)};
    const RGBRows upper{in.samples(3), in.samples(4), in.samples(5)};
    PixBlk16* const outs[3] = {&outR, &outG, &outB};
    // The row kernels work row after row, so their rows are apart from the inputs until done.
    static thread_local std::array<std::array<uint16_t, kTileSamples>, 3> kernelRows;
    uint16_t* const rows[3] = {kernelRows[0].data(), kernelRows[1].data(), kernelRows[2].data()};
    // Modes 1024 to 1026 have no row kernel, so the call answers false and they take the plain
    // loop too.
    if (integerSsePathsEnabled() && blendRGBRowKernels(rows, lower, upper, mode)) {
        for (int c = 0; c < 3; ++c) std::copy_n(rows[c], kTileSamples, outs[c]->overwritableData());
    } else {
        // The operands keep their blocks, so their samples stay readable even when an out is
        // one of them and gets a fresh block here.
        blendRGBSamples(outR.overwritableData(), outG.overwritableData(), outB.overwritableData(),
                        lower, upper, mode);
    }
    // Varied operands can still give equal samples: hue mode over a uniform grey of 1000 finds no
    // chroma to turn and yields 1000 everywhere, whatever the upper colour.
    for (PixBlk16* out : outs) {
        out->dirty = 1;
        out->compact();
    }
}

}  // namespace JQ
