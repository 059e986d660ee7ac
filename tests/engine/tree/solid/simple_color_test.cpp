/*
 * A node that stands for one colour over its whole area is tested here. It keeps three things side
 * by side: the colour itself, a list saying what each channel stands for, and one value per
 * channel, which pixel and tile reads return whatever the position. Each setter must replace all
 * three together, while createEmpty and convert carry some over and rebuild others. Saving writes
 * the values and a closing marker, checked byte by byte and by reading them back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/bitmap/values/fcolor_convert.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "engine/tree/solid/solid_test_support.h"

using namespace JQ;
using namespace solidtest;

namespace {

// Going through size() and get() also picks up the values beyond the four inline ones, so a whole
// value set can be compared in one expectation.
std::vector<uint16_t> valuesOf(const PixVec& v) {
    std::vector<uint16_t> out;
    for (int32_t i = 0; i < v.size(); ++i) out.push_back(v.get(i));
    return out;
}

// What one channel entry must hold: its model and the part of the colour that model reads.
struct Entry {
    // The tables below use 1 for grey, 2 for RGB and 3 for CMYK.
    int32_t model;
    FColor16 rgb;  // checked for models 1 and 2
    FCmyk16 cmyk;  // checked for model 3
};

void expectList(const FColorList& list, const std::vector<Entry>& want, int32_t flag) {
    // A failed ASSERT leaves this helper but not the test that called it. It has to come before
    // the loop, which would otherwise index past the end of a list that is too short.
    ASSERT_EQ(list.size(), static_cast<int32_t>(want.size()));
    EXPECT_EQ(list.flag, flag);
    for (size_t i = 0; i < want.size(); ++i) {
        const FColorValue& got = list.at(static_cast<int32_t>(i));
        EXPECT_EQ(got.model, want[i].model) << "entry " << i;
        // Just the part that belongs to the model is compared, so the {} in the other column of a
        // table row is a filler and not an expectation.
        if (want[i].model == FColorValue::modelCmyk) {
            EXPECT_EQ(got.cmyk, want[i].cmyk) << "entry " << i;
        } else {
            EXPECT_EQ(got.rgb, want[i].rgb) << "entry " << i;
        }
    }
}

const FColor16 kRgb{0x1234, 0x5678, 0x9ABC, 0xFFFF};
const FCmyk16 kInks{0x1111, 0x2222, 0x3333, 0x4444, 0xFFFF};
constexpr uint16_t F = 0xFFFF;

// An entry names a pure primary at full strength; how much of it the node has is kept apart in
// channelValues. The colour 0x1234, 0x5678, 0x9ABC therefore gives the same three entries as any
// other RGB colour.
const std::vector<Entry> kRgbPrimaries = {
    {2, {F, 0, 0, F}, {}}, {2, {0, F, 0, F}, {}}, {2, {0, 0, F, F}, {}}};
const std::vector<Entry> kInkPrimaries = {{3, {}, {F, 0, 0, 0, F}},
                                          {3, {}, {0, F, 0, 0, F}},
                                          {3, {}, {0, 0, F, 0, F}},
                                          {3, {}, {0, 0, 0, F, F}}};
// A grey node's channel is listed as RGB white, model 2, although the node's own colour has model
// 1.
const std::vector<Entry> kWhiteEntry = {{2, {F, F, F, F}, {}}};

}  // namespace

TEST(SimpleColor, DefaultConstructionIsUnboundedWhiteGreyWithoutChannels) {
    FBitmapSimpleColor node;
    EXPECT_EQ(node.kind(), 4);
    EXPECT_EQ(extentOf(node), (Extent{0, 0, 0, 1}));
    EXPECT_EQ(node.color.model, FColorValue::modelGrey);
    EXPECT_EQ(node.color.grey, 0xFFFF);
    EXPECT_EQ(node.channelValues.size(), 0);
    EXPECT_EQ(node.channelColors.size(), 0);
    EXPECT_EQ(node.blankColor, FColor16(0, 0, 0, 0xFFFF));
    // No channel values: every read answers 0.
    EXPECT_EQ(node.getPixel({5, 5}), 0);
    // The tile starts with the value 7 and then gets its own block, so the read has to drop the
    // block as well as overwrite the value.
    PixBlk16 tile(7);
    tile.setSample(3, 3, 9);  // a tile with its own block
    node.readTile16(tile, {0, 0});
    EXPECT_EQ(tile.data, nullptr);
    EXPECT_EQ(tile.value, 0);
    EXPECT_EQ(tile.dirty, 0);
}

// Each setter gives one form; a second setter replaces the first one completely.
TEST(SimpleColor, SettersGiveTheirForm) {
    struct Case {
        std::string why;
        std::function<void(FBitmapSimpleColor&)> set;
        std::vector<Entry> channels;
        int32_t flag;
        int32_t colorModel;
        std::vector<uint16_t> values;
    };
    // In the single channel form this colour becomes both the node's colour and its one list
    // entry, while 0x0777 is the channel's value. Nothing is derived from one to the other.
    FColorValue violet(FColor16(0x8000, 0x1000, 0xF000, 0xFFFF));
    violet.name = "violet";
    // Flag 1 goes with the ink list and 0 with the rest. The number after it is the model of the
    // node's colour, which differs from the entry's model in the grey row: 1 against 2.
    const std::vector<Case> cases = {
        {"rgb",
         [](FBitmapSimpleColor& n) { n.setColor(kRgb); },
         kRgbPrimaries,
         0,
         2,
         {0x1234, 0x5678, 0x9ABC}},
        {"grey", [](FBitmapSimpleColor& n) { n.setGrey(0x4321); }, kWhiteEntry, 0, 1, {0x4321}},
        {"cmyk",
         [](FBitmapSimpleColor& n) { n.setCmyk(kInks); },
         kInkPrimaries,
         1,
         3,
         {0x1111, 0x2222, 0x3333, 0x4444}},
        {"single channel",
         [&](FBitmapSimpleColor& n) { n.setSingleChannel(violet, 0x0777); },
         {{2, {0x8000, 0x1000, 0xF000, F}, {}}},
         0,
         2,
         {0x0777}},
    };
    // Start from each other form so leftovers of the previous one would show.
    const std::vector<std::function<void(FBitmapSimpleColor&)>> before = {
        [](FBitmapSimpleColor& n) { n.setCmyk(FCmyk16(1, 2, 3, 4, F)); },
        [](FBitmapSimpleColor& n) { n.setColor(FColor16(9, 8, 7, F)); },
    };
    for (const Case& c : cases) {
        for (const auto& first : before) {
            SCOPED_TRACE(c.why);
            FBitmapSimpleColor node;
            // A setter that overwrote values without clearing first would fail here: grey after
            // CMYK would leave 0x4321, 2, 3, 4 instead of the single 0x4321.
            first(node);
            c.set(node);
            expectList(node.channelColors, c.channels, c.flag);
            EXPECT_EQ(node.color.model, c.colorModel);
            EXPECT_EQ(valuesOf(node.channelValues), c.values);
            // A single-pixel read gives the first channel's value, and a position far outside any
            // size is answered too, because the node is unbounded.
            EXPECT_EQ(node.getPixel({-100000, 100000}), c.values.front());
        }
    }
}

TEST(SimpleColor, ColourOfEachFormCarriesItsSource) {
    FBitmapSimpleColor node(kRgb);
    EXPECT_EQ(node.color.rgb, kRgb);
    EXPECT_EQ(node.unbounded, 1);

    // A uint16_t argument gives the grey form, an FColor16 one the RGB form.
    FBitmapSimpleColor grey(uint16_t{0x2000});
    EXPECT_EQ(grey.color.grey, 0x2000);
    EXPECT_EQ(valuesOf(grey.channelValues), std::vector<uint16_t>{0x2000});

    // The CMYK form's RGB part is the ink conversion of the inks.
    node.setCmyk(kInks);
    uint16_t r = 0, g = 0, b = 0;
    // The expected RGB comes from the library's own conversion, so this checks that the node
    // applies it to its inks, not that the formula itself is right.
    cmykToRgb16(kInks.cyan, kInks.magenta, kInks.yellow, kInks.black, r, g, b);
    EXPECT_EQ(node.color.cmyk, kInks);
    EXPECT_EQ(node.color.rgb.red, r);
    EXPECT_EQ(node.color.rgb.green, g);
    EXPECT_EQ(node.color.rgb.blue, b);

    FColorValue named(uint16_t{0x100});
    named.name = "first";
    named.name2 = "second";
    // Both names must reach the node's colour, and the list entry is checked for the first one.
    node.setSingleChannel(named, 5);
    EXPECT_EQ(node.color.name, String("first"));
    EXPECT_EQ(node.color.name2, String("second"));
    EXPECT_EQ(node.channelColors.at(0).name, String("first"));
}

TEST(SimpleColor, ReadsIgnoreThePosition) {
    FBitmapSimpleColor node;
    node.setCmyk(kInks);
    const std::vector<uint16_t> want = {0x1111, 0x2222, 0x3333, 0x4444};
    for (IntPoint p : {IntPoint{0, 0}, IntPoint{-70000, 3}, IntPoint{1 << 30, -(1 << 30)}}) {
        // The 99 put in beforehand must be gone afterwards: getColor replaces the contents of its
        // output and does not append to them.
        PixVec out(uint16_t{99});
        node.getColor(p, out);
        EXPECT_EQ(valuesOf(out), want);
    }

    // Values beyond the four inline ones travel with their growth step.
    node.channelValues.add(0x5555);
    node.channelValues.overflow.growBy = 7;
    PixVec out;
    node.getColor({1, 1}, out);
    EXPECT_EQ(valuesOf(out), (std::vector<uint16_t>{0x1111, 0x2222, 0x3333, 0x4444, 0x5555}));
    EXPECT_EQ(out.overflow.growBy, 7);

    PixBlk16 tile;
    node.readTile16(tile, {-64, 128});
    EXPECT_EQ(tile.data, nullptr);
    // A single tile carries one channel, so of the four inks just the first one, cyan, is read.
    EXPECT_EQ(tile.value, 0x1111);
}

TEST(SimpleColor, GetTilesGivesOneUniformTilePerChannel) {
    struct Case {
        std::string why;
        std::function<void(FBitmapSimpleColor&)> set;
        std::vector<uint16_t> values;
    };
    const std::vector<Case> cases = {
        {"rgb", [](FBitmapSimpleColor& n) { n.setColor(kRgb); }, {0x1234, 0x5678, 0x9ABC}},
        {"cmyk", [](FBitmapSimpleColor& n) { n.setCmyk(kInks); }, {0x1111, 0x2222, 0x3333, 0x4444}},
        {"grey", [](FBitmapSimpleColor& n) { n.setGrey(0); }, {0}},
        {"none", [](FBitmapSimpleColor&) {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FBitmapSimpleColor node;
        c.set(node);
        TileList list;
        // Six tiles are more than any case needs, so the list has to shrink, down to nothing for
        // the node without values. The 0xAAAA would expose a tile that was kept instead of
        // rewritten.
        for (int i = 0; i < 6; ++i) {  // a full list, one tile with its own block
            PixBlk16 t(0xAAAA);
            if (i == 0) t.setSample(0, 0, 1);
            list.append(t);
        }
        node.getTiles(list, {640, -64});
        // This must stop the test on a mismatch, since the loop runs over the list's size and
        // indexes the expected values with it.
        ASSERT_EQ(list.size(), static_cast<int32_t>(c.values.size()));
        for (int32_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].data, nullptr);
            EXPECT_EQ(list[i].value, c.values[static_cast<size_t>(i)]);
        }
    }
}

TEST(SimpleColor, SavePixelsWritesValuesAndClosingMarker) {
    struct Case {
        std::string why;
        std::function<void(FBitmapSimpleColor&)> set;
        int32_t level;
        std::vector<uint8_t> want;
    };
    const auto rgb = [](FBitmapSimpleColor& n) { n.setColor(kRgb); };
    // The four inks fill the inline places, so the two added values are the ones that land in the
    // overflow.
    const auto six = [](FBitmapSimpleColor& n) {
        n.setCmyk(kInks);
        n.channelValues.add(0x5555);
        n.channelValues.add(0x6666);
    };
    // The layout is the inline count, the inline values, the overflow count, a 16, the overflow
    // values and the marker. Six values thus give 4, four samples, 2, 16 and the last two samples.
    // A node without values still writes both zero counts and the 16. Level 1 differs just at the
    // end, with another marker and a zero.
    const std::vector<Case> cases = {
        {"rgb, level 0", rgb, 0,
         leBytes({i32(3), u16(0x1234), u16(0x5678), u16(0x9ABC), i32(0), i32(16), i32(99999999)})},
        {"rgb, level 2", rgb, 2,
         leBytes({i32(3), u16(0x1234), u16(0x5678), u16(0x9ABC), i32(0), i32(16), i32(99999999)})},
        {"rgb, level 1: empty optional block", rgb, 1,
         leBytes({i32(3), u16(0x1234), u16(0x5678), u16(0x9ABC), i32(0), i32(16), i32(99999998),
                  i32(0)})},
        {"no values", [](FBitmapSimpleColor&) {}, 2,
         leBytes({i32(0), i32(0), i32(16), i32(99999999)})},
        {"six values: two overflow", six, 0,
         leBytes({i32(4), u16(0x1111), u16(0x2222), u16(0x3333), u16(0x4444), i32(2), i32(16),
                  u16(0x5555), u16(0x6666), i32(99999999)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FBitmapSimpleColor node;
        c.set(node);
        EXPECT_EQ(written(c.level, [&](ARCBase& arc) { node.savePixels(arc, nullptr); }), c.want);
    }
}

TEST(SimpleColor, SavedValuesReadBack) {
    FBitmapSimpleColor node;
    node.setCmyk(kInks);
    // A fifth value makes the round trip cover the overflow part as well as the inline one.
    node.channelValues.add(0x5555);
    const auto bytes = written(0, [&](ARCBase& arc) { node.savePixels(arc, nullptr); });
    MemArc in(bytes.data(), static_cast<int32_t>(bytes.size()));
    PixVec back;
    back.read(in);
    EXPECT_EQ(valuesOf(back), valuesOf(node.channelValues));
    // Finding the marker right after the values proves that reading consumed exactly what was
    // written for them; a wrong count would shift this read. The check for remaining bytes then
    // rules out anything behind the marker.
    int32_t marker = 0;
    in.readInt(marker);
    EXPECT_EQ(marker, 99999999);
    EXPECT_EQ(in.remaining(), 0);
}

TEST(SimpleColor, CreateEmptyIsBoundedWhiteGreyWithTheSourceChannels) {
    FBitmapSimpleColor node;
    node.setCmyk(kInks);
    std::unique_ptr<FBitmap> made(node.createEmpty(100, 50, 3));
    auto* copy = dynamic_cast<FBitmapSimpleColor*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(extentOf(*copy), (Extent{100, 50, 3, 0}));
    // The colour goes back to white grey while the channel list and values come from the source.
    // The new node's colour therefore no longer describes its four ink values, and code using such
    // a node must not derive one from the other.
    EXPECT_EQ(copy->color.model, FColorValue::modelGrey);
    EXPECT_EQ(copy->color.grey, 0xFFFF);
    expectList(copy->channelColors, kInkPrimaries, 1);
    EXPECT_EQ(valuesOf(copy->channelValues), valuesOf(node.channelValues));
}

// The copy keeps colour and values; its channel list follows the colour's model, and its
// extent is the other one of the source's.
TEST(SimpleColor, ConvertTable) {
    struct Case {
        std::string why;
        bool unbounded;
        std::function<void(FBitmapSimpleColor&)> set;
        std::vector<Entry> channels;  // expected list of the copy
        int32_t flag;
    };
    FColorValue rgbValue(kRgb);
    // Bounded sources give the list that fits the colour's model, unbounded ones a single entry
    // holding the colour itself. Full inks on a bounded source thus give four primaries with flag
    // 1, but on an unbounded source one entry with flag 0. In the unbounded grey row the entry's
    // RGB part repeats the grey 0x4000 three times.
    const std::vector<Case> cases = {
        {"bounded cmyk: four inks", false, [](FBitmapSimpleColor& n) { n.setCmyk(kInks); },
         kInkPrimaries, 1},
        {"bounded grey: white entry", false, [](FBitmapSimpleColor& n) { n.setGrey(0x4000); },
         kWhiteEntry, 0},
        {"bounded rgb: one entry of the colour",
         false,
         [](FBitmapSimpleColor& n) { n.setColor(kRgb); },
         {{2, kRgb, {}}},
         0},
        {"bounded, other model: no entries",
         false,
         [](FBitmapSimpleColor& n) {
             n.setColor(kRgb);
             // With a model other than 1, 2 or 3 no list can be chosen, so the copy gets none,
             // although its three values are still carried over.
             n.color.model = 5;
         },
         {},
         0},
        {"unbounded cmyk: one entry of the colour",
         true,
         [](FBitmapSimpleColor& n) { n.setCmyk(kInks); },
         {{3, {}, kInks}},
         0},
        {"unbounded grey: one entry of the colour",
         true,
         [](FBitmapSimpleColor& n) { n.setGrey(0x4000); },
         {{1, {0x4000, 0x4000, 0x4000, F}, {}}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FBitmapSimpleColor node;
        c.set(node);
        node.color.name = "fill";
        node.color.name2 = "second";
        // A new node starts unbounded, so the bounded rows depend on this being cleared
        // explicitly.
        node.unbounded = c.unbounded ? 1 : 0;
        // Size and tag are set for both kinds of source, which shows that a bounded one loses
        // them: its copy has extent 0, 0, 0, 1 and not 30, 20, 5.
        node.width = 30;
        node.height = 20;
        node.tag = 5;
        // The arguments are the same for every row, so differences between the copies come from
        // the source alone.
        std::unique_ptr<FBitmap> made(node.convert(nullptr, 3, 16, true, true, true, true));
        auto* copy = dynamic_cast<FBitmapSimpleColor*>(made.get());
        ASSERT_NE(copy, nullptr);
        // An unbounded source gives a bounded copy of its size, a bounded one the default node.
        EXPECT_EQ(extentOf(*copy), (c.unbounded ? Extent{30, 20, 5, 0} : Extent{0, 0, 0, 1}));
        expectList(copy->channelColors, c.channels, c.flag);
        EXPECT_TRUE(copy->color.sameColor(node.color));
        EXPECT_EQ(copy->color.name, String("fill"));
        EXPECT_EQ(copy->color.name2, String("second"));
        // The number of values need not match the list: unbounded CMYK gives one entry but keeps
        // four values.
        EXPECT_EQ(valuesOf(copy->channelValues), valuesOf(node.channelValues));
    }
}

TEST(SimpleColor, PixelWritesAndPlaneQueriesKeepTheBaseAnswers) {
    FBitmapSimpleColor node(kRgb);
    node.setPixel({0, 0}, 1, false);
    // The overload taking a position is a pixel write, unlike the setColor that gives the node its
    // RGB form. Like setPixel and fill, it must leave the values alone.
    node.setColor(IntPoint{0, 0}, PixVec(uint16_t{1}), false);
    node.fill(PixVec(uint16_t{1}), 0);
    EXPECT_EQ(valuesOf(node.channelValues), (std::vector<uint16_t>{0x1234, 0x5678, 0x9ABC}));
    EXPECT_FALSE(node.hasPixels());
    EXPECT_FALSE(node.isPlane());
    EXPECT_FALSE(node.isMultiPlane());
    EXPECT_EQ(node.planeCount(), 0);
    PixVec uniform;
    // The node has one colour everywhere, yet it does not report a uniform colour, so callers
    // cannot use this query to recognise it.
    EXPECT_FALSE(node.getUniformColor(uniform));
}
