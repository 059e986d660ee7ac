/*
 * Compares the installed grid lookups with the reference interpolators of the test helpers and
 * demands exact equality. The fixture fills its tables with a pattern and installs them before
 * each test, so lookup and reference work from the same grid contents. The installed tables are
 * process-wide state: the test of the starting threshold needs a process with no tables yet and
 * skips itself otherwise. A test that changes the tables or their gamut limit has to call
 * initColorMatchTables again before it looks up a colour.
 */
#include "engine/color/matching/color_lookups.h"

#include <gtest/gtest.h>

#include "engine/bitmap/values/fcolor_convert.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/grid_reference.h"

namespace {

using namespace JQ::cmm;
using colortest::coarse3;
using colortest::coarse4;
using colortest::fine3;
using colortest::fine4;

class ColorLookups : public ::testing::Test {
  protected:
    void SetUp() override {
        colortest::fillPattern(tables, 11);
        initColorMatchTables(tables);
    }
    // Clears the library-wide converters, so later tests in this process do not convert through
    // the lookups installed here.
    void TearDown() override { JQ::setColorConverters(nullptr, nullptr); }

    // Inputs spread over the whole range with extra weight on cell edges and the last cell.
    static std::vector<uint16_t> samples() {
        // A cell is 0x1000 wide and the coarse lookups use the four bits below the cell number as
        // the fraction. So 0x00FF still has fraction 0, 0x0100 is the first value with fraction 1,
        // and 0xF000 starts the last cell, which ends at grid point 16. With the twelve generated
        // values, a three-input test covers 25 x 25 x 25 = 15625 colours.
        std::vector<uint16_t> v = {0,      0x00FF, 0x0100, 0x0FFF, 0x1000, 0x7F80, 0xEFFF,
                                   0xF000, 0xF0FF, 0xF100, 0xFEFF, 0xFF00, 0xFFFF};
        uint32_t s = 5;
        for (int i = 0; i < 12; ++i) v.push_back(static_cast<uint16_t>(colortest::nextRandom(s)));
        return v;
    }

