#include "engine/tree/blend/blend_channel_tile.h"

#include <algorithm>
#include <utility>

#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/runtime/row_kernels.h"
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

// The complement of a tile: a uniform value complemented, else a copy with every sample
// complemented.
void takeComplement(PixBlk16& out, const PixBlk16& tile) {
    out = tile;
    out.invert();
}

// The integer-SSE row kernel of modes 2 to 4 over one tile; null for the other modes.
using ChannelRowKernel = void (*)(uint16_t*, const uint16_t*, const uint16_t*, int32_t);
ChannelRowKernel channelRowKernel(int32_t mode) {
    const RowKernels& k = fastKernels();
    switch (mode) {
        case kBlendMultiply:
            return k.multiplyRows16;
        case kBlendInverseMultiply:
            return k.multiplyInverseRows16;
        case kBlendScreen:
            return k.screenRows16;
        default:
            return nullptr;
    }
}

}  // namespace

bool blendChannelShortcut(int32_t mode, PixBlk16& out, const PixBlk16& lower,
                          const PixBlk16& upper) {
    switch (mode) {
        case kBlendMultiply:
        case kBlendDarken:
        case kBlendScreen:
        case kBlendLighten:
        case kBlendAdd: {
            // Multiply and darken: 0 absorbs and 65535 is neutral; the others the reverse.
            const bool zeroAbsorbs = mode == kBlendMultiply || mode == kBlendDarken;
            const uint16_t absorbing = zeroAbsorbs ? 0 : 0xFFFF;
            const uint16_t neutral = zeroAbsorbs ? 0xFFFF : 0;
            for (const auto& [operand, other] : {std::pair{&upper, &lower}, {&lower, &upper}}) {
                if (operand->isUniform(absorbing)) {
                    out.setUniform(absorbing);
                    return true;
                }
                if (operand->isUniform(neutral)) {
                    if (&out != other) out = *other;
                    return true;
                }
            }
            return false;
        }
        case kBlendInverseMultiply:
        case kBlendSubtract:
            if (upper.isUniform(0)) {
                if (&out != &lower) out = lower;
            } else if (upper.isUniform(0xFFFF) || lower.isUniform(0)) {
                out.setUniform(0);
            } else if (lower.isUniform(0xFFFF)) {
                takeComplement(out, upper);
            } else {
                return false;
            }
            return true;
        default:
            return false;
    }
}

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
    const ChannelRowKernel rowKernel =
        mmxPathsEnabled() && integerSsePathsEnabled() ? channelRowKernel(mode) : nullptr;
    if (rowKernel && blendChannelShortcut(mode, out, lower, upper)) return;
    BlendSources<2> in({&lower, &upper});
    // The operands keep their blocks, so their samples stay readable even when out is one of
    // them and gets a fresh block here; both forms read a sample before writing it.
    uint16_t* samples = out.overwritableData();
    if (rowKernel)
        rowKernel(samples, in.samples(0), in.samples(1), kTileSamples * 2);
    else
        blendChannelSamples(samples, in.samples(0), in.samples(1), mode);
    out.dirty = 1;
}

}  // namespace JQ
