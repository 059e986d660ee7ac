/*
 * Checks the compositing of an upper tile list into a lower one against a scalar model that works
 * one pixel at a time. Seeded tiles are built, the lower list is copied, composite overwrites the
 * original, and compositeRef predicts each sample from the copy, the upper list and the coverages.
 * The model takes its blends from blendref but its CMYK conversions from the engine's own tile
 * functions, so the fixture has to set up the colour tables first. The later tests pin the mask
 * curve, block sharing, padding and the conversions to and from RGB.
 */
#include "engine/tree/composite/layer_composite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/bitmap/support/tile_test_util.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/grid_reference.h"
#include "engine/color/tiles/cmyk_method.h"
#include "engine/color/tiles/tile_color_convert.h"
#include "engine/tree/blend/blend_reference.h"

namespace {

using blendref::i64;
using JQ::FColorList;
using JQ::FColorValue;
using JQ::kTileSamples;
using JQ::PixBlk16;
using JQ::RgbTiles;
using JQ::TileList;
using JQ::testutil::SampleSource;

// formatOf passes these numbers on as primaries, so they cannot be renumbered freely.
enum class Kind { Grey = 1, RGB = 2, CMYK = 3 };

FColorList formatOf(Kind k) {
    return FColorList(FColorList::Primaries{static_cast<int32_t>(k)});
}
// Builds a format from a number of entries and not from primaries. The tests use 0, 2 and 5
// entries to get formats without a colour model.
FColorList formatWithEntries(int n) {
    FColorList f;
    for (int i = 0; i < n; ++i) f.append(FColorValue());
    return f;
}
int channelsOf(Kind k) {
    return k == Kind::Grey ? 1 : (k == Kind::RGB ? 3 : 4);
}

// --- the scalar reference ---

// The curve written out: (i / 65535)^1.6 on the 65535 scale, rounded.
uint16_t curveRef(uint16_t i) {
    // Adding 0.5 before the floor rounds to nearest: 32768 gives about 21619.02 and so 21619,
    // while 1 gives about 0.001 and so 0.
    return static_cast<uint16_t>(std::floor(std::pow(i / 65535.0, 1.6) * 65535.0 + 0.5));
}

// x / y on the 65535 scale for x < y: plain division below 32768, else through the reciprocal
// 0xFFFF0000 / y kept to 16 bits.
i64 ratioRef(i64 x, i64 y) {
    // Testing x >= y first also keeps a zero y away from the divisions. For x 20000 and y 30000
    // the plain branch gives 43690. From 32768 up the reciprocal lies between 65536 and 131070;
    // the mask drops its leading 65536 and adding x puts it back. For 40000 and 52000, t is 17058
    // and the result is 40000 + 10411 = 50411.
    if (x >= y) return 65535;
    if (y < 32768) return x * 65535 / y;
    const i64 t = (0xFFFF0000LL / y) & 0xFFFF;
    return x + ((x * t) >> 16);
}

// Lower d with below coverage a, upper s with layer coverage b, blended c.
i64 finishRef(i64 d, i64 s, i64 c, i64 a, i64 b) {
    // The order decides the ties: equal coverages give the blended colour even when both are 0.
    // Otherwise the colour of the side with more coverage is mixed toward the blend by the ratio
    // of the smaller coverage to the larger. Below 20000 and layer 30000 mix the upper colour
    // toward the blend with weight 43690.
    if (a == b) return c;
    if (a == 0) return s;
    if (b == 0) return d;
    if (a < b) return blendref::mix(s, c, ratioRef(a, b));
    return blendref::mix(d, c, ratioRef(b, a));
}

// The weights add up to 256, so equal channels come back unchanged: a grey taken to RGB and back
// loses nothing.
i64 greyRef(blendref::Rgb c) {
    return (76 * c.r + 151 * c.g + 29 * c.b) >> 8;
}

// The colour package's conversions of one colour, as uniform tiles (one lookup each).
blendref::Rgb cmykToRgbRef(const std::array<i64, 4>& k) {
    PixBlk16 c(static_cast<uint16_t>(k[0])), m(static_cast<uint16_t>(k[1]));
    PixBlk16 y(static_cast<uint16_t>(k[2])), kk(static_cast<uint16_t>(k[3]));
    PixBlk16 r, g, b;
    JQ::cmykToRgbTiles(c, m, y, kk, r, g, b);
    // Reading value relies on uniform inputs giving uniform outputs; a result held in a block
    // would not be seen here.
    return {r.value, g.value, b.value};
}
std::array<i64, 4> rgbToCmykRef(blendref::Rgb v) {
    PixBlk16 r(static_cast<uint16_t>(v.r)), g(static_cast<uint16_t>(v.g));
    PixBlk16 b(static_cast<uint16_t>(v.b));
    PixBlk16 c, m, y, k;
    JQ::rgbToCmykTiles(r, g, b, c, m, y, k);
    return {c.value, m.value, y.value, k.value};
}

// The channels of one pixel in a format's layout, at most four. Held in place, not in a vector:
// the reference runs for every sample, and a heap block per pixel was most of this suite's time
// in the sanitizer build.
class Pixel {
  public:
    Pixel() = default;
    // Makes n zero channels and must be called with parentheses. Pixel out(3) has three channels,
    // whereas Pixel{3} would pick the list constructor and make one channel holding 3.
    explicit Pixel(size_t n) : n_(n) {}
    Pixel(std::initializer_list<i64> v) : n_(v.size()) {
        // The checked at() throws on a fifth channel instead of writing past the array; push_back
        // does the same.
        for (size_t i = 0; i < n_; ++i) c_.at(i) = v.begin()[i];
    }
    size_t size() const { return n_; }
    i64& operator[](size_t i) { return c_[i]; }
    i64 operator[](size_t i) const { return c_[i]; }
    void push_back(i64 v) { c_.at(n_++) = v; }
    // Compares the length and then only the channels in use. The checks write !=, which C++20
    // derives from this operator.
    bool operator==(const Pixel& o) const {
        return n_ == o.n_ && std::equal(c_.begin(), c_.begin() + n_, o.c_.begin());
    }

