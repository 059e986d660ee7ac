// The colour replacement: the match rule on tiles, FilterReplace's three modes on a layer and
// its archive form.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/filter/filter_factory.h"
#include "engine/filter/point/filter_replace.h"
#include "engine/filter/point/replace_colours.h"
#include "engine/pinsel/engine_support.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/tree/solid/fbitmap_simple_color.h"

using namespace pinseltest;

namespace {

// A distance up to value matches fully. Beyond it the strength falls in a straight line and
// reaches 0 once the excess is as large as the band: 263 is 163 over, so 65535 - 163 * 65535 / 327
// = 32868, while 427 is 327 over and gives 0.
TEST(ReplaceColours, MatchStrengthFadesOverTheToleranceBand) {
    struct Case {
        uint16_t distance, value;
        float tolerance;
        uint16_t want;
    };
    // tolerance 0.005: a band of trunc(0.005 x 65535) = 327 samples.
    const Case cases[] = {
        {100, 100, 0.0f, 0xFFFF},
        {101, 100, 0.0f, 0},
        {0, 0, 0.0f, 0xFFFF},
        {263, 100, 0.005f, static_cast<uint16_t>(0xFFFF - 163 * 65535 / 327)},
        {426, 100, 0.005f, static_cast<uint16_t>(0xFFFF - 326 * 65535 / 327)},
        {427, 100, 0.005f, 0},
        {65535, 0xFFFF, 0.005f, 0xFFFF},
        {101, 100, std::numeric_limits<float>::quiet_NaN(), 0},
        {101, 100, -3.0f, 0},
        {60000, 0, 2.0f, static_cast<uint16_t>(0xFFFF - int64_t{60000} * 0xFFFF / 65535)},
    };
    // A NaN or negative tolerance acts as no band at all, and 2.0 is held to a band of 65535: a
    // distance of 60000 over value 0 leaves 5535.
    for (const Case& c : cases)
        EXPECT_EQ(replaceMatchStrength(c.distance, c.value, c.tolerance), c.want)
            << c.distance << " " << c.value << " " << c.tolerance;
}

// Three planes; pixel i of every plane set from the table, the rest 0.
TileList replaceTiles(std::initializer_list<std::array<uint16_t, 3>> pixels) {
    TileList t;
    t.resize(3);
    int32_t i = 0;
    for (const auto& p : pixels) {
        // The table runs along row 0, so it can hold at most 64 pixels.
        for (int32_t c = 0; c < 3; ++c) t[c].setSample(i, 0, p[static_cast<size_t>(c)]);
        ++i;
    }
    return t;
}

// The colour sources are passed as tiles too, so a single colour becomes three uniform ones.
TileList replaceUniform(uint16_t r, uint16_t g, uint16_t b) {
    TileList t;
    t.append(PixBlk16(r));
    t.append(PixBlk16(g));
    t.append(PixBlk16(b));
    return t;
}

TEST(ReplaceColours, MatchesMoveTowardTheReplacementOrTurnTransparent) {
    const TileList reference = replaceUniform(1000, 2000, 3000);
    const TileList replacement = replaceUniform(60000, 0, 30000);
    // 0 exact, 1 far, 2 at distance 50 over value 100 with a band of 100 (half), 3 exact but
    // outside the mask.
    const auto pixels = {std::array<uint16_t, 3>{1000, 2000, 3000},
                         {9000, 2000, 3000},
                         {1000, 2150, 3000},
                         {1000, 2000, 3000}};
    PixBlk16 mask(0xFFFF);
    mask.setSample(3, 0, 0);
    // The small addition keeps float rounding from truncating the band to 99.
    const float tolerance = 100.0f / 65535.0f + 1e-7f;  // band of 100
    const uint16_t half = replaceMatchStrength(150, 100, tolerance);
    // Pins the strength to 65535 - 32767 = 32768 before the blended values below are built on it.
    ASSERT_EQ(half, 0xFFFF - 50 * 0xFFFF / 100);

    TileList colour = replaceTiles(pixels);
    PixBlk16 transparency(0xFFFF);
    replaceColours(kReplaceBlockBytes, 3, colour, transparency, reference, PixBlk16(0xFFFF),
                   &replacement, nullptr, mask, 100, tolerance);
    // The strength times the mask, the reference coverage and the replacement coverage, each
    // a 16-bit sample product s + (s >> 15), s = (a x b) >> 16.
    const auto product = [](uint32_t a, uint32_t b) {
        // Even 65535 * 65535 = 4294836225 fits 32 unsigned bits, so the product cannot wrap.
        const uint32_t p = (a * b) >> 16;
        return static_cast<uint16_t>(p + (p >> 15));
    };
    // Each product with full coverage still loses one unit, so 32768 becomes 32767, 32766 and then
    // 32765. The order and number of the products therefore matter to the exact result.
    const uint16_t w = product(product(product(half, 0xFFFF), 0xFFFF), 0xFFFF);
    const auto moved = [&](uint16_t from, uint16_t to) {
        // Signed 64-bit arithmetic, because the move can go down, and the division truncates
        // toward zero: 1000 to 60000 gives 1000 + 29497 = 30497, and 2150 to 0 gives 2150 - 1074 =
        // 1076.
        return static_cast<uint16_t>(from + (int64_t{to} - from) * w / 65535);
    };
    EXPECT_EQ((std::array{colour[0].getPix(0, 0), colour[1].getPix(0, 0), colour[2].getPix(0, 0)}),
              (std::array<uint16_t, 3>{60000, 0, 30000}));
    EXPECT_EQ(colour[0].getPix(1, 0), 9000);
    EXPECT_EQ(colour[0].getPix(2, 0), moved(1000, 60000));
    EXPECT_EQ(colour[1].getPix(2, 0), moved(2150, 0));
    EXPECT_EQ(colour[0].getPix(3, 0), 1000) << "outside the mask";
    EXPECT_TRUE(transparency.isUniform(0xFFFF));

    TileList keep = replaceTiles(pixels);
    PixBlk16 cut(0xFFFF);
    // Without replacement tiles a match lowers the transparency instead of changing the colour;
    // pixel 3 stays opaque because the mask excludes it.
    replaceColours(kReplaceBlockBytes, 3, keep, cut, reference, PixBlk16(0xFFFF), nullptr, nullptr,
                   mask, 100, tolerance);
    EXPECT_EQ(cut.getPix(0, 0), 0);
    EXPECT_EQ(cut.getPix(1, 0), 0xFFFF);
    EXPECT_EQ(cut.getPix(3, 0), 0xFFFF);
    EXPECT_EQ(keep[0].getPix(0, 0), 1000) << "colour stays";

    // Another block length changes nothing.
    TileList same = replaceTiles(pixels);
    replaceColours(4096, 3, same, cut, reference, PixBlk16(0xFFFF), &replacement, nullptr, mask,
                   100, tolerance);
    EXPECT_EQ(same[0].getPix(0, 0), 1000);
}

TEST(ReplaceColours, FromFillsTransparentPixels) {
    TileList colour = replaceUniform(5, 6, 7);
    PixBlk16 transparency(0xFFFF);
    transparency.setSample(0, 0, 0);
    // Here the match is made on the transparency, not the colour. Pixel 0 is exactly 0, so it
    // takes the new colour and becomes opaque; 0x8000 is too far from value 0 with no tolerance.
    transparency.setSample(1, 0, 0x8000);
    replaceColoursFrom(kReplaceBlockBytes, 3, colour, transparency, replaceUniform(100, 200, 300),
                       nullptr, PixBlk16(0xFFFF), 0, 0.0f);
    EXPECT_EQ(colour[2].getPix(0, 0), 300);
    EXPECT_EQ(transparency.getPix(0, 0), 0xFFFF);
    EXPECT_EQ(colour[2].getPix(1, 0), 7) << "half opaque is no match at value 0";
    EXPECT_EQ(transparency.getPix(1, 0), 0x8000);
}

// A 128 x 64 layer: left half red, right half green, fully opaque except a clear patch.
struct ReplaceDoc : Doc {
    ReplaceDoc() : Doc(128, 64, FColor16(0xFFFF, 0, 0, 0xFFFF)) {
        // The opacity plane has to exist before the patch below can be cleared in it.
        layer->newOpeque(0xFFFF, 16);
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 64; x < 128; ++x)
                layer->setColor({x, y}, PixVec(FColor16(0, 0xFFFF, 0, 0xFFFF)), false);
        // Only the opacity is cleared; the colour under the patch stays green, which the expected
        // values for modes 0 and 1 rely on.
        for (int32_t y = 10; y < 20; ++y)
            for (int32_t x = 70; x < 80; ++x) layer->opequePlane->setPixel({x, y}, 0, false);
    }
    std::array<uint16_t, 4> at(int32_t x, int32_t y) {
        PixVec v;
        layer->getColor({x, y}, v);
        // The colour comes from the layer and the fourth value from the opacity plane, so one
        // comparison covers both.
        return {v.get(0), v.get(1), v.get(2), layer->opequePlane->getPixel({x, y})};
    }
};

