/*
 * Blends rows of 4096 RGB pixels for modes 1027 to 1032 through the shared row kernels. The
 * kernels work in place, so the lower rows are first copied into out and then overwritten by the
 * blend, while the upper rows are only read. Burn and soft light are composed here from smaller
 * steps: burn is a dodge between complements, and soft light mixes a dodge with a burn.
 */
#include "engine/tree/blend/blend_rgb_row_kernels.h"

#include <algorithm>
#include <array>

#include "engine/bitmap/runtime/row_kernels.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/row_mixers.h"
#include "engine/tree/blend/blend_formulas.h"

namespace JQ {

namespace {

constexpr int32_t kRowBytes = kTileSamples * 2;
using Row = std::array<uint16_t, kTileSamples>;

void complement(uint16_t* row) {
    for (int i = 0; i < kTileSamples; ++i) row[i] = static_cast<uint16_t>(~row[i]);
}

void dodge(uint16_t* const p[3], const uint16_t* const q[3]) {
    fastKernels().addCappedRows16(p[0], p[1], p[2], q[0], q[1], q[2], kRowBytes);
}

// Dodging the complements and complementing back; the upper rows are complemented in copies.
void burn(uint16_t* const p[3], const uint16_t* const q[3]) {
    // Kept per thread, so concurrent blends do not share these rows and 24 KB stays off the stack.
    static thread_local std::array<Row, 3> inverted;
    const uint16_t* qi[3];
    for (int c = 0; c < 3; ++c) {
        std::transform(q[c], q[c] + kTileSamples, inverted[c].begin(),
                       [](uint16_t v) { return static_cast<uint16_t>(~v); });
        qi[c] = inverted[c].data();
        complement(p[c]);
    }
    // All three rows must be complemented by now, because a dodge limits each channel by the
    // largest of the three lower channels.
    dodge(p, qi);
    for (int c = 0; c < 3; ++c) complement(p[c]);
}

// The luminance weight of the halved-operand arithmetic: 0.30, 0.59 and 0.11 of 32768, each
// product widened from 14 bits, summed with saturation.
uint16_t widen14(uint32_t t) {
    // The top two of the 14 bits refill the low end, so 16383 becomes 65532 | 3 = 65535 rather
    // than 65532.
    return static_cast<uint16_t>(((t << 2) | (t >> 12)) & 0xFFFF);
}
void halvedLuminance(uint16_t* y, const uint16_t* const u[3]) {
    for (int i = 0; i < kTileSamples; ++i) {
        // White (65535 in each channel) halves to 32767, gives products 4914, 9666 and 1802,
        // widened to 19657, 38666 and 7208, and so a weight of 65531.
        const uint32_t sum = uint32_t{widen14(((u[0][i] >> 1) * 9830u) >> 16)} +
                             widen14(((u[1][i] >> 1) * 19333u) >> 16) +
                             widen14(((u[2][i] >> 1) * 3605u) >> 16);
        y[i] = static_cast<uint16_t>(std::min<uint32_t>(sum, 0xFFFF));
    }
}

}  // namespace

bool blendRGBRowKernels(uint16_t* const out[3], RGBRows lower, RGBRows upper, int32_t mode) {
    if (mode < kBlendHueAndSaturation || mode > kBlendSoftLight) return false;
    const uint16_t* const l[3] = {lower.r, lower.g, lower.b};
    const uint16_t* const u[3] = {upper.r, upper.g, upper.b};
    for (int c = 0; c < 3; ++c) std::copy_n(l[c], kTileSamples, out[c]);
    const RowKernels& k = fastKernels();
    switch (mode) {
        case kBlendHueAndSaturation:
            k.colorRows16(out[0], out[1], out[2], u[0], u[1], u[2], kRowBytes);
            break;
        case kBlendLuminosity:
            k.luminosityRows16(out[0], out[1], out[2], u[0], u[1], u[2], kRowBytes);
            break;
        case kBlendDodge:
            dodge(out, u);
            break;
        case kBlendBurn:
            burn(out, u);
            break;
        case kBlendHardLight:
            k.softLightRows16(out[0], out[1], out[2], u[0], u[1], u[2], kRowBytes);
            break;
        case kBlendSoftLight: {
            // The dodged rows move toward the burnt ones by the upper colour's luminance.
            static thread_local std::array<Row, 4> scratch;
            // Rows 0 to 2 take the burnt colour and row 3 the weights. burn has its own scratch
            // rows, so calling it here does not disturb these.
            uint16_t* const burnt[3] = {scratch[0].data(), scratch[1].data(), scratch[2].data()};
            for (int c = 0; c < 3; ++c) std::copy_n(l[c], kTileSamples, burnt[c]);
            dodge(out, u);
            burn(burnt, u);
            halvedLuminance(scratch[3].data(), u);
            // The mixer counts in groups of eight samples, so 4096 samples are passed as 512.
            for (int c = 0; c < 3; ++c)
                mixRowsMasked16(out[c], burnt[c], scratch[3].data(), kTileSamples / 8);
            break;
        }
    }
    return true;
}

}  // namespace JQ