  private:
    std::array<i64, 4> c_{};
    size_t n_ = 0;
};

// Grey spreads to three equal channels and RGB passes through; only CMYK needs the colour tables.
// fromRgbRef is the way back, and is lossy for grey when the channels differ.
blendref::Rgb toRgbRef(Kind k, const Pixel& p) {
    switch (k) {
        case Kind::Grey:
            return {p[0], p[0], p[0]};
        case Kind::RGB:
            return {p[0], p[1], p[2]};
        case Kind::CMYK:
            return cmykToRgbRef({p[0], p[1], p[2], p[3]});
    }
    return {};
}
Pixel fromRgbRef(Kind k, blendref::Rgb c) {
    switch (k) {
        case Kind::Grey:
            return {greyRef(c)};
        case Kind::RGB:
            return {c.r, c.g, c.b};
        case Kind::CMYK: {
            const auto v = rgbToCmykRef(c);
            return {v[0], v[1], v[2], v[3]};
        }
    }
    return {};
}

blendref::Rgb blendRgbRef(int mode, blendref::Rgb l, blendref::Rgb u) {
    // From 1024 on a mode sees the whole colour at once; below that each channel is blended by
    // itself.
    if (mode >= 1024) return blendref::rgb(mode, l, u);
    return {blendref::channel(mode, l.r, u.r), blendref::channel(mode, l.g, u.g),
            blendref::channel(mode, l.b, u.b)};
}

// Emptiness is kept apart from the values because it belongs to the whole tile: a single 0 in a
// tile with samples is not an empty coverage.
struct Inputs {
    Pixel lower, upper;
    i64 below, layer, share;
    bool belowEmpty, layerEmpty, shareEmpty;  // the coverage tile is uniform 0
};

// One pixel of a composite of an upper pixel of kind uk into a lower pixel of kind lk.
Pixel compositeRef(int mode, Kind lk, Kind uk, const Inputs& in) {
    const Pixel& d = in.lower;
    // Mode 1 looks only at the share and ignores both coverages; all other modes do the opposite.
    if (mode == 1) {
        if (in.shareEmpty) return d;
        // A CMYK target takes the share through the mask curve, so a share of 32768 weighs 21619
        // there and stays 32768 for grey and RGB.
        const i64 w = lk == Kind::CMYK ? curveRef(static_cast<uint16_t>(in.share)) : in.share;
        // The upper pixel is converted only when the kinds differ. Sending equal kinds through RGB
        // would alter CMYK colours on the way.
        const Pixel s = lk == uk ? in.upper : fromRgbRef(lk, toRgbRef(uk, in.upper));
        Pixel out(d.size());
        for (size_t i = 0; i < d.size(); ++i) out[i] = blendref::mix(d[i], s[i], w);
        return out;
    }
    // The layer is tested before what lies below: with both empty the lower pixel stays, where
    // finishRef alone would return the blend for two equal zeros.
    if (in.layerEmpty) return d;
    if (in.belowEmpty) return lk == uk ? in.upper : fromRgbRef(lk, toRgbRef(uk, in.upper));
    // Channel modes on a grey or RGB target blend directly in the target's layout. CMYK is left
    // out and goes through RGB further down.
    if (mode < 1024 && lk != Kind::CMYK) {
        const Pixel s = lk == uk ? in.upper : fromRgbRef(lk, toRgbRef(uk, in.upper));
        Pixel out(d.size());
        for (size_t i = 0; i < d.size(); ++i)
            out[i] = finishRef(d[i], s[i], blendref::channel(mode, d[i], s[i]), in.below, in.layer);
        return out;
    }
    // Both sides are RGB already, so the whole-colour blend needs no conversion and the upper
    // pixel goes into the finish as it is.
    if (mode >= 1024 && lk == Kind::RGB && uk == Kind::RGB) {
        const blendref::Rgb c = blendref::rgb(mode, {d[0], d[1], d[2]}, toRgbRef(uk, in.upper));
        const Pixel blended{c.r, c.g, c.b};
        Pixel out(3);
        for (size_t i = 0; i < 3; ++i)
            out[i] = finishRef(d[i], in.upper[i], blended[i], in.below, in.layer);
        return out;
    }
    // Through RGB: blended there, blended and upper colours brought back to the lower layout.
    const blendref::Rgb u = toRgbRef(uk, in.upper);
    // Only the blend and the upper colour make the trip through RGB. The finish still mixes with
    // the original d, so the lower pixel's own share of the result is not changed by a conversion.
    const Pixel blended = fromRgbRef(lk, blendRgbRef(mode, toRgbRef(lk, d), u));
    const Pixel s = fromRgbRef(lk, u);
    Pixel out(d.size());
    for (size_t i = 0; i < d.size(); ++i)
        out[i] = finishRef(d[i], s[i], blended[i], in.below, in.layer);
    return out;
}

// --- building the tiles ---

struct Case {
    Kind lowerKind, upperKind;
    bool samples;  // tiles with samples; otherwise every tile uniform
};

std::string nameOf(Kind k) {
    return k == Kind::Grey ? "grey" : (k == Kind::RGB ? "RGB" : "CMYK");
}

// Coverage samples never 0 (the pair shortcuts of the finishing kernel are checked in its own
// tests); often full, often equal to the other coverage.
PixBlk16 coverageTile(SampleSource& rnd, const PixBlk16* other) {
    PixBlk16 t;
    t.takeBlock();
    for (int i = 0; i < kTileSamples; ++i) {
        // One draw serves both choices: the low two bits pick the case and the high bits give the
        // value. A quarter of the samples are full, a quarter repeat the other coverage or lie
        // between 1 and 4096 without one, and half are spread over 1 to 65535.
        const uint32_t r = rnd.next();
        switch (r & 3) {
            case 0:
                t.data[i] = 0xFFFF;
                break;
            case 1:
                // Reads the other tile's samples directly, so a tile passed here must hold a block
                // and cannot be uniform.
                t.data[i] = other ? other->data[i] : static_cast<uint16_t>(1 + (r >> 20));
                break;
            default:
                t.data[i] = static_cast<uint16_t>(1 + (r >> 16) % 65535);
        }
    }
    return t;
}

TileList colourTiles(SampleSource& rnd, int n, bool samples) {
    TileList list;
    for (int i = 0; i < n; ++i)
        list.append(samples ? rnd.tile() : PixBlk16(static_cast<uint16_t>(rnd.next() >> 16)));
    return list;
}

// A uniform tile has no data and gives its value for every index, so the same call serves both
// forms. Lists longer than four tiles throw in push_back.
Pixel pixelOf(const TileList& list, int i) {
    Pixel p;
    for (int c = 0; c < list.size(); ++c)
        p.push_back(list[c].data ? list[c].data[i] : list[c].value);
    return p;
}

// Mode 1 copies under the share, the other numbers below 1024 blend channel by channel, and those
// from 1024 on blend whole RGB colours.
constexpr int kModes[] = {0,  1,    2,    3,    4,    5,    6,    7,    8,    9,   10,
                          11, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032};

// Every mode over one pair of kinds: the tiles against the reference pixel by pixel.
void checkAllModes(const Case& cs, uint32_t seed) {
    for (int mode : kModes) {
        SCOPED_TRACE("mode " + std::to_string(mode) + " " + nameOf(cs.upperKind) + " into " +
                     nameOf(cs.lowerKind) + (cs.samples ? " samples" : " uniform"));
        // The seed includes the mode, so every mode gets samples of its own and a failing one can
        // be repeated alone with the same data.
        SampleSource rnd(seed + static_cast<uint32_t>(mode));
        TileList lower = colourTiles(rnd, channelsOf(cs.lowerKind), cs.samples);
        const TileList upper = colourTiles(rnd, channelsOf(cs.upperKind), cs.samples);
        PixBlk16 below, layer, share;
        if (cs.samples) {
            below = coverageTile(rnd, nullptr);
            // Built with below at hand, so that many samples have equal coverages and reach the
            // branch that returns the blend unmixed.
            layer = coverageTile(rnd, &below);
            share = coverageTile(rnd, nullptr);
        } else {
            // Below is smaller than the layer and the layer is above 32768, so the ratio goes
            // through the reciprocal and comes to 50411.
            below = PixBlk16(40000);
            layer = PixBlk16(52000);
            share = PixBlk16(32768);
        }
        // Composite writes its result into lower, so the reference needs this copy. It shares
        // blocks with lower and holds only if compositing does not write into shared ones.
        const TileList before = lower;
        JQ::composite(lower, formatOf(cs.lowerKind), upper, formatOf(cs.upperKind), share, mode,
                      below, layer);
        ASSERT_EQ(lower.size(), channelsOf(cs.lowerKind));
        // Uniform input has to give uniform output; equal samples spread over a block would pass
        // the pixel check but fail here.
        if (!cs.samples) {
            for (int c = 0; c < lower.size(); ++c)
                EXPECT_FALSE(lower[c].hasBlock()) << "channel " << c << " not uniform";
        }
        int faults = 0;
        // Stops after five mismatches so that one broken mode does not flood the log with a line
        // for every sample.
        for (int i = 0; i < kTileSamples && faults < 5; ++i) {
            const auto cov = [i](const PixBlk16& t) -> i64 { return t.data ? t.data[i] : t.value; };
            // The three flags are false because no coverage here is uniform 0: the samples start
            // at 1 and the uniform values are all above 0.
            const Inputs in{pixelOf(before, i),
                            pixelOf(upper, i),
                            cov(below),
                            cov(layer),
                            cov(share),
                            false,
                            false,
                            false};
            const Pixel want = compositeRef(mode, cs.lowerKind, cs.upperKind, in);
            const Pixel got = pixelOf(lower, i);
            if (got != want) {
                ++faults;
                ADD_FAILURE() << "sample " << i << " channel 0: got " << got[0] << " want "
                              << want[0];
            }
        }
    }
}

// CMYK goes through the colour tables: a patterned set, at the coarse depth.
class LayerComposite : public ::testing::Test {
  protected:
    // Runs before each test of the fixture. The tables are filled before they are handed over, and
    // being a member they live for the whole test body.
    void SetUp() override {
        colortest::fillPattern(tables_, 77);
        JQ::cmm::initColorMatchTables(tables_);
        JQ::setCmykMethod(8);
    }
    JQ::ColorMatchTables tables_;
};

TEST_F(LayerComposite, EveryModeIntoEveryTargetMatchesTheReference) {
    const Case cases[] = {
        {Kind::Grey, Kind::Grey, false},
        {Kind::Grey, Kind::Grey, true},
        {Kind::RGB, Kind::RGB, false},
        {Kind::RGB, Kind::RGB, true},
        {Kind::CMYK, Kind::CMYK, false},
        {Kind::CMYK, Kind::CMYK, true},
        // A layer of another kind goes through RGB into the target's layout.
        {Kind::RGB, Kind::Grey, false},
        {Kind::RGB, Kind::Grey, true},
        {Kind::Grey, Kind::RGB, true},
        {Kind::CMYK, Kind::RGB, true},
    };
    uint32_t seed = 1;
    // The step of 977 keeps all seeds distinct once the mode is added: two modes differ by at most
    // 11 or by at least 1013, never by a multiple of 977.
    for (const Case& cs : cases) checkAllModes(cs, seed += 977);
}

// Uniform coverages of the edge values over sample-bearing colours: nothing below, nothing of
// the layer, equal coverages, full layer over empty below.
TEST_F(LayerComposite, EdgeCoveragesMatchTheReference) {
    struct Cov {
        uint16_t below, layer, share;
    };
    // The share matters only to mode 1, the two coverages to the rest. A larger coverage of 65535
    // makes the reciprocal's remainder 0, so the last two rows mix with a weight of exactly 20000,
    // once from each side.
    const Cov covs[] = {{0, 30000, 65535}, {30000, 0, 0},         {30000, 30000, 12345},
                        {0, 65535, 65535}, {65535, 20000, 20000}, {20000, 65535, 1}};
    const Kind kinds[] = {Kind::Grey, Kind::RGB, Kind::CMYK};
    for (Kind k : kinds) {
        for (const Cov& cv : covs) {
            for (int mode : kModes) {
                SCOPED_TRACE(nameOf(k) + " mode " + std::to_string(mode) + " below " +
                             std::to_string(cv.below) + " layer " + std::to_string(cv.layer) +
                             " share " + std::to_string(cv.share));
                SampleSource rnd(static_cast<uint32_t>(mode) * 31 + cv.below + cv.layer);
                TileList lower = colourTiles(rnd, channelsOf(k), true);
                const TileList upper = colourTiles(rnd, channelsOf(k), true);
                const TileList before = lower;
                JQ::composite(lower, formatOf(k), upper, formatOf(k), PixBlk16(cv.share), mode,
                              PixBlk16(cv.below), PixBlk16(cv.layer));
                // The coverages are uniform here, so a value of 0 does mean an empty tile. Only
                // the two pixels change from sample to sample, and the loop fills them into a
                // copy.
                const Inputs probe{
                    {},           {}, cv.below, cv.layer, cv.share, cv.below == 0, cv.layer == 0,
                    cv.share == 0};
                int faults = 0;
                for (int i = 0; i < kTileSamples && faults < 3; ++i) {
                    Inputs in = probe;
                    in.lower = pixelOf(before, i);
                    in.upper = pixelOf(upper, i);
                    if (pixelOf(lower, i) != compositeRef(mode, k, k, in)) {
                        ++faults;
                        ADD_FAILURE() << "sample " << i;
                    }
                }
            }
        }
    }
}

TEST_F(LayerComposite, CmykMaskCurve) {
    for (int i : {0, 1, 2, 100, 32767, 32768, 40000, 65534, 65535})
        EXPECT_EQ(JQ::cmykMaskCurve(static_cast<uint16_t>(i)), curveRef(static_cast<uint16_t>(i)))
            << i;
    // Fixed numbers beside the reference, so a change made to the curve and curveRef alike is
    // still noticed.
    EXPECT_EQ(JQ::cmykMaskCurve(32768), 21619);
    EXPECT_EQ(JQ::cmykMaskCurve(0), 0);
    EXPECT_EQ(JQ::cmykMaskCurve(1), 0);
    EXPECT_EQ(JQ::cmykMaskCurve(65535), 65535);

    // A uniform mask is curved through its single value and must not gain a block.
    PixBlk16 uniform(32768);
    JQ::applyCmykMaskCurve(uniform);
    EXPECT_FALSE(uniform.hasBlock());
    EXPECT_EQ(uniform.value, 21619);

    // A shared block is copied before it is curved: the other holder keeps its samples.
    SampleSource rnd(5);
    const PixBlk16 original = rnd.tile();
    PixBlk16 mask(original);
    JQ::applyCmykMaskCurve(mask);
    ASSERT_NE(mask.data, original.data);
    for (int i = 0; i < kTileSamples; ++i) ASSERT_EQ(mask.data[i], curveRef(original.data[i])) << i;
}

TEST_F(LayerComposite, NormalModeCopiesUnderTheShare) {
    SampleSource rnd(9);
    const TileList upper = colourTiles(rnd, 3, true);
    // The target starts uniform, so the blocks found after the full share can only come from the
    // copy.
    TileList lower = colourTiles(rnd, 3, false);
    const TileList before = lower;
    const FColorList rgb = formatOf(Kind::RGB);

    // A share of uniform 0 changes nothing.
    JQ::composite(lower, rgb, upper, rgb, PixBlk16(0), 1, PixBlk16(0), PixBlk16(0));
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(lower[c].isUniform(before[c].value));

    // A full share makes the target a copy in blocks of its own; a uniform source stays uniform.
    JQ::composite(lower, rgb, upper, rgb, PixBlk16(65535), 1, PixBlk16(0), PixBlk16(65535));
    for (int c = 0; c < 3; ++c) {
        ASSERT_TRUE(lower[c].hasBlock());
        // The target must own its samples: with shared blocks the pointers would be equal.
        EXPECT_NE(lower[c].data, upper[c].data);
        for (int i = 0; i < kTileSamples; ++i) ASSERT_EQ(lower[c].data[i], upper[c].data[i]);
    }
    TileList flat;
    flat.append(PixBlk16(7));
    flat.append(PixBlk16(8));
    flat.append(PixBlk16(9));
    // The lower tiles still hold blocks from the step before, so this also shows that a uniform
    // source makes them uniform again.
    JQ::composite(lower, rgb, flat, rgb, PixBlk16(65535), 1, PixBlk16(0), PixBlk16(65535));
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(lower[c].isUniform(static_cast<uint16_t>(7 + c)));
}

TEST_F(LayerComposite, EmptySourceLeavesTheTargetUnpadded) {
    TileList lower;
    const TileList upper;
    // One mode from each route: the copy under the share, a channel mode and a whole-colour mode.
    // The target stays at no tiles although its format has four channels.
    for (int mode : {1, 2, 1028}) {
        JQ::composite(lower, formatOf(Kind::CMYK), upper, formatOf(Kind::CMYK), PixBlk16(65535),
                      mode, PixBlk16(30000), PixBlk16(30000));
        EXPECT_EQ(lower.size(), 0) << mode;
    }
}

TEST_F(LayerComposite, ShortTargetIsPaddedWithEmptyTiles) {
    TileList lower;
    lower.append(PixBlk16(100));
    TileList upper;
    for (uint16_t v : {1000, 2000, 3000}) upper.append(PixBlk16(v));
    const FColorList rgb = formatOf(Kind::RGB);
    // Both coverages are full and equal, so the finish returns the blend itself. Channel 0 shows
    // the product of 100 and 1000; the two added channels start at 0, and their products with 2000
    // and 3000 stay 0.
    JQ::composite(lower, rgb, upper, rgb, PixBlk16(0), 2, PixBlk16(65535), PixBlk16(65535));
    ASSERT_EQ(lower.size(), 3);
    EXPECT_TRUE(lower[0].isUniform(static_cast<uint16_t>(blendref::prod(100, 1000))));
    EXPECT_TRUE(lower[1].isUniform(0));
    EXPECT_TRUE(lower[2].isUniform(0));
}

// Blending needs the target's channels through RGB, which no conversion makes for a target of
// kind none or other: every mode but 1 leaves it as it is.
TEST_F(LayerComposite, TargetWithoutAColourModelIsLeftUnchangedBlending) {
    for (int entries : {0, 2, 5}) {
        const FColorList odd = formatWithEntries(entries);
        for (int mode : {0, 2, 9, 1024, 1028, 1032}) {
            // An empty below would normally let the upper colour replace the target, so 0 checks
            // that this shortcut is not taken either.
            for (uint16_t below : {0, 30000}) {
                TileList lower;
                lower.append(PixBlk16(1234));
                TileList upper;
                upper.append(PixBlk16(4321));
                upper.append(PixBlk16(999));
                JQ::composite(lower, odd, upper, odd, PixBlk16(65535), mode, PixBlk16(below),
                              PixBlk16(40000));
                // The upper list has two tiles and the target one, so the size shows that the
                // target was not padded before being left alone.
                ASSERT_EQ(lower.size(), 1) << entries << " " << mode;
                EXPECT_TRUE(lower[0].isUniform(1234)) << entries << " " << mode << " " << below;
            }
        }
    }
    // Mode 1 between lists of the same kind still copies under the share.
    const FColorList two = formatWithEntries(2);
    // The target starts empty and has to grow to the two channels of the format before the copy.
    TileList lower;
    TileList upper;
    upper.append(PixBlk16(4321));
    upper.append(PixBlk16(999));
    JQ::composite(lower, two, upper, two, PixBlk16(65535), 1, PixBlk16(0), PixBlk16(65535));
    ASSERT_EQ(lower.size(), 2);
    EXPECT_TRUE(lower[0].isUniform(4321));
    EXPECT_TRUE(lower[1].isUniform(999));
}

TEST_F(LayerComposite, ChannelsToAndFromRGB) {
    RgbTiles rgb;
    // 10, 20 and 30 are markers: outputs left alone keep them, while a list read as black turns
    // them to 0. They are set again before each conversion.
    rgb.reset(10, 20, 30);
    TileList list;
    list.append(PixBlk16(500));

    // Lists of the wrong length read as black; no colour model leaves the outputs alone.
    struct Row {
        Kind kind;
        int tiles;
        std::array<uint16_t, 3> want;
    };
    const Row rows[] = {{Kind::Grey, 1, {500, 500, 500}},
                        {Kind::RGB, 1, {0, 0, 0}},
                        {Kind::CMYK, 1, {0, 0, 0}},
                        {Kind::Grey, 0, {0, 0, 0}}};
    for (const Row& r : rows) {
        TileList in;
        for (int i = 0; i < r.tiles; ++i) in.append(PixBlk16(500));
        rgb.reset(10, 20, 30);
        JQ::setRGBFromChannels(rgb, in, formatOf(r.kind));
        EXPECT_TRUE(rgb.r.isUniform(r.want[0]) && rgb.g.isUniform(r.want[1]) &&
                    rgb.b.isUniform(r.want[2]))
            << nameOf(r.kind) << " " << r.tiles;
    }
    rgb.reset(10, 20, 30);
    JQ::setRGBFromChannels(rgb, list, formatWithEntries(2));
    EXPECT_TRUE(rgb.r.isUniform(10) && rgb.g.isUniform(20) && rgb.b.isUniform(30));

    // Grey from RGB by (76 R + 151 G + 29 B) >> 8; RGB shares the blocks.
    SampleSource rnd(3);
    RgbTiles src{rnd.tile(), rnd.tile(), rnd.tile()};
    TileList out;
    // Two leftover tiles, so the grey conversion has to shrink the list to one and the RGB
    // conversion after it has to grow it to three.
    out.append(PixBlk16(1));
    out.append(PixBlk16(2));
    JQ::setChannelsFromRGB(out, formatOf(Kind::Grey), src);
    ASSERT_EQ(out.size(), 1);
    for (int i = 0; i < kTileSamples; ++i)
        ASSERT_EQ(out[0].data[i], greyRef({src.r.data[i], src.g.data[i], src.b.data[i]})) << i;
    JQ::setChannelsFromRGB(out, formatOf(Kind::RGB), src);
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out[0].data, src.r.data);
    EXPECT_EQ(out[2].data, src.b.data);
    JQ::setChannelsFromRGB(out, formatOf(Kind::CMYK), src);
    ASSERT_EQ(out.size(), 4);
    // Depends on the CMYK step just before: the four tiles it left must still be there, since a
    // format without a colour model changes nothing.
    JQ::setChannelsFromRGB(out, formatWithEntries(5), src);
    EXPECT_EQ(out.size(), 4);
}

}  // namespace
