/*
 * Tests colour conversion of whole tiles: RGB to CMYK and back, display, drawing and proof
 * matching, print previews and the gamut mask. The fixture fills the tables with a pattern and
 * installs them, and the tests compare tile samples with per-pixel lookups or with a reference
 * interpolation over the same tables. The conversion depth, 8 or 16, is shared global state, so
 * the fixture sets it before a test and restores it afterwards. Uniform tiles are tested apart
 * from varying ones, since they must stay uniform and cost a single lookup.
 */
#include "engine/color/tiles/tile_color_convert.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/bitmap/support/tile_test_util.h"
#include "engine/bitmap/values/fcolor_convert.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/grid_reference.h"
#include "engine/color/tiles/cmyk_method.h"

namespace {

using JQ::PixBlk16;
using JQ::testutil::tile16;

// Samples are numbered row by row, 64 to a row.
uint16_t sampleAt(const PixBlk16& t, int i) {
    return t.getPix(i % 64, i / 64);
}

// Three varied tiles with a few cell-edge and white samples.
struct RgbTiles {
    PixBlk16 r = tile16([](int x, int y) { return static_cast<uint16_t>(x * 1031 + y * 7); });
    PixBlk16 g = tile16([](int x, int y) { return static_cast<uint16_t>(0xFFFF - x * 997 - y); });
    PixBlk16 b =
        tile16([](int x, int y) { return static_cast<uint16_t>((x ^ y) * 1021 + 0x1000); });
};

class TileColorConvert : public ::testing::Test {
  protected:
    void SetUp() override {
        colortest::fillPattern(tables, 41);
        JQ::cmm::initColorMatchTables(tables);
        JQ::setCmykMethod(8);
    }
    void TearDown() override {
        // The depth outlives the fixture, and the CmykMethod test further down expects to find 8
        // when it runs in the same process.
        JQ::setCmykMethod(8);
        JQ::setColorConverters(nullptr, nullptr);
    }
    JQ::ColorMatchTables tables;
};

TEST_F(TileColorConvert, RgbToCmykPerPixelAtBothDepths) {
    struct Case {
        int depth;
        void (*lookup)(uint16_t, uint16_t, uint16_t, uint16_t*, uint16_t*, uint16_t*, uint16_t*);
    };
    // Each depth is paired with the single-pixel lookup whose results the tile version must
    // reproduce exactly.
    for (const Case c : {Case{8, JQ::cmm::rgbToCmyk16}, Case{16, JQ::cmm::rgbToCmyk16Fine}}) {
        JQ::setCmykMethod(c.depth);
        RgbTiles in;
        PixBlk16 out[4];
        JQ::rgbToCmykTiles(in.r, in.g, in.b, out[0], out[1], out[2], out[3]);
        // An 8-bit result widened to 16 bits repeats its byte, as 0x12 * 257 = 0x1212. Depth 8
        // must give nothing but such values, and depth 16 at least one other, which shows that the
        // setting really selects a different path.
        bool allMultiplesOf257 = true;
        for (int i = 0; i < JQ::kTileSamples; ++i) {
            uint16_t want[4];
            c.lookup(sampleAt(in.r, i), sampleAt(in.g, i), sampleAt(in.b, i), &want[0], &want[1],
                     &want[2], &want[3]);
            for (int ch = 0; ch < 4; ++ch) {
                ASSERT_EQ(sampleAt(out[ch], i), want[ch]) << "depth " << c.depth << " pixel " << i;
                allMultiplesOf257 &= sampleAt(out[ch], i) % 257 == 0;
            }
        }
        EXPECT_EQ(allMultiplesOf257, c.depth == 8);
        for (const PixBlk16& t : out) EXPECT_TRUE(t.hasBlock());
    }
}

TEST_F(TileColorConvert, CmykToRgbPerPixelAtBothDepths) {
    PixBlk16 c = tile16([](int x, int y) { return static_cast<uint16_t>(x * 1000 + y); });
    // One uniform tile among varying ones makes the kernel read a tile without a block beside
    // tiles that have one.
    PixBlk16 m(0x4321);
    PixBlk16 y = tile16([](int x, int) { return static_cast<uint16_t>(0xFFFF - x * 333); });
    PixBlk16 k = tile16([](int, int yy) { return static_cast<uint16_t>(0xF000 + yy * 64); });
    for (int depth : {8, 16}) {
        JQ::setCmykMethod(depth);
        PixBlk16 r, g, b;
        JQ::cmykToRgbTiles(c, m, y, k, r, g, b);
        for (int i = 0; i < JQ::kTileSamples; ++i) {
            const uint16_t in[4] = {sampleAt(c, i), sampleAt(m, i), sampleAt(y, i), sampleAt(k, i)};
            for (int ch = 0; ch < 3; ++ch) {
                const uint16_t want =
                    depth == 8
                        ? colortest::coarse4(tables.cmykToRgb, ch, in[0], in[1], in[2], in[3])
                        : colortest::fine4(tables.cmykToRgb, ch, in[0], in[1], in[2], in[3]);
                ASSERT_EQ(sampleAt(ch == 0 ? r : ch == 1 ? g : b, i), want) << depth << " " << i;
            }
        }
    }
}

TEST_F(TileColorConvert, UniformInputsGiveUniformOutputsFromOneLookup) {
    PixBlk16 r(0), g(0), b(0);
    PixBlk16 out[4] = {PixBlk16(1), PixBlk16(2), PixBlk16(3), PixBlk16(4)};
    JQ::rgbToCmykTiles(r, g, b, out[0], out[1], out[2], out[3]);
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_FALSE(out[ch].hasBlock());
        // Zero input falls exactly on the first grid point, so the expected value is one table
        // byte times 257 with no interpolation.
        EXPECT_EQ(out[ch].value, colortest::grid3(tables.rgbToCmyk, 4, 0, 0, 0, ch) * 257);
    }
    PixBlk16 back[3];
    JQ::cmykToRgbTiles(out[0], out[1], out[2], out[3], back[0], back[1], back[2]);
    for (const PixBlk16& t : back) EXPECT_FALSE(t.hasBlock());