std::unique_ptr<FilterReplace> replaceRedToBlue(int32_t mode) {
    auto f = std::make_unique<FilterReplace>();
    f->mode = mode;
    f->value = 0x100;
    // first is the colour put in, second the colour looked for. The filter owns both.
    f->first = std::make_unique<FBitmapSimpleColor>(FColor16(0, 0, 0xFFFF, 0xFFFF));
    f->second = std::make_unique<FBitmapSimpleColor>(FColor16(0xFFFF, 0, 0, 0xFFFF));
    return f;
}

TEST(FilterReplaceRun, ModesOnALayer) {
    using Px = std::array<uint16_t, 4>;
    struct Case {
        int32_t mode;
        Px left, right, patch;
    };
    const Px red{0xFFFF, 0, 0, 0xFFFF}, green{0, 0xFFFF, 0, 0xFFFF}, blue{0, 0, 0xFFFF, 0xFFFF};
    // Mode 0 recolours the matches, mode 1 makes them clear but keeps their colour, and mode 2
    // ignores the red and fills the clear patch with opaque blue. Green is far beyond value 0x100
    // from red, so it never matches.
    const Case cases[] = {
        {0, blue, green, {0, 0xFFFF, 0, 0}},
        {1, {0xFFFF, 0, 0, 0}, green, {0, 0xFFFF, 0, 0}},
        {2, red, green, blue},
    };
    for (const Case& c : cases) {
        // A fresh layer for each mode, since run changes it in place.
        ReplaceDoc doc;
        TestEngine e;
        doc.aim(e);
        auto f = replaceRedToBlue(c.mode);
        f->run(e, {}, nullptr);
        EXPECT_EQ(doc.at(5, 5), c.left) << "mode " << c.mode;
        EXPECT_EQ(doc.at(100, 50), c.right) << "mode " << c.mode;
        EXPECT_EQ(doc.at(75, 15), c.patch) << "mode " << c.mode;
    }
    // Without one of its colour sources nothing changes.
    ReplaceDoc doc;
    TestEngine e;
    doc.aim(e);
    auto f = replaceRedToBlue(0);
    f->first.reset();
    f->run(e, {}, nullptr);
    EXPECT_EQ(doc.at(5, 5), red);
}

