/*
 * Holds the three-channel blend, modes 1024 to 1032, to hand-worked colours and to blendref::rgb.
 * The helper blend() runs a mode on two sets of tiles and returns fresh out tiles, and Tiles::at
 * reads one pixel back as a colour to compare. Operands come as uniform tiles, sample blocks and
 * mixtures of both. Out tiles whose samples all come out equal must end up uniform, so tests check
 * the form of a result as well as its values.
 */
#include "engine/tree/blend/blend_rgb_tiles.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/bitmap/support/tile_test_util.h"
#include "engine/tree/blend/blend_reference.h"

namespace {

using JQ::blendRGBTiles;
using JQ::kTileSamples;
using JQ::PixBlk16;
using JQ::testutil::SampleSource;

// The defaulted comparison and the stream operator below let the test macros compare whole colours
// and print them on failure.
struct Colour {
    uint16_t r, g, b;
    friend bool operator==(const Colour&, const Colour&) = default;
};

std::ostream& operator<<(std::ostream& os, const Colour& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The reference keeps its results within 0 to 65535, so narrowing to 16 bits loses nothing.
Colour fromRef(blendref::Rgb c) {
    return {static_cast<uint16_t>(c.r), static_cast<uint16_t>(c.g), static_cast<uint16_t>(c.b)};
}

Colour reference(int mode, Colour l, Colour u) {
    return fromRef(blendref::rgb(mode, {l.r, l.g, l.b}, {u.r, u.g, u.b}));
}

// Three channel tiles of one pixel block.
struct Tiles {
    // Red, green and blue, in the order in which the blend takes its arguments.
    std::array<PixBlk16, 3> c;
    static Tiles uniform(Colour v) { return {{PixBlk16(v.r), PixBlk16(v.g), PixBlk16(v.b)}}; }
    // Equal samples, but held in blocks, so the same colour takes the per-sample route instead of
    // the uniform one.
    static Tiles filled(Colour v) {
        using JQ::testutil::filled16;
        return {{filled16(v.r), filled16(v.g), filled16(v.b)}};
    }
    Colour at(int i) const {
        return {c[0].getPix(i % 64, i / 64), c[1].getPix(i % 64, i / 64),
                c[2].getPix(i % 64, i / 64)};
    }
};

// The out tiles start as copies of lower and share any blocks it has, so every call through here
// also relies on the blend leaving shared blocks unwritten.
Tiles blend(const Tiles& lower, const Tiles& upper, int mode) {
    Tiles out = lower;
    blendRGBTiles(out.c[0], out.c[1], out.c[2], lower.c[0], lower.c[1], lower.c[2], upper.c[0],
                  upper.c[1], upper.c[2], mode);
    return out;
}

// In the grey case 2 * 65535 / 6 = 21845. In the saturation case a grey upper colour has no
// chroma, so only the luminance of the red is left: 4915 * 65535 >> 14 = 19659.
struct ColourCase {
    int mode;
    Colour lower, upper, want;
    const char* why;
};

// Values the mode definitions give directly.
const ColourCase kColourCases[] = {
    {1024, {1, 2, 3}, {65535, 0, 0}, {21845, 21845, 21845}, "grey of red"},
    {1025,
     {30000, 30000, 30000},
     {65535, 0, 0},
     {30000, 30000, 30000},
     "hue onto a grey lower colour keeps the grey"},
    {1026,
     {65535, 0, 0},
     {20000, 20000, 20000},
     {19659, 19659, 19659},
     "saturation of a grey upper colour desaturates to the lower luminance"},
    {1029, {0, 0, 0}, {50000, 40000, 30000}, {0, 0, 0}, "dodge of black adds nothing"},
    {1029,
     {65535, 0, 0},
     {50000, 40000, 30000},
     {65535, 40000, 30000},
     "dodge of red adds the whole upper colour"},
    {1030,
     {1000, 30000, 65000},
     {65535, 65535, 65535},
     {1000, 30000, 65000},
     "burn by white keeps the lower colour"},
    {1031, {30000, 40000, 50000}, {0, 0, 0}, {0, 0, 0}, "hard light by black is the product"},
    {1031,
     {30000, 40000, 50000},
     {65535, 65535, 65535},
     {65535, 65535, 65535},
     "hard light by white is the screen"},
    {1032,
     {1000, 30000, 65000},
     {0, 0, 0},
     {1000, 30000, 65000},
     "soft light by black keeps the lower colour"},
    {1032,
     {1000, 30000, 65000},
     {65535, 65535, 65535},
     {1000, 30000, 65000},
     "soft light by white keeps the lower colour"},
};

TEST(BlendRGBTiles, UniformAndSampleOperandsGiveTheModesValue) {
    for (const ColourCase& c : kColourCases) {
        const Tiles u = blend(Tiles::uniform(c.lower), Tiles::uniform(c.upper), c.mode);
        const Tiles s = blend(Tiles::filled(c.lower), Tiles::filled(c.upper), c.mode);
        for (const Tiles* t : {&u, &s}) {
            // Even operands held in blocks must end uniform, unlike in the one-channel blend,
            // which keeps its block. That also makes pixel 0 enough to check the whole tile.
            for (const PixBlk16& tile : t->c) EXPECT_FALSE(tile.hasBlock()) << c.why;
            EXPECT_EQ(t->at(0), c.want) << "mode " << c.mode << ": " << c.why;
        }
    }
}

// Random colours: every mode's uniform form against the reference.
TEST(BlendRGBTiles, EveryModeUniformMatchesReference) {
    SampleSource src(5);
    for (int mode = 1024; mode <= 1032; ++mode) {
        for (int k = 0; k < 3000; ++k) {
            // Braces fix the order of the three draws from left to right, which function arguments
            // would not.
            const Colour l{src.sample(), src.sample(), src.sample()};
            const Colour u{src.sample(), src.sample(), src.sample()};
            // Blocks and dirty marks are set beforehand so that the checks below show both being
            // cleared. The blend is called directly because blend() would start the out tiles from
            // the lower ones.
            Tiles out = Tiles::filled({1, 2, 3});
            for (PixBlk16& t : out.c) t.dirty = 1;
            blendRGBTiles(out.c[0], out.c[1], out.c[2], PixBlk16(l.r), PixBlk16(l.g), PixBlk16(l.b),
                          PixBlk16(u.r), PixBlk16(u.g), PixBlk16(u.b), mode);
            for (const PixBlk16& t : out.c) {
                ASSERT_FALSE(t.hasBlock());
                ASSERT_EQ(t.dirty, 0);
            }
            ASSERT_EQ(out.at(0), reference(mode, l, u)) << "mode " << mode << " " << l << " " << u;
        }
    }
}

Tiles randomTiles(SampleSource& src) {
    return {{src.tile(), src.tile(), src.tile()}};
}

// Every mode over random tiles, and with uniform lower or upper channels, pixel by pixel.
TEST(BlendRGBTiles, EveryModeSamplesMatchReference) {
    SampleSource src(17);
    for (int mode = 1024; mode <= 1032; ++mode) {
        const Tiles lower = randomTiles(src);
        const Tiles upper = randomTiles(src);
        // Only green becomes uniform, so one call has to read blocks and a single value side by
        // side.
        Tiles mixedUpper = upper;
        mixedUpper.c[1] = PixBlk16(0x4321);
        const struct {
            Tiles lower, upper;
            std::string what;
        } operands[] = {
            {lower, upper, "all samples"},
            {Tiles::uniform({0, 0, 0}), upper, "lower uniform black"},
            {Tiles::uniform({65535, 65535, 65535}), upper, "lower uniform white"},
            {lower, Tiles::uniform({40000, 20000, 9000}), "upper uniform colour"},
            {lower, mixedUpper, "upper green uniform"},
        };
        for (const auto& o : operands) {
            const Tiles out = blend(o.lower, o.upper, mode);
            // A colour mode's result depends on all three channels, so whole pixels are compared
            // rather than one tile at a time.
            for (int i = 0; i < kTileSamples; ++i)
                ASSERT_EQ(out.at(i), reference(mode, o.lower.at(i), o.upper.at(i)))
                    << "mode " << mode << ", " << o.what << ", pixel " << i;
        }
    }
}

// The light modes mix by the grey weight as lerp16 takes it, so the far end is reached
// exactly and never passed.
TEST(BlendRGBTiles, SoftLightByBlackOrWhiteKeepsEveryLowerColourAndNothingPassesFull) {
    SampleSource src(23);
    const Tiles lower = randomTiles(src);
    // Black gives weight 0, which picks the dodge, and dodging by black adds nothing. White gives
    // weight 65535, which picks the burn, and burning by white changes nothing. Both ends must
    // therefore return the lower colour bit for bit.
    for (Colour upper : {Colour{0, 0, 0}, Colour{65535, 65535, 65535}}) {
        const Tiles out = blend(lower, Tiles::uniform(upper), 1032);
        for (int i = 0; i < kTileSamples; ++i) ASSERT_EQ(out.at(i), lower.at(i)) << i;
    }
    // The lerp16 result lies between its ends whatever the weight; a doubly widened weight
    // would step past the burn value and wrap.
    for (int mode : {1031, 1032}) {
        // New upper tiles for each mode bring in weights between the two ends.
        const Tiles upper = randomTiles(src);
        const Tiles out = blend(lower, upper, mode);
        for (int i = 0; i < kTileSamples; ++i)
            ASSERT_EQ(out.at(i), reference(mode, lower.at(i), upper.at(i))) << i;
    }
}

TEST(BlendRGBTiles, OutTilesWhoseSamplesComeOutEqualEndUniform) {
    SampleSource src(29);
    // The grey mode ignores the lower colour, so random lower tiles give a uniform result.
    const Tiles out = blend(randomTiles(src), Tiles::filled({65535, 0, 0}), 1024);
    for (const PixBlk16& t : out.c) {
        // 2 * 65535 / 6 = 21845 in every pixel, so the random blocks copied in from lower must be
        // gone.
        EXPECT_TRUE(t.isUniform(21845));
        EXPECT_EQ(t.dirty, 0);
    }
    // Dodge by black adds nothing: the channels whose samples were all equal compact, the
    // others keep a block.
    Tiles lower = Tiles::filled({0, 500, 0});
    // Only blue varies. The largest lower channel now differs from pixel to pixel, but the amount
    // added is capped by the black upper colour at 0.
    lower.c[2] = src.tile();
    const Tiles dodged = blend(lower, Tiles::filled({0, 0, 0}), 1029);
    // Each tile is compacted by itself: red and green turn uniform although blue in the same call
    // has to keep its block.
    EXPECT_TRUE(dodged.c[0].isUniform(0));
    EXPECT_TRUE(dodged.c[1].isUniform(500));
    EXPECT_TRUE(dodged.c[2].hasBlock());
}

TEST(BlendRGBTiles, OutMayBeTheLowerTiles) {
    SampleSource src(31);
    const Tiles lower = randomTiles(src), upper = randomTiles(src);
    Tiles own{{JQ::testutil::tile16([&](int x, int y) { return lower.c[0].getPix(x, y); }),
               JQ::testutil::tile16([&](int x, int y) { return lower.c[1].getPix(x, y); }),
               JQ::testutil::tile16([&](int x, int y) { return lower.c[2].getPix(x, y); })}};
    // The same tiles serve as lower and out. The hue mode needs red, green and blue of a pixel
    // together, so all three must be read before any is written; finishing one channel first would
    // spoil the others.
    blendRGBTiles(own.c[0], own.c[1], own.c[2], own.c[0], own.c[1], own.c[2], upper.c[0],
                  upper.c[1], upper.c[2], 1025);
    // The same blend with separate out tiles gives the values that the in-place run has to match.
    const Tiles viaCopy = blend(lower, upper, 1025);
    for (int i = 0; i < kTileSamples; ++i) ASSERT_EQ(own.at(i), viaCopy.at(i)) << i;
}

TEST(BlendRGBTiles, CodesOutsideTheRGBModesLeaveTheOutTiles) {
    // 1023 and 1033 lie just outside the range at either end, while 1 and 2 belong to the
    // one-channel blend. The out colour differs from both operands, so any write would show.
    for (int mode : {0, 1, 2, 1023, 1033}) {
        Tiles out = Tiles::uniform({7, 8, 9});
        blendRGBTiles(out.c[0], out.c[1], out.c[2], PixBlk16(1), PixBlk16(2), PixBlk16(3),
                      PixBlk16(4), PixBlk16(5), PixBlk16(6), mode);
        EXPECT_EQ(out.at(0), (Colour{7, 8, 9})) << mode;
    }
}

}  // namespace
