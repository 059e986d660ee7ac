// The compose modes whose integer-SSE paths are the row kernels: with the flags enabled they
// give the kernels' arithmetic, written out in the test from the kernels' definitions; without,
// the plain forms.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/bitmap/support/row_kernel_reference.h"
#include "engine/bitmap/support/tile_test_util.h"
#include "engine/tree/blend/blend_channel_tile.h"
#include "engine/tree/blend/blend_reference.h"
#include "engine/tree/blend/blend_rgb_tiles.h"
#include "engine/tree/composite/layer_composite.h"

namespace {

using JQ::kTileSamples;
using JQ::PixBlk16;
using JQ::testutil::SampleSource;
using kernelref::M;
using kernelref::S;

// Turns a running sample index into a position in a tile whose rows hold 64 samples: index 130
// reads column 2 of row 2.
uint16_t pixelOf(const PixBlk16& t, int i) {
    return t.getPix(i % 64, i / 64);
}

// Runs each mode twice over the same operands, with integer SSE on both times and only MMX
// switched, so a kernel that ignored the MMX condition would show in the second round.
TEST(IntegerSseBlendPaths, MultiplyInverseMultiplyAndScreenTakeTheRowKernels) {
    SampleSource src(71);
    const PixBlk16 lower = src.tile(), upper = src.tile();
    struct ModeCase {
        int mode;
        // A plain function pointer, which the captureless lambdas below convert to; a lambda that
        // captured something would not compile here.
        uint32_t (*kernel)(uint32_t l, uint32_t u);
    };
    // Mode 3 is mode 2 with the upper operand complemented first, so an upper sample of 65535
    // multiplies by 0 and an upper sample of 0 multiplies by 65535.
    const ModeCase modes[] = {
        {2, [](uint32_t l, uint32_t u) { return M(l, u); }},
        {3, [](uint32_t l, uint32_t u) { return M(l, 65535 - u); }},
        {4, [](uint32_t l, uint32_t u) { return S(l, u); }},
    };
    // Integer SSE comes with MMX; with integer SSE alone the plain forms run.
    for (const bool mmx : {true, false}) {
        // The arguments are MMX, then integer SSE. The object has to stay alive across the blend
        // calls, so it is a named local of the loop body and not a temporary.
        const jqtest::FeatureFlags flags(mmx, true);
        for (const ModeCase& mc : modes) {
            // The output starts as a copy that shares lower's block, and lower is read again for
            // the expected values. The blend therefore has to leave a shared block alone and write
            // its result elsewhere.
            PixBlk16 out = lower;
            JQ::blendChannelTile(out, lower, upper, mc.mode);
            for (int i = 0; i < kTileSamples; ++i) {
                const uint32_t l = pixelOf(lower, i), u = pixelOf(upper, i);
                const int64_t want = mmx ? mc.kernel(l, u) : blendref::channel(mc.mode, l, u);
                ASSERT_EQ(pixelOf(out, i), want)
                    << "mode " << mc.mode << " mmx " << mmx << " @" << i;
            }
        }
    }
}

// Covers both operands at both extremes for the three modes. The expected result is a uniform
// tile, one operand's own block or, in one case, a complement computed sample by sample.
TEST(IntegerSseBlendPaths, UniformZeroOrFullOperandsSettleTheTileWithoutTheKernel) {
    SampleSource src(73);
    const PixBlk16 samples = src.tile();
    PixBlk16 withZero =
        samples;  // a zero sample tells the shortcut from the kernel (M(0, 65535) = 1)
    // The copy still shares its block with samples, so it takes a block of its own before sample 0
    // is overwritten.
    withZero.unshare();
    withZero.data[0] = 0;
    // The outcome also selects the check: Zero and Full ask for a uniform tile, Lower and Upper
    // for the same block pointer, ComplementOfUpper for a comparison of every sample.
    enum class Want { Zero, Full, Lower, Upper, ComplementOfUpper };
    struct ShortcutCase {
        int mode;
        bool upperUniform;  // which operand is the uniform one
        uint16_t uniform;
        Want want;
    };
    // Mode 3 complements the upper operand, so its upper rows mirror those of mode 2: upper 0
    // keeps the lower tile and upper 65535 clears it. With a uniform lower of 65535 the result is
    // 65535 - u, which no operand holds already, so new samples are needed.
    const ShortcutCase cases[] = {
        {2, true, 0, Want::Zero},   {2, true, 65535, Want::Lower},
        {2, false, 0, Want::Zero},  {2, false, 65535, Want::Upper},
        {4, true, 0, Want::Lower},  {4, true, 65535, Want::Full},
        {4, false, 0, Want::Upper}, {4, false, 65535, Want::Full},
        {3, true, 0, Want::Lower},  {3, true, 65535, Want::Zero},
        {3, false, 0, Want::Zero},  {3, false, 65535, Want::ComplementOfUpper},
    };
    // Both flags are on, so the kernels would be chosen if the uniform operand did not settle the
    // result first.
    const jqtest::FeatureFlags flags(true, true);
    for (const ShortcutCase& c : cases) {
        const PixBlk16 uniform(c.uniform);
        // References and not copies, so the operand passed to the blend is the same object whose
        // block pointer is compared afterwards.
        const PixBlk16& lower = c.upperUniform ? withZero : uniform;
        const PixBlk16& upper = c.upperUniform ? uniform : withZero;
        PixBlk16 out;
        JQ::blendChannelTile(out, lower, upper, c.mode);
        const std::string name = "mode " + std::to_string(c.mode) +
                                 (c.upperUniform ? " upper " : " lower ") +
                                 std::to_string(c.uniform);
        // Each Lower or Upper row names the operand that has samples, never the uniform one, so
        // the pointers compared there are not both null.
        switch (c.want) {
            case Want::Zero:
            case Want::Full:
                EXPECT_TRUE(out.isUniform(c.want == Want::Zero ? 0 : 65535)) << name;
                break;
            case Want::Lower:
            case Want::Upper:
                // A copy shares the operand's block.
                EXPECT_EQ(out.data, (c.want == Want::Lower ? lower : upper).data) << name;
                break;
            case Want::ComplementOfUpper:
                // Includes the planted sample: an upper value of 0 has to come out as exactly
                // 65535.
                for (int i = 0; i < kTileSamples; ++i)
                    ASSERT_EQ(pixelOf(out, i), 65535 - pixelOf(upper, i)) << name << " @" << i;
                break;
        }
    }
}

// The RGB modes on the kernels' path, pixel by pixel from the kernels' definitions.
std::array<uint16_t, 3> rgbKernelForm(int mode, const uint32_t l[3], const uint32_t u[3]) {
    // Starts at zero because modes outside 1027 to 1031 match no case. The caller asks for every
    // mode from 1024 to 1032 and ignores this result for 1024 to 1026 and for 1032.
    std::array<uint16_t, 3> out{};
    // Takes whole colours plus a channel number, since addCapped is given all three channels of
    // both operands to produce one.
    const auto dodge = [](const uint32_t p[3], const uint32_t q[3], int k) {
        return kernelref::addCapped(p, q, k);
    };
    // Burn is dodge on the complements, complemented again: both operands are inverted, dodged,
    // and the result is inverted back.
    const auto burn = [&](int k) {
        const uint32_t nl[3] = {65535 - l[0], 65535 - l[1], 65535 - l[2]};
        const uint32_t nu[3] = {65535 - u[0], 65535 - u[1], 65535 - u[2]};
        return static_cast<uint16_t>(65535 - dodge(nl, nu, k));
    };
    for (int k = 0; k < 3; ++k) {
        switch (mode) {
            case 1027:
                // Modes 1027 and 1028 are the same transfer with the operands exchanged, so
                // swapping the arguments of one gives the other.
                out[k] = kernelref::greyTransfer(u, l, k);
                break;
            case 1028:
                out[k] = kernelref::greyTransfer(l, u, k);
                break;
            case 1029:
                out[k] = dodge(l, u, k);
                break;
            case 1030:
                out[k] = burn(k);
                break;
            case 1031: {
                // The upper colour's luminance y weighs two blends: the product counts by 65535 -
                // y and the screen by y, so a dark upper colour multiplies and a bright one
                // screens. Each part is rounded on its own, and sat keeps their sum within 16
                // bits.
                const uint32_t y = kernelref::Y(u[0], u[1], u[2]);
                out[k] = static_cast<uint16_t>(
                    kernelref::sat(M(M(u[k], l[k]), 65535 - y) + M(S(u[k], l[k]), y)));
                break;
            }
        }
    }
    return out;
}

// The soft light's weight: the luminance of the halved operands, each part widened from 14 bits.
uint16_t halvedLuminanceOf(const uint32_t u[3]) {
    // Halving v keeps t within 14 bits, and the shift by 2 with the top bits copied into the gap
    // stretches it back to 16. The weights add up to 32768. For a full white operand the parts are
    // 19657, 38666 and 7208, so the weight is 65531 and not 65535.
    const auto part = [](uint32_t v, uint32_t w) {
        const uint32_t t = ((v >> 1) * w) >> 16;
        return ((t << 2) | (t >> 12)) & 0xFFFF;
    };
    return static_cast<uint16_t>(
        kernelref::sat(part(u[0], 9830) + part(u[1], 19333) + part(u[2], 3605)));
}

// Blends the same six tiles in each mode with integer SSE on and then off. Modes 1024 to 1026 are
// expected to give the plain result both times; from 1027 on the two paths have different
// expectations.
TEST(IntegerSseBlendPaths, RgbModesTakeTheRowKernelsWhileTheFlagIsEnabled) {
    SampleSource src(79);
    std::array<PixBlk16, 3> lower, upper;
    for (auto& t : lower) t = src.tile();
    for (auto& t : upper) t = src.tile();
    const auto blendAll = [&](int mode) {
        // Every call starts again from the untouched lower tiles, so the result of one mode does
        // not feed the next.
        std::array<PixBlk16, 3> out = lower;
        JQ::blendRGBTiles(out[0], out[1], out[2], lower[0], lower[1], lower[2], upper[0], upper[1],
                          upper[2], mode);
        return out;
    };
    const auto colourAt = [](const std::array<PixBlk16, 3>& t, int i, uint32_t c[3]) {
        for (int k = 0; k < 3; ++k) c[k] = pixelOf(t[k], i);
    };
    for (int mode = 1024; mode <= 1032; ++mode) {
        std::array<PixBlk16, 3> kernelPath, plainPath;
        {
            // Each setting gets a scope of its own, so the first flags object is gone before the
            // second is made.
            const jqtest::FeatureFlags on(true, true);
            kernelPath = blendAll(mode);
        }
        {
            const jqtest::FeatureFlags off(true, false);
            plainPath = blendAll(mode);
        }
        // The soft light mixes dodge toward burn by groups of 8, as the masked copy does.
        std::array<std::vector<uint16_t>, 3> dodged, burnt;
        // The whole tile is prepared before anything is compared, because maskedCopy takes
        // complete arrays and an index. The weights come from the upper colour alone.
        std::vector<uint16_t> weights(kTileSamples);
        for (int i = 0; i < kTileSamples; ++i) {
            uint32_t l[3], u[3];
            colourAt(lower, i, l);
            colourAt(upper, i, u);
            weights[i] = halvedLuminanceOf(u);
            const auto d = rgbKernelForm(1029, l, u), b = rgbKernelForm(1030, l, u);
            for (int k = 0; k < 3; ++k) {
                dodged[k].push_back(d[k]);
                burnt[k].push_back(b[k]);
            }
        }
        for (int i = 0; i < kTileSamples; ++i) {
            uint32_t l[3], u[3];
            colourAt(lower, i, l);
            colourAt(upper, i, u);
            const blendref::Rgb plain = blendref::rgb(mode, {l[0], l[1], l[2]}, {u[0], u[1], u[2]});
            const int64_t plainWant[3] = {plain.r, plain.g, plain.b};
            const auto kernelWant = rgbKernelForm(mode, l, u);
            for (int k = 0; k < 3; ++k) {
                // Mode 1032 replaces this value just below, since its result needs neighbouring
                // samples and cannot come from the per-pixel form.
                int64_t want = mode < 1027 ? plainWant[k] : kernelWant[k];
                if (mode == 1032)
                    want =
                        kernelref::maskedCopy(dodged[k].data(), burnt[k].data(), weights.data(), i);
                ASSERT_EQ(pixelOf(kernelPath[k], i), want)
                    << "mode " << mode << " @" << i << "." << k;
                ASSERT_EQ(pixelOf(plainPath[k], i), plainWant[k])
                    << "plain mode " << mode << " @" << i;
            }
        }
    }
}

// Through the compositing entry: a multiplying layer over partial coverage, its blend and its
// finish on the kernels' path.
TEST(IntegerSseBlendPaths, LayerCompositingBlendsAndFinishesThroughTheKernels) {
    SampleSource src(83);
    // The same format serves both lists, so the channels pair up one to one without a colour
    // conversion.
    const JQ::FColorList rgb(JQ::FColorList::Primaries{2});
    JQ::TileList target, source;
    for (int k = 0; k < 3; ++k) {
        target.append(src.tile());
        source.append(src.tile());
    }
    const PixBlk16 below = src.tile(), layer = src.tile();
    const jqtest::FeatureFlags flags(true, true);
    // Compositing changes its first argument, so target stays behind as the lower operand for the
    // expected values.
    JQ::TileList result = target;
    JQ::composite(result, rgb, source, rgb, PixBlk16(), 2, below, layer);
    for (int k = 0; k < 3; ++k) {
        // The arrays hold lower, upper, blended colour, coverage below and layer coverage, in the
        // order ratioBlend takes them. They are filled completely first because ratioBlend gets
        // whole arrays and an index.
        std::vector<uint16_t> d(kTileSamples), s(kTileSamples), c(kTileSamples), a1(kTileSamples),
            a2(kTileSamples);
        for (int i = 0; i < kTileSamples; ++i) {
            d[i] = pixelOf(target[k], i);
            s[i] = pixelOf(source[k], i);
            c[i] = static_cast<uint16_t>(M(d[i], s[i]));
            a1[i] = pixelOf(below, i);
            a2[i] = pixelOf(layer, i);
        }
        for (int i = 0; i < kTileSamples; ++i)
            ASSERT_EQ(pixelOf(result[k], i),
                      kernelref::ratioBlend(d.data(), s.data(), c.data(), a1.data(), a2.data(), i))
                << "channel " << k << " @" << i;
    }
}

}  // namespace