    // Static, so that the lambda can count without capturing and still converts to a plain
    // function pointer.
    static int lookups = 0;
    auto counting = [](const uint8_t*, uint16_t* rr, uint16_t* gg, uint16_t* bb) {
        ++lookups;
        *rr = static_cast<uint16_t>(*rr + 1);
        *gg = static_cast<uint16_t>(*gg + 2);
        *bb = static_cast<uint16_t>(*bb + 3);
    };
    for (int depth : {8, 16}) {
        JQ::setCmykMethod(depth);
        lookups = 0;
        PixBlk16 ur(10), ug(20), ub(30);
        // The lambda ignores its table argument, so a null table will do.
        JQ::transformRGBTiles(nullptr, counting, ur, ug, ub);
        EXPECT_EQ(lookups, 1);
        EXPECT_TRUE(ur.isUniform(11) && ug.isUniform(22) && ub.isUniform(33));
        // One varying input: every pixel, in place, the uniform ones made writable.
        lookups = 0;
        PixBlk16 vr = tile16([](int x, int) { return static_cast<uint16_t>(x); });
        JQ::transformRGBTiles(nullptr, counting, vr, ug, ub);
        EXPECT_EQ(lookups, JQ::kTileSamples);
        EXPECT_EQ(vr.getPix(5, 9), 6);
        // The green tile still holds 22 from the first call and gains 2 more, which shows that its
        // uniform value was spread over the samples before the conversion.
        EXPECT_EQ(ug.getPix(5, 9), 24);
    }
}

