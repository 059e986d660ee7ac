// Adjustment layers: the filter applied to the composite beneath at a tile, their archive form
// through the factory, and conversion.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/bitmap/values/fcolor_list.h"
#include "engine/filter/adjust/adjustment_filter.h"
#include "engine/filter/tone/filter_tone_curve.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"

using namespace JQ;
using namespace JQ::Pinsel;

namespace {

constexpr int kAdjustSamples = 64 * 64;

// Takes a plain function pointer, so a lambda passed here must not capture anything. The index i
// runs row by row: the column is i % 64 and the row i / 64.
PixBlk16 adjustTile(uint16_t (*f)(int)) {
    std::vector<uint16_t> s(kAdjustSamples);
    for (int i = 0; i < kAdjustSamples; ++i) s[static_cast<size_t>(i)] = f(i);
    PixBlk16 t;
    t.load(s.data(), 0);
    return t;
}

// Read through the pointer that readData returns and not from scratch directly, so this holds
// wherever the samples are.
uint16_t adjustSample(const PixBlk16& t, int i) {
    uint16_t scratch[kAdjustSamples];
    return t.readData(scratch)[i];
}

// Left half of the tile under the mask.
PixBlk16 adjustLeftHalf() {
    return adjustTile([](int i) -> uint16_t { return (i % 64) < 32 ? 0xFFFF : 0; });
}

// 257 spreads the 256 entries over the full 16-bit range, since 255 x 257 = 65535; entry 0 is
// therefore 65535 and entry 255 is 0. The tests use channel 0, 1 or 2 for a single colour and -1
// for all of them.
std::unique_ptr<AdjustmentFilter> adjustInvert(int32_t channel) {
    std::array<int32_t, 256> c{};
    for (int i = 0; i < 256; ++i) c[static_cast<size_t>(i)] = 65535 - i * 257;
    return std::make_unique<AdjustmentFilter>(std::make_unique<FilterToneCurve>(channel, c.data()));
}

// The largest index gives 4095 x 16 = 65520, so the ramp covers nearly the whole range without
// wrapping.
uint16_t adjustRed(int i) {
    return static_cast<uint16_t>(i * 16);
}
uint16_t adjustGreen(int i) {
    return static_cast<uint16_t>(65535 - i * 16);
}
// Multiplying and keeping the low 16 bits scatters the values, so neighbouring samples differ
// widely, unlike in the two ramps.
uint16_t adjustBlue(int i) {
    return static_cast<uint16_t>((i * 7919) & 0xFFFF);
}

TileList adjustRgb() {
    TileList c;
    c.append(adjustTile(adjustRed));
    c.append(adjustTile(adjustGreen));
    c.append(adjustTile(adjustBlue));
    return c;
}

// The identity table maps within 2; the inverting curve's table is its mirror.
bool adjustNearInverse(uint16_t got, uint16_t was) {
    // Both operands are promoted to int, so the difference may go negative before abs is taken.
    return std::abs(got - (65535 - was)) <= 2;
}

}  // namespace

TEST(AdjustmentRender, FiltersTheCompositeUnderTheMaskOnly) {
    auto filter = adjustInvert(1);
    TileList colour = adjustRgb();
    PixBlk16 transparency(0xFFFF);
    filter->render({0, 0}, adjustLeftHalf(), colour, transparency,
                   FColorList(FColorList::Primaries{2}));
    // The step 37 shares no factor with the tile width 64, so the samples move through all columns
    // and fall on both sides of the mask's edge.
    for (int i = 0; i < kAdjustSamples; i += 37) {
        const bool under = (i % 64) < 32;
        // Only green goes through the curve, so red and blue must match exactly even under the
        // mask; a tolerance there would hide a needless pass through the table.
        ASSERT_EQ(adjustSample(colour[0], i), adjustRed(i)) << i;
        ASSERT_EQ(adjustSample(colour[2], i), adjustBlue(i)) << i;
        const uint16_t g = adjustSample(colour[1], i);
        if (under) {
            ASSERT_TRUE(adjustNearInverse(g, adjustGreen(i))) << i << " " << g;
        } else {
            ASSERT_EQ(g, adjustGreen(i)) << i;
        }
    }
    EXPECT_TRUE(transparency.isUniform(0xFFFF));
}

// Equality is exact here because even an identity table may shift a value by up to 2: a tile that
// was filtered and then mixed back could differ.
TEST(AdjustmentRender, EmptyMaskOrTransparencyLeavesTheTileExactly) {
    auto filter = adjustInvert(-1);
    const FColorList rgb(FColorList::Primaries{2});
    struct Case {
        const char* why;
        PixBlk16 mask;
        PixBlk16 transparency;
    } cases[] = {{"mask uniformly 0", PixBlk16(0), PixBlk16(0xFFFF)},
                 {"transparency uniformly 0", PixBlk16(0xFFFF), PixBlk16(0)}};
    for (Case& c : cases) {
        // Rebuilt for each case, since render changes the colour tiles in place.
        TileList colour = adjustRgb();
        filter->render({0, 0}, c.mask, colour, c.transparency, rgb);
        for (int i = 0; i < kAdjustSamples; i += 53) {
            ASSERT_EQ(adjustSample(colour[0], i), adjustRed(i)) << c.why;
            ASSERT_EQ(adjustSample(colour[1], i), adjustGreen(i)) << c.why;
        }
    }
}