TEST(FilterReplaceRun, ArchiveRebuildsEqualFieldsAndOutput) {
    auto f = replaceRedToBlue(0);
    // 0.25 is exact in binary, so the value read back can be compared for equality.
    f->tolerance = 0.25f;
    for (int32_t level : {0, 1, 2}) {
        auto back = rebuildFilter(*f, level);
        auto* r = dynamic_cast<FilterReplace*>(back.get());
        ASSERT_NE(r, nullptr) << level;
        EXPECT_EQ(r->value, 0x100);
        EXPECT_EQ(r->tolerance, 0.25f);
        EXPECT_EQ(r->mode, 0);
        // Both sources must come back from the archive, as the run below does nothing without
        // them.
        ASSERT_TRUE(r->first && r->second);
        // The two filters need separate layers: on a shared one the first run would leave no red
        // for the second.
        ReplaceDoc a, b;
        TestEngine ea, eb;
        a.aim(ea);
        b.aim(eb);
        f->run(ea, {}, nullptr);
        r->run(eb, {}, nullptr);
        EXPECT_EQ(samples(*a.layer), samples(*b.layer)) << level;
    }
    // Without sources the flags are 0; a flag of 2 is malformed.
    FilterReplace bare;
    BuffArc arc(64, 64);
    bare.write(arc);
    // A copy of the archived bytes, so that one of them can be changed before they are read again.
    std::vector<uint8_t> bytes(arc.bytes().begin(), arc.bytes().end());
    // name length 4 + "FilterReplace\0" 14 + body length 4, body: 9 head + 4 marker + 4 + 2 + 4
    const size_t flag = 4 + 14 + 4 + 9 + 4 + 4 + 2 + 4;
    // The sum is 45. Finding a 0 there guards against a changed layout, where the edit would hit
    // another field.
    ASSERT_EQ(bytes[flag], 0);
    bytes[flag] = 2;
    BuffArc bad(64, 64);
    bad.write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Stays 0 if nothing is thrown, so a reader that accepts the bad flag fails the comparison
    // below.
    int32_t code = 0;
    try {
        createFilterFromArchive(bad);
    } catch (JQ::Err err) {
        code = err;
    }
    EXPECT_EQ(code, JQ::errMalformed);
}

}  // namespace