TEST_F(TileColorConvert, DisplayAndDrawingTablesGoThroughTheirGrids) {
    struct Case {
        void (*fn)(PixBlk16&, PixBlk16&, PixBlk16&);
        const JQ::AlignedBuffer& grid;
        bool fine;
    };
    // The depth is still 8 from the setup, so proofTiles16 has to use the fine interpolation by
    // itself, without the global setting.
    for (const Case c : {Case{JQ::matchDisplayTiles, tables.monitorGrid, false},
                         Case{JQ::matchDrawTiles8, tables.printerGrid, false},
                         Case{JQ::proofTiles16, tables.printerGrid, true}}) {
        RgbTiles t;
        const RgbTiles before;
        c.fn(t.r, t.g, t.b);
        // The step of 37 shares no factor with the row length of 64, so the checked samples move
        // through the columns. Green stands for the three channels here.
        for (int i = 0; i < JQ::kTileSamples; i += 37) {
            const uint16_t r = sampleAt(before.r, i), g = sampleAt(before.g, i),
                           b = sampleAt(before.b, i);
            const uint16_t want = c.fine ? colortest::fine3(c.grid, 3, 1, r, g, b)
                                         : colortest::coarse3(c.grid, 3, 1, r, g, b);
            ASSERT_EQ(sampleAt(t.g, i), want) << i;
        }
    }
}

TEST_F(TileColorConvert, PreviewKinds) {
    const uint16_t white = 0xFFFF;
    uint16_t c, m, y, k;
    JQ::cmm::rgbToCmyk16(white, white, white, &c, &m, &y, &k);
    struct Case {
        int kind;
        uint16_t want;
    };
    // Kinds 3 to 6 show one plate each, in the order C, M, Y, K. The value is inverted, so more
    // ink appears darker.
    for (const Case p :
         {Case{3, static_cast<uint16_t>(0xFFFF - c)}, Case{4, static_cast<uint16_t>(0xFFFF - m)},
          Case{5, static_cast<uint16_t>(0xFFFF - y)}, Case{6, static_cast<uint16_t>(0xFFFF - k)}}) {
        PixBlk16 r(white), g(white), b(white);
        JQ::cmykPreviewTiles(r, g, b, p.kind);
        EXPECT_TRUE(r.isUniform(p.want) && g.isUniform(p.want) && b.isUniform(p.want)) << p.kind;
    }
    // A varying plate shows as the same grey in all three tiles.
    RgbTiles t;
    const RgbTiles before;
    // Kind 6 goes through applyDisplayTransform here and must give the same inverted black plate
    // as cmykPreviewTiles.
    JQ::applyDisplayTransform(t.r, t.g, t.b, 6);
    for (int i = 0; i < JQ::kTileSamples; i += 53) {
        JQ::cmm::rgbToCmyk16(sampleAt(before.r, i), sampleAt(before.g, i), sampleAt(before.b, i),
                             &c, &m, &y, &k);
        ASSERT_EQ(sampleAt(t.r, i), 0xFFFF - k);
        ASSERT_EQ(sampleAt(t.g, i), 0xFFFF - k);
        ASSERT_EQ(sampleAt(t.b, i), 0xFFFF - k);
    }
    // Kind 2: the colour printed without black.
    PixBlk16 r(0x3000), g(0x5000), b(0x7000);
    JQ::cmykPreviewTiles(r, g, b, 2);
    // The expected colour is built in two steps, to CMYK and then back with black set to 0, so ink
    // that was moved into black is missing from the preview.
    JQ::cmm::rgbToCmyk16(0x3000, 0x5000, 0x7000, &c, &m, &y, &k);
    uint16_t wr, wg, wb;
    JQ::cmm::cmykToRgb16(c, m, y, 0, &wr, &wg, &wb);
    EXPECT_TRUE(r.isUniform(wr) && g.isUniform(wg) && b.isUniform(wb));
    // Kind 1: the preview table, coarse even at the fine depth.
    JQ::setCmykMethod(16);
    PixBlk16 pr(0x3456), pg(0x789A), pb(0xBCDE);
    JQ::cmykPreviewTiles(pr, pg, pb, 1);
    EXPECT_EQ(pr.value, colortest::coarse3(tables.rgbRoundTrip, 3, 0, 0x3456, 0x789A, 0xBCDE));
    // 0 and -1 change nothing.
    for (int kind : {0, -1}) {
        PixBlk16 nr(1), ng(2), nb(3);
        JQ::cmykPreviewTiles(nr, ng, nb, kind);
        EXPECT_TRUE(nr.isUniform(1) && ng.isUniform(2) && nb.isUniform(3));
    }
}

