#include "engine/tree/blend/blend_channel_tile.h"

#include <algorithm>

#include "engine/tree/blend/blend_formulas.h"
#include "engine/tree/blend/blend_tile_access.h"

namespace JQ {

namespace {

// One loop per mode with the formula inlined. Out may be an operand, so the samples pass
// through small local blocks that cannot alias: the compiler vectorises the inner loop.
template <int Mode>
void blendLoop(uint16_t* out, const uint16_t* lower, const uint16_t* upper) {
    constexpr int kStep = 32;
    for (int i = 0; i < kTileSamples; i += kStep) {
        uint16_t l[kStep], u[kStep], r[kStep];
        std::copy_n(lower + i, kStep, l);
        std::copy_n(upper + i, kStep, u);
        for (int k = 0; k < kStep; ++k) r[k] = blend::channelValue<Mode>(l[k], u[k]);
        std::copy_n(r, kStep, out + i);
    }
}

}  // namespace

void blendChannelSamples(uint16_t* out, const uint16_t* lower, const uint16_t* upper,
                         int32_t mode) {
    const bool blended =
        blend::withChannelMode(mode, [&](auto m) { blendLoop<m()>(out, lower, upper); });
    if (!blended && out != lower) std::copy_n(lower, kTileSamples, out);
}

void blendChannelTile(PixBlk16& out, const PixBlk16& lower, const PixBlk16& upper, int32_t mode) {
    if (mode == kBlendNone || !isChannelBlendMode(mode)) return;
    if (mode == kBlendNormal) {
        out = upper;
        return;
    }
    if (!lower.hasBlock() && !upper.hasBlock()) {
        out.setUniform(blend::channelValue(mode, lower.value, upper.value));
        return;
    }
    BlendSources<2> in({&lower, &upper});
    // The operands keep their blocks, so their samples stay readable even when out is one of
    // them and gets a fresh block here.
    blendChannelSamples(out.overwritableData(), in.samples(0), in.samples(1), mode);
    out.dirty = 1;
}

}  // namespace JQ