// A one-tile composite has to come back as one tile. The tolerance is 3 instead of 2, leaving room
// for the conversion to RGB and back.
TEST(AdjustmentRender, AGreyCompositeGoesThroughTheFiltersRgbModel) {
    auto filter = adjustInvert(-1);
    TileList grey;
    grey.append(adjustTile(adjustRed));
    PixBlk16 transparency(0xFFFF);
    filter->render({0, 0}, PixBlk16(0xFFFF), grey, transparency,
                   FColorList(FColorList::Primaries{1}));
    ASSERT_EQ(grey.size(), 1);
    for (int i = 0; i < kAdjustSamples; i += 41) {
        const uint16_t g = adjustSample(grey[0], i);
        ASSERT_LE(std::abs(g - (65535 - adjustRed(i))), 3) << i << " " << g;
    }
}

TEST(AdjustmentLayer, RendersThroughItsFilterAndConvertsOnlyArchivableOnes) {
    installAdjustmentFilters();
    FBitmapFilterPixBlk layer(64, 64, 0);
    const FColorList rgb(FColorList::Primaries{2});
    TileList colour = adjustRgb();
    PixBlk16 transparency(0xFFFF);
    // With no filter set the tile must stay as it was, which also lets the next render start from
    // the same colours: sample 100 of red is 1600 and becomes about 63935.
    layer.render({0, 0}, PixBlk16(0xFFFF), colour, transparency, rgb);
    EXPECT_EQ(adjustSample(colour[0], 100), adjustRed(100)) << "no filter: as if absent";

    layer.setFilter(adjustInvert(0).release(), true);
    layer.render({0, 0}, PixBlk16(0xFFFF), colour, transparency, rgb);
    EXPECT_TRUE(adjustNearInverse(adjustSample(colour[0], 100), adjustRed(100)));

    std::unique_ptr<FBitmap> converted(layer.convert(nullptr, 2, 16, true, true, true, false));
    auto* copy = static_cast<FBitmapFilterPixBlk*>(converted.get());
    ASSERT_NE(copy->filter(), nullptr);
    // The cast to a reference throws if the filter inside has another class, so a wrong type fails
    // the test instead of being read as a curve.
    auto& tone =
        dynamic_cast<FilterToneCurve&>(static_cast<AdjustmentFilter*>(copy->filter())->filter());
    ASSERT_EQ(tone.curves.records.size(), 1u);
    EXPECT_EQ(tone.curves.records[0].channel, 0);
    // Entry 1 of the inverting table shows that the curve's contents came across, not just its
    // class and channel.
    EXPECT_EQ(tone.curves.records[0].curve[1], 65535 - 257);

    // A class the factory cannot rebuild does not survive a conversion.
    struct Unarchivable : FilterDot {
        // Only the reported name differs from a FilterDot; the name alone makes it unknown to the
        // factory.
        const char* className() const override { return "FilterSomethingElse"; }
    };
    layer.setFilter(std::make_unique<AdjustmentFilter>(std::make_unique<Unarchivable>()).release(),
                    true);
    std::unique_ptr<FBitmap> dropped(layer.convert(nullptr, 2, 16, true, true, true, false));
    EXPECT_EQ(static_cast<FBitmapFilterPixBlk*>(dropped.get())->filter(), nullptr);
}

// The channel is 2 so that a reader falling back to 0 or -1 would be noticed.
TEST(AdjustmentLayer, StoredFilterIsReadBackByTheLayerReader) {
    installAdjustmentFilters();
    installArchiveServices();
    FBitmapFilterPixBlk layer(64, 64, 0);
    layer.setFilter(adjustInvert(2).release(), true);
    for (int32_t level : {0, 1, 2}) {
        // Each format level gets a fresh archive, so the reader meets only what saveLayer wrote at
        // that level.
        BuffArc arc(256, 256);
        arc.formatLevel = level;
        saveLayer(layer, arc, nullptr);
        std::unique_ptr<FBitmap> back = createFromArc(arc, nullptr);
        ASSERT_NE(back, nullptr) << level;
        // The kind is asserted before the static_cast below, which does no check of its own.
        ASSERT_EQ(back->kind(), kindFilter) << level;
        auto* read = static_cast<FBitmapFilterPixBlk*>(back.get());
        ASSERT_NE(read->filter(), nullptr) << level;
        auto& tone = dynamic_cast<FilterToneCurve&>(
            static_cast<AdjustmentFilter*>(read->filter())->filter());
        EXPECT_EQ(tone.curves.records[0].channel, 2) << level;
        // Nothing may be left over: the reader has to consume exactly as many bytes as were
        // written, or whatever followed the layer in an archive would be read from the wrong
        // place.
        EXPECT_EQ(arc.remaining(), 0) << level;
    }
}