    JQ::ColorMatchTables tables;
};

TEST(ColorLookupsBeforeInit, GamutThresholdStartsAtTenThousand) {
    // Test order and filters decide whether another test has installed tables first, so the null
    // weight pointer is checked instead of assumed.
    if (rgbWeights() != nullptr) GTEST_SKIP() << "tables already installed in this process";
    EXPECT_EQ(gamutThreshold(), 10000);
}

TEST_F(ColorLookups, WeightEntriesSumTo256AndEntryZeroIsEmpty) {
    // An entry is chosen by three 4-bit fractions and holds the weights of the eight cell corners.
    // Entry 0 would need the full 256 on one corner, which does not fit in a uint8_t, so it stays
    // empty and a lookup has to handle the zero fraction by itself.
    for (const uint8_t* table : {rgbWeights(), cmyWeights()}) {
        for (int e = 1; e < 4096; ++e) {
            int sum = 0;
            for (int k = 0; k < 8; ++k) sum += table[e * 8 + k];
            EXPECT_EQ(sum, 256) << "entry " << e;
        }
        for (int k = 0; k < 8; ++k) EXPECT_EQ(table[k], 0);
    }
    // White's fractions 15/16 on every axis: 15 * 15 * 15 / 16 = 210 on the far corner.
    EXPECT_EQ(rgbWeights()[4095 * 8 + 7], 210);
    EXPECT_EQ(cmyWeights()[4095 * 8 + 7], 210);
    // R's fraction alone: byte 4 carries it (x = 1: 1 * 16 * 16 / 16).
    EXPECT_EQ(rgbWeights()[1 * 8 + 4], 16);
    // C is byte 4 of the CMY table, Y byte 2, M byte 1.
    EXPECT_EQ(cmyWeights()[1 * 8 + 4], 16);
    // The entry number holds C in its low four bits, M in the next four and Y in the top four.
    // Entry 256 is therefore a Y fraction of 1 alone, and entry 16 an M fraction of 1 alone.
    EXPECT_EQ(cmyWeights()[256 * 8 + 2], 16);
    EXPECT_EQ(cmyWeights()[16 * 8 + 1], 16);
}

TEST_F(ColorLookups, GamutThresholdFollowsTheTables) {
    // Installing replaces the starting 10000 with the tables' own limit, which they store as a
    // fraction of 65535.
    EXPECT_EQ(gamutThreshold(), 9830);
}

TEST_F(ColorLookups, CoarseThreeInputLookupsMatchTheReference) {
    const auto v = samples();
    for (uint16_t r : v)
        for (uint16_t g : v)
            for (uint16_t b : v) {
                uint16_t cmyk[4];
                rgbToCmyk16(r, g, b, &cmyk[0], &cmyk[1], &cmyk[2], &cmyk[3]);
                for (int ch = 0; ch < 4; ++ch)
                    ASSERT_EQ(cmyk[ch], coarse3(tables.rgbToCmyk, 4, ch, r, g, b))
                        << r << " " << g << " " << b << " ch " << ch;
                ASSERT_EQ(rgbGamutError16(r, g, b), coarse3(tables.gamutError, 1, 0, r, g, b));
                struct Table {
                    void (*fn)(uint16_t*, uint16_t*, uint16_t*);
                    const JQ::AlignedBuffer& grid;
                };
                // Pairs each numbered function with the grid it must read, so a swapped grid fails
                // even when the interpolation is right.
                for (const Table& t : {Table{matchRgbTable3, tables.rgbRoundTrip},
                                       Table{matchRgbTable5, tables.monitorGrid},
                                       Table{matchRgbTable7, tables.printerGrid}}) {
                    // The match functions overwrite their arguments, so the input is loaded afresh
                    // for each table.
                    uint16_t out[3] = {r, g, b};
                    t.fn(&out[0], &out[1], &out[2]);
                    for (int ch = 0; ch < 3; ++ch)
                        ASSERT_EQ(out[ch], coarse3(t.grid, 3, ch, r, g, b));
                }
            }
}

TEST_F(ColorLookups, CoarseLookupOnAZeroFractionTakesTheFirstCornerAndIgnoresLowBits) {
    uint16_t c, m, y, k;
    // In 0x30FF the top digit 3 is the grid point, the next digit 0 is the fraction, and the low
    // byte FF is dropped. The result is exactly the byte at point (1, 2, 3), widened by 257 so
    // that 255 becomes 65535.
    rgbToCmyk16(0x1000, 0x2000, 0x30FF, &c, &m, &y, &k);
    EXPECT_EQ(c, colortest::grid3(tables.rgbToCmyk, 4, 1, 2, 3, 0) * 257);
    EXPECT_EQ(k, colortest::grid3(tables.rgbToCmyk, 4, 1, 2, 3, 3) * 257);
    uint16_t r, g, b;
    cmykToRgb16(0, 0, 0, 0, &r, &g, &b);
    EXPECT_EQ(r, colortest::grid4(tables.cmykToRgb, 0, 0, 0, 0, 0) * 257);
    EXPECT_EQ(b, colortest::grid4(tables.cmykToRgb, 0, 0, 0, 0, 2) * 257);
}

TEST_F(ColorLookups, FineThreeInputLookupsMatchTheReference) {
    const auto v = samples();
    for (uint16_t r : v)
        for (uint16_t g : v)
            for (uint16_t b : v) {
                uint16_t cmyk[4];
                rgbToCmyk16Fine(r, g, b, &cmyk[0], &cmyk[1], &cmyk[2], &cmyk[3]);
                for (int ch = 0; ch < 4; ++ch)
                    ASSERT_EQ(cmyk[ch], fine3(tables.rgbToCmyk, 4, ch, r, g, b));
                // Each function converts in place and needs its own copy of the input. The printer
                // grid is also read by the coarse matchRgbTable7, so both precisions are checked
                // on the same data.
                uint16_t six[3] = {r, g, b}, seven[3] = {r, g, b};
                matchRgbTable6Fine(&six[0], &six[1], &six[2]);
                matchRgbTable7Fine(&seven[0], &seven[1], &seven[2]);
                for (int ch = 0; ch < 3; ++ch) {
                    ASSERT_EQ(six[ch], fine3(tables.scannerGrid, 3, ch, r, g, b));
                    ASSERT_EQ(seven[ch], fine3(tables.printerGrid, 3, ch, r, g, b));
                }
            }
}

TEST_F(ColorLookups, CmykLookupsMatchTheReferenceUpToFullBlack) {
    // K values from 0xF000 up interpolate toward the K = 16 layer of the grid.
    const std::vector<uint16_t> inks = {0,      0x0FFF, 0x1000, 0x1234, 0x8080, 0xEFFF,
                                        0xF000, 0xF100, 0xF8FF, 0xFF00, 0xFFFF};
    for (uint16_t c : inks)
        for (uint16_t m : inks)
            for (uint16_t y : inks)
                for (uint16_t k : inks) {
                    uint16_t coarse[3], fine[3];
                    cmykToRgb16(c, m, y, k, &coarse[0], &coarse[1], &coarse[2]);
                    cmykToRgb16Fine(c, m, y, k, &fine[0], &fine[1], &fine[2]);
                    for (int ch = 0; ch < 3; ++ch) {
                        ASSERT_EQ(coarse[ch], coarse4(tables.cmykToRgb, ch, c, m, y, k))
                            << c << " " << m << " " << y << " " << k << " ch " << ch;
                        ASSERT_EQ(fine[ch], fine4(tables.cmykToRgb, ch, c, m, y, k))
                            << c << " " << m << " " << y << " " << k << " ch " << ch;
                    }
                }
}

TEST_F(ColorLookups, GamutTestIsStrictlyBelowTheThreshold) {
    // A flat gamut grid of 40 gives the measure 40 * 257 = 10280 everywhere.
    std::fill_n(tables.gamutError.data(), tables.gamutError.size, 40);
    struct Case {
        double limit;
        bool inside;
    };
    // The limit is scaled by 65535 and truncated: 10280.5 becomes 10280, and the measure 10280 is
    // not below it, so the colour is outside. 10281.5 becomes 10281 and lets it in. The halves
    // keep floating-point error from moving a product across a whole number, and the first case
    // would fail if the limit were rounded up.
    for (const Case c : {Case{10280.5 / 65535, false}, Case{10281.5 / 65535, true},
                         Case{10279.5 / 65535, false}}) {
        tables.gamutThreshold = c.limit;
        initColorMatchTables(tables);
        EXPECT_EQ(rgbGamutError16(0x1234, 0x5678, 0x9ABC), 10280);
        EXPECT_EQ(isInCmykGamut(0x1234, 0x5678, 0x9ABC), c.inside) << gamutThreshold();
    }
}

TEST_F(ColorLookups, InstallsTheLibraryConvertersAndTellsTheDisplay) {
    // Static, so that the lambda can count without a capture. Set-up has already installed the
    // tables once, but before the hook was set, so only the next installation is counted.
    static int calls = 0;
    setDisplayChangeHook([] { ++calls; });
    initColorMatchTables(tables);
    // Removed before the checks, so the hook is gone even if one of them fails.
    setDisplayChangeHook(nullptr);
    EXPECT_EQ(calls, 1);
    uint16_t c, m, y, k, wc, wm, wy, wk;
    JQ::rgbToCmyk16(0x4321, 0x8765, 0xCBA9, c, m, y, k);
    rgbToCmyk16(0x4321, 0x8765, 0xCBA9, &wc, &wm, &wy, &wk);
    EXPECT_EQ(c, wc);
    EXPECT_EQ(k, wk);
    uint16_t r, g, b, wr, wg, wb;
    // K = 0xF444 lies in the last cell, so the comparison includes the interpolation toward full
    // black.
    JQ::cmykToRgb16(0x1111, 0x2222, 0x3333, 0xF444, r, g, b);
    cmykToRgb16(0x1111, 0x2222, 0x3333, 0xF444, &wr, &wg, &wb);
    EXPECT_EQ(r, wr);
    EXPECT_EQ(b, wb);
}

}  // namespace
