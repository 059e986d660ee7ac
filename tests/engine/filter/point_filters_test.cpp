/*
 * Feeds single pixel rows or single tiles straight to the point filters and compares the result
 * with values worked out by hand in 16-bit integer arithmetic. Row owns the planes, transparency
 * and mask and hands pointers to them to applyPixels, which writes in place, so a test reads its
 * results from the same Row. The mosaic averages neighbouring pixels and is therefore tested on
 * whole tiles through applyBlock. Many expected values depend on truncation, so a change of
 * rounding in a kernel shows up here.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <utility>

#include "engine/filter/point/point_filters.h"
#include "engine/pinsel/engine_support.h"

using namespace pinseltest;

namespace {

// Runs a kernel over one pixel row: planes of samples, full transparency and mask unless given.
struct Row {
    std::vector<std::vector<uint16_t>> planes;
    std::vector<uint16_t> alpha, mask;
    // The sizes come from the member, as p has already been moved from. There must be at least one
    // plane, and all planes need the length of the first.
    explicit Row(std::vector<std::vector<uint16_t>> p) : planes(std::move(p)) {
        alpha.assign(planes[0].size(), 0xFFFF);
        mask.assign(planes[0].size(), 0xFFFF);
    }
    int32_t run(FilterDot& f) {
        TestEngine e;
        std::vector<uint16_t*> rows;
        for (auto& p : planes) rows.push_back(p.data());
        const auto n = static_cast<int32_t>(planes[0].size());
        // The block is one row of n pixels, and n * 2 is that row's length in bytes.
        return f.applyPixels(e, n, 1, n * 2, {}, static_cast<int32_t>(planes.size()), rows.data(),
                             alpha.data(), mask.data());
    }
};

TEST(PointKernels, DigitLevels) {
    // Each pair of inputs sits on either side of a step. With four levels the steps are 16384 wide
    // and the outputs 65535 / 3 = 21845 apart: 32767 is still in step 1 and gives 21845, 32768 is
    // in step 2 and gives 43690.
    const std::vector<std::pair<uint16_t, uint16_t>> four = {
        {0, 0},         {16383, 0},     {16384, 21845}, {32767, 21845},
        {32768, 43690}, {49151, 43690}, {49152, 65535}, {65535, 65535}};
    FilterDigit digit;
    digit.levels = 4;
    for (auto [in, out] : four) {
        Row r({{in, in}});
        r.run(digit);
        EXPECT_EQ(r.planes[0][0], out) << in;
    }
    digit.levels = 2;
    Row two({{32767, 32768}});
    two.run(digit);
    EXPECT_EQ(two.planes[0], (std::vector<uint16_t>{0, 65535}));
    digit.levels = 3;
    Row three({{1234, 50000}});
    three.run(digit);
    EXPECT_EQ(three.planes[0], (std::vector<uint16_t>{1234, 50000})) << "other levels: no change";
}

TEST(PointKernels, ContrastAndBrightness) {
    FilterContrast c;
    Row same({{0, 12345, 65535, 32768}});
    same.run(c);
    EXPECT_EQ(same.planes[0], (std::vector<uint16_t>{0, 12345, 65535, 32768}));
    // At -256 nothing is left of a sample's distance from the middle, so every covered sample
    // lands on 32768.
    c.contrast = -256;
    Row flat({{0, 12345, 65535, 32768}});
    flat.mask[1] = 0;  // not covered: stays
    flat.run(c);
    EXPECT_EQ(flat.planes[0], (std::vector<uint16_t>{32768, 12345, 32768, 32768}));
    // Archived values far outside the dialog's range saturate instead of wrapping.
    c.contrast = 0x7FFFFFFF;
    // One sample above the middle and one below it, so both ends of the clamp are reached.
    Row wide({{40000, 30000}});
    wide.run(c);
    EXPECT_EQ(wide.planes[0], (std::vector<uint16_t>{65535, 0}));
    FilterBright b;
    b.factor = 0x7FFFFFFF;
    Row bright({{3, 0}});
    bright.run(b);
    EXPECT_EQ(bright.planes[0], (std::vector<uint16_t>{65535, 0}));
    // The factor counts in 256ths and the result is truncated: 1001 * 128 / 256 = 500.5 gives 500.
    // Being a product, it leaves 0 at 0 even with the huge factor above.
    b.factor = 128;
    Row half({{1001, 65535}});
    half.run(b);
    EXPECT_EQ(half.planes[0], (std::vector<uint16_t>{500, 32767}));
    FilterBrightContrast bc;
    bc.brightness = 64;  // offset 65535 * 64 / 256 = 16383
    Row rgb({{100, 40000}, {100, 40000}, {100, 40000}});
    rgb.run(bc);
    EXPECT_EQ(rgb.planes[0], (std::vector<uint16_t>{16483, 56383}));
    // The same offset is taken away here: 20000 - 16383 = 3617, and 0 - 16383 stops at 0 instead
    // of wrapping.
    Row inks({{20000, 0}, {0, 0}, {0, 0}, {0, 0}});
    inks.run(bc);
    EXPECT_EQ(inks.planes[0], (std::vector<uint16_t>{3617, 0})) << "four planes subtract";
}

TEST(PointKernels, WhiteToTransparencyAndMono) {
    FilterWhiteToTrns w;
    Row r({{65535, 0, 65535}, {65535, 0, 30000}, {65535, 0, 10000}});
    // The returned kind must name the transparency as well as the colour, since this filter
    // changes both.
    EXPECT_EQ(r.run(w), mergeColourAndTransparency);
    EXPECT_EQ(r.alpha[0], 0) << "white becomes clear";
    EXPECT_EQ((std::array{r.planes[0][0], r.planes[1][0], r.planes[2][0]}),
              (std::array<uint16_t, 3>{0, 0, 0}));
    EXPECT_EQ(r.alpha[1], 65535) << "black stays opaque";
    // The smallest channel, 10000, is taken out of all three: 65535 - 10000 = 55535, 30000 - 10000
    // = 20000 and 10000 - 10000 = 0. For the white pixel the same step leaves nothing.
    EXPECT_EQ((std::array{r.planes[0][2], r.planes[1][2], r.planes[2][2]}),
              (std::array<uint16_t, 3>{55535, 20000, 0}));
    // scale(65535, 65535 - 10000): f = 65535 * 55535 >> 16 = 55534, plus f >> 15 = 1.
    EXPECT_EQ(r.alpha[2], 55535);

    FilterMono mono;
    Row grey({{7, 300, 65535}, {7, 200, 0}, {7, 100, 0}});
    grey.run(mono);
    EXPECT_EQ(grey.planes[0][0], 7) << "equal channels stay under a neutral tint";
    // The weights add up to 256, so the shift by 8 keeps a grey as it is. Here (2900 + 30200 +
    // 22800) >> 8 = 218, and the tint product below gives 217; the added 0 is the product's top
    // bit, which is unset for so small a value.
    const uint16_t l1 = static_cast<uint16_t>((100 * 29 + 200 * 151 + 300 * 76) >> 8);
    EXPECT_EQ(grey.planes[0][1], static_cast<uint16_t>(((l1 * 65535u) >> 16) + 0));
    EXPECT_EQ(grey.planes[1][1], grey.planes[0][1]);
    mono.tint[0] = 32768;
    Row tinted({{1000, 1000}, {1000, 1000}, {1000, 1000}});
    tinted.run(mono);
    EXPECT_EQ(tinted.planes[0][0], 500) << "a coloured tint changes grey pixels too";
}

TEST(PointKernels, ColourBalanceByRange) {
    struct Case {
        int32_t mode, strength;
        uint16_t in, out;
    };
    // Targets from the range table, moved by |s| / 256.
    const Case cases[] = {
        {0, 256, 10000, 20000},  {0, 256, 40000, 65535}, {0, -256, 10000, 5000},
        {0, -256, 40000, 26026}, {1, 256, 10000, 25000}, {1, 256, 20000, 42768},
        {1, -256, 50000, 26696}, {2, 256, 40000, 52768}, {2, -256, 40000, 14464},
        {2, 128, 40000, 46384},  {5, 256, 40000, 40000},
    };
    // Strength 256 reaches the target and smaller ones go part of the way: mode 2 aims 40000 at
    // 52768, so 128 adds 12768 / 2 = 6384 and gives 46384. Mode 5 leaves the sample alone.
    for (const Case& c : cases) {
        FilterColorBrance3 f;
        f.mode = c.mode;
        f.strengths = {c.strength};
        Row r({{c.in, c.in}});
        r.run(f);
        EXPECT_EQ(r.planes[0][0], c.out) << c.mode << " " << c.strength << " " << c.in;
    }
    FilterColorBrance3 f;
    f.strengths = {256};
    Row pair({{1000, 1000, 1000, 1000}});
    // Pixel 1 alone is covered, yet pixel 0 changes with it. The mask only decides whether a pair
    // is changed: a value of 1 already gives the full 2000.
    pair.mask = {0, 1, 0, 0};
    pair.run(f);
    EXPECT_EQ(pair.planes[0], (std::vector<uint16_t>{2000, 2000, 1000, 1000}))
        << "pixels are tested in pairs";
    // An odd block ends in a pair of one, tested and changed on its own.
    Row odd({{1000, 1000, 1000}});
    odd.mask = {0, 0, 1};
    odd.run(f);
    EXPECT_EQ(odd.planes[0], (std::vector<uint16_t>{1000, 1000, 2000}));
    Row oddOff({{1000, 1000, 1000}});
    oddOff.mask = {1, 0, 0};
    oddOff.run(f);
    EXPECT_EQ(oddOff.planes[0], (std::vector<uint16_t>{2000, 2000, 1000}));
}

}  // namespace

namespace {

TEST(PointKernels, HueSaturationAndLightness) {
    struct Case {
        int32_t hue, lightness, saturation, mode;
        std::array<uint16_t, 3> in, out;
    };
    // A full hue turn is 36000, so -12000 ends at 24000, which is blue. With its saturation
    // removed, red keeps its lightness, halfway between its highest and lowest channel: (65535 +
    // 0) / 2 = 32767.
    const Case cases[] = {
        {12000, 0, 0, 0, {65535, 0, 0}, {0, 65535, 0}},   // red turned a third: green
        {-12000, 0, 0, 0, {65535, 0, 0}, {0, 0, 65535}},  // negative turns wrap
        {0, 1000, 0, 0, {30000, 30000, 30000}, {31000, 31000, 31000}},
        {24000, 0, 0, 1, {30000, 30000, 30000}, {30000, 30000, 30000}},  // no chroma to colour
        {0, 0, -65535, 0, {65535, 0, 0}, {32767, 32767, 32767}},         // saturation removed: grey
    };
    for (const Case& c : cases) {
        FilterHLS f;
        f.hue = c.hue;
        f.lightness = c.lightness;
        f.saturation = c.saturation;
        f.mode = c.mode;
        Row r({{c.in[0], c.in[0]}, {c.in[1], c.in[1]}, {c.in[2], c.in[2]}});
        r.run(f);
        EXPECT_EQ((std::array{r.planes[0][0], r.planes[1][0], r.planes[2][0]}), c.out)
            << c.hue << " " << c.lightness << " " << c.saturation << " " << c.mode;
    }
}

TEST(PointKernels, OlderColourBalance) {
    FilterColorBrance f;
    f.brightness = 128;
    Row bright({{1000, 1000}, {1000, 1000}, {1000, 1000}});
    bright.run(f);
    // 1000 + 64535 * 128 / 256 = 33267, then + 128 * 33267 / 256 = 49900.
    EXPECT_EQ(bright.planes[1][0], 49900);
    FilterColorBrance s;
    // At 256 each channel's distance from grey doubles: 30000 + 8165 = 38165, 20000 - 1835 =
    // 18165, and 10000 - 11835 falls below zero and stops at 0.
    s.saturation = 256;
    Row sat({{30000, 30000}, {20000, 20000}, {10000, 10000}});
    sat.run(s);
    // Grey (20000 * 151 + 30000 * 76 + 10000 * 29) / 256 = 21835; each moves away from it.
    EXPECT_EQ((std::array{sat.planes[0][0], sat.planes[1][0], sat.planes[2][0]}),
              (std::array<uint16_t, 3>{38165, 18165, 0}));
}

// A tile whose samples are their column index, cells of n from the corner.
TEST(PointKernels, MosaicCellsStopAtTheTileEdge) {
    TestEngine e;
    auto columns = [] {
        PixBlk16 t(0);
        uint16_t* s = t.writableData();
        // Samples are the column times 100 and the same in every row, so a cell's average depends
        // on its columns alone: columns 62 and 63 give (6200 + 6300) / 2 = 6250.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) s[y * 64 + x] = static_cast<uint16_t>(x * 100);
        return t;
    };
    struct Case {
        int32_t cell;
        int x;
        uint16_t want;
    };
    // Cell 30: columns 0-29 average 1450, 30-59 average 4450, 60-63 average 6150.
    const Case cases[] = {{2, 0, 50},     {2, 63, 6250}, {30, 0, 1450}, {30, 45, 4450},
                          {30, 63, 6150}, {0, 7, 700},   {-4, 7, 700},  {500, 10, 3150}};
    for (const Case& c : cases) {
        FilterMozaic2 f;
        f.cellSize = c.cell;
        TileList colour;
        colour.append(columns());
        // Built anew for each case, because applyBlock may change the tiles it is given.
        PixBlk16 alpha(0xFFFF), mask(0xFFFF);
        const int32_t kind = f.applyBlock(e, {}, colour, alpha, mask);
        // Sizes below 1 must report that nothing is to be merged and leave column 7 at 700. A size
        // of 500 makes the whole tile one cell, averaging 3150.
        EXPECT_EQ(kind, c.cell < 1 ? mergeNothing : mergeColourAndTransparency) << c.cell;
        EXPECT_EQ(colour[0].getPix(c.x, 5), c.want) << c.cell << " at " << c.x;
    }
    // Only weighted samples count: a clear sample leaves the cell's average.
    FilterMozaic2 f;
    f.cellSize = 2;
    TileList colour;
    colour.append(columns());
    PixBlk16 alpha(0xFFFF), mask(0xFFFF);
    alpha.writableData()[1] = 0;  // (1, 0) clear
    f.applyBlock(e, {}, colour, alpha, mask);
    EXPECT_EQ(colour[0].getPix(0, 0), 33) << "(0,0), (0,1), (1,1) weighted: (0 + 0 + 100) / 3";
}

}  // namespace