TEST_F(TileColorConvert, GamutMask) {
    // Gamut grid 0 below blue's grid point 8, 255 from there: inside up to B = 0x7000, where
    // the interpolation still takes the cell's first corner alone.
    for (int i = 0; i < 17 * 17 * 17; ++i) tables.gamutError.data()[i] = i / 289 >= 8 ? 255 : 0;
    // The table was changed after SetUp had installed it, so it is installed again before the
    // lookups.
    JQ::cmm::initColorMatchTables(tables);
    PixBlk16 mask(7);
    JQ::gamutMaskTile(PixBlk16(0x1000), PixBlk16(0x2000), PixBlk16(0x3000), mask);
    EXPECT_TRUE(mask.isUniform(0xFFFF));
    // Blue 0xF000 is grid point 15, where the table holds 255, so the colour is outside and the
    // mask is 0.
    JQ::buildInGamutMask(PixBlk16(0x1000), PixBlk16(0x2000), PixBlk16(0xF000), mask);
    EXPECT_TRUE(mask.isUniform(0));
    // Varying samples that all fall inside end as a uniform mask, dirty cleared.
    const PixBlk16 r = tile16([](int x, int y) { return static_cast<uint16_t>(x * 900 + y); });
    JQ::gamutMaskTile(r, PixBlk16(0), PixBlk16(0x2000), mask);
    EXPECT_TRUE(mask.isUniform(0xFFFF));
    EXPECT_EQ(mask.dirty, 0);
    const PixBlk16 b = tile16([](int x, int) { return static_cast<uint16_t>(x * 1024); });
    // The mask is uniform from the previous call, so the kernel has to give it a block again for
    // the mixed result.
    JQ::gamutMaskTile(r, PixBlk16(0), b, mask);
    ASSERT_TRUE(mask.hasBlock());
    EXPECT_EQ(mask.dirty, 0);
    // Blue rises by 1024 per column. Column 28 is 0x7000, exactly grid point 7, and still counts
    // as inside; column 29 already mixes in the 255 of point 8 and is outside.
    for (int x = 0; x < 64; ++x) EXPECT_EQ(mask.getPix(x, 3), x * 1024 <= 0x7000 ? 0xFFFF : 0) << x;
}

TEST(CmykMethod, StartsAtEightAndTheScopeRestoresItWhenAnErrorPasses) {
    EXPECT_EQ(JQ::cmykMethod(), 8);
    try {
        JQ::CmykMethodScope scope(16);
        EXPECT_EQ(JQ::cmykMethod(), 16);
        EXPECT_TRUE(JQ::fineCmykMethod());
        // Leaving by an exception checks that the scope restores the depth in its destructor,
        // during unwinding, and not through a call at the end of the block.
        throw std::runtime_error("failure inside the conversion");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(JQ::cmykMethod(), 8);
}

TEST(GridSplitRow, CellsThenFractions) {
    // Only the first and last samples are set, to check both ends of the two output halves.
    uint16_t samples[JQ::kTileSamples] = {};
    samples[0] = 0xABCD;
    samples[4095] = 0xFFFF;
    uint8_t out[2 * JQ::kTileSamples];
    JQ::gridSplitRow(out, samples);
    // The top four bits select the grid cell and the next four are the fraction, so 0xABCD gives
    // 0xA and 0xB and its low byte is dropped. Cells fill the first 4096 bytes; the fraction of
    // sample i is at 4096 + i.
    EXPECT_EQ(out[0], 0xA);
    EXPECT_EQ(out[4096], 0xB);
    EXPECT_EQ(out[4095], 0xF);
    EXPECT_EQ(out[8191], 0xF);
    EXPECT_EQ(out[1], 0);
}

}  // namespace
