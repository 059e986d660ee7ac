// Record parts of the point commands: exact-size loading, zero-filled saving, the tag check, the
// record-to-engine scaling, and the built engines' values against the per-pixel tables.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/pinsel/engine.h"
#include "filters/filter_factory.h"
#include "filters/records/filter_point_commands.h"

namespace {

// Runs a point engine over one row of samples, everything covered.
template <class PointEngine>
std::vector<uint16_t> runPointRow(PointEngine& filter, std::vector<uint16_t> samples,
                                  int32_t planeCount = 1) {
    // The planes lie one after another in samples, so four samples with four planes are a single
    // pixel.
    const auto n = static_cast<int32_t>(samples.size()) / planeCount;
    std::vector<uint16_t> cover(static_cast<size_t>(n), 0xFFFF);
    std::vector<uint16_t*> planes;
    // The pointers lead into the by-value copy of samples. The engine rewrites that copy in place,
    // and the caller's own vector stays as it was.
    for (int32_t p = 0; p < planeCount; ++p) planes.push_back(samples.data() + p * n);
    JQ::Pinsel::Engine engine;
    filter.applyPixels(engine, n, 1, n * 2, {}, planeCount, planes.data(), cover.data(),
                       cover.data());
    return samples;
}

}  // namespace

TEST(FilterPointRecords, LoadChecksTheSizeAndSaveZeroFills) {
    CFilterNichi command;
    EXPECT_EQ(command.paramSize(), 12);
    // The tag is little-endian: 0xF2, 0x0D reads as 0x0DF2 = 3570.
    const std::array<uint8_t, 12> blob{0xF2, 0x0D, 0, 0, 200, 0, 0, 0, 3, 0, 0, 0};  // 3570, 200, 3
    // An empty blob, a lone tag and a blob one byte short are all refused; the thirteen-byte blob
    // below shows that extra data is refused as well.
    for (size_t size : {0u, 4u, 11u})
        EXPECT_FALSE(command.loadParams(std::span(blob.data(), size))) << size;
    std::vector<uint8_t> longer(blob.begin(), blob.end());
    longer.push_back(0);
    EXPECT_FALSE(command.loadParams(longer));
    ASSERT_TRUE(command.loadParams(blob));
    // The buffer is four bytes longer than the record and filled with 0xAA, so the tail can only
    // read as 0 if saving clears it.
    std::array<uint8_t, 16> saved;
    saved.fill(0xAA);
    command.saveParams(saved);
    EXPECT_TRUE(std::equal(blob.begin(), blob.end(), saved.begin()));
    for (size_t i = 12; i < 16; ++i) EXPECT_EQ(saved[i], 0) << i;
    auto engine = command.lastEngine();
    ASSERT_TRUE(engine);
    // Multiplying by 257 widens a byte to 16 bits so that 255 lands exactly on 65535; here 200
    // becomes 51400.
    EXPECT_EQ(engine->kernel().threshold16(), 200 * 257);
    EXPECT_EQ(engine->kernel().method(), 3);
}

TEST(FilterPointRecords, MistaggedRecordsBuildNoEngine) {
    // Each record here has a tag its command does not own. Some are the tags of neighbouring
    // commands, such as 3570 given to the posterization and 3264 given to the contrast.
    EXPECT_FALSE(CFilterNichi::apply({{3571, 128, 0}}));
    EXPECT_FALSE(CFilterPostalization::apply({{3570, 4}}));
    EXPECT_FALSE(CFilterColorBalance::apply({{0, 0, 0, 0, 0}}));
    EXPECT_FALSE(CFilterContrast::apply({{3264, 0, 0}}));
    EXPECT_TRUE(CFilterPostalization::apply({{3159, 300}}));
    // The tag alone decides whether an engine is built. A level count of 300 is accepted and
    // limited to 255.
    EXPECT_EQ(CFilterPostalization::apply({{3159, 300}})->kernel().levels(), 255);
}

TEST(FilterPointRecords, ColourBalanceScalesPercentagesAndKeepsKnownRanges) {
    // Toward zero, as C divides: 1 is 2.56, 30 is 76.8, -57 is -145.92.
    const std::array<std::pair<int32_t, int32_t>, 9> amounts{{{100, 256},
                                                              {-33, -84},
                                                              {50, 128},
                                                              {0, 0},
                                                              {-100, -256},
                                                              {1, 2},
                                                              {-1, -2},
                                                              {30, 76},
                                                              {-57, -145}}};
    // The amount is percent * 256 / 100 with the fraction dropped: -33 gives -84.48, hence -84.
    // Flooring would give -85 instead.
    for (auto [percent, amount] : amounts)
        EXPECT_EQ(CFilterColorBalance::amountOf(percent), amount);
    // Values past the dialog's range neither wrap nor overflow.
    EXPECT_GT(CFilterColorBalance::amountOf(INT32_MAX), 0);
    // In 32 bits, multiplying the two extremes by 256 would wrap to -256 and 0, so checking the
    // signs is enough to catch an overflow.
    EXPECT_LT(CFilterColorBalance::amountOf(INT32_MIN), 0);
    // Ranges 0, 1 and 2 are kept; others, such as 3 and -1, fall back to 1.
    for (auto [range, mode] :
         std::array<std::pair<int32_t, int32_t>, 5>{{{0, 0}, {1, 1}, {2, 2}, {3, 1}, {-1, 1}}}) {
        auto engine = CFilterColorBalance::apply({{3264, range, 100, -33, 50}});
        ASSERT_TRUE(engine);
        EXPECT_EQ(engine->mode, mode) << range;
        // The three percentages keep their record order, one strength for each channel.
        EXPECT_EQ(engine->strengths, (std::vector<int32_t>{256, -84, 128}));
    }
}

TEST(FilterPointRecords, ColourBalanceValues) {
    struct Case {
        int32_t range, percent;
        uint16_t in, out;
    };
    // Traced cases: range 0 at 100 doubles 20000 to 40000, and 40000 would reach 80000 but stops
    // at 65535. Range 1 at 50 aims 10000 at 25000 and goes half the way, to 17500. A percentage of
    // 0 changes nothing.
    const Case cases[] = {
        {0, 100, 20000, 40000},  {0, 100, 40000, 65535}, {2, -100, 20000, 0},
        {2, -100, 60000, 54464}, {1, 50, 10000, 17500},  {1, 0, 12345, 12345},
    };
    for (const Case& c : cases) {
        auto engine = CFilterColorBalance::apply({{3264, c.range, c.percent, 0, 0}});
        ASSERT_TRUE(engine);
        // Only the first strength is non-zero and a single plane is passed, so the result shows
        // the first channel alone.
        const auto out = runPointRow(*engine, {c.in, c.in}, 1);
        EXPECT_EQ(out[0], c.out) << c.range << " " << c.percent << " " << c.in;
    }
}

// Reference written from the per-pixel table, on random samples and amounts in every range.
TEST(FilterPointRecords, ColourBalanceMatchesTheToneTable) {
    // Gives the value a sample would reach at full strength. The pieces meet at their borders: for
    // range 1 upward, both formulas give 40960 at f = 16384. Results may leave 0 .. 65535, as 2 *
    // f does, and are not clamped here because the clamp comes after blending.
    auto target = [](int32_t range, bool negative, int64_t f) -> int64_t {
        if (range == 0) return !negative ? 2 * f : f < 32768 ? f / 2 : (4 * f - 131072) / 3 + 16384;
        if (range == 1) {
            if (!negative) return f < 16384 ? 5 * f / 2 : (f - 16384) / 2 + 40960;
            return f < 49152 ? f / 2 : (5 * f - 245760) / 2 + 24576;
        }
        return !negative ? (f < 32768 ? 3 * f / 2 : (f - 32768) / 2 + 49152) : 2 * f - 65536;
    };
    // The fixed seed gives the same samples on each run, so a mismatch can be reproduced.
    std::mt19937 random(11);
    for (int32_t range = 0; range <= 2; ++range)
        for (int32_t percent : {-100, -57, -1, 1, 33, 100}) {
            std::vector<uint16_t> row(64);
            for (auto& v : row) v = static_cast<uint16_t>(random());
            auto engine = CFilterColorBalance::apply({{3264, range, percent, 0, 0}});
            const auto out = runPointRow(*engine, row, 1);
            // The weight is a magnitude, since the sign has already chosen the table's branch: -57
            // gives 145, and 100 gives the full 256.
            const int64_t w = std::llabs(int64_t{percent} * 256 / 100);
            for (size_t i = 0; i < row.size(); ++i) {
                const int64_t f = row[i];
                const int64_t l = target(range, percent < 0, f);
                // The division drops the fraction toward zero in both directions, and the engine
                // must match that exactly. With range 0 and f = 1000, 1 percent gives 1000 + 2000
                // / 256 = 1007, and -1 percent gives 1000 - 1000 / 256 = 997.
                EXPECT_EQ(out[i], std::clamp<int64_t>(f + (l - f) * w / 256, 0, 65535))
                    << range << " " << percent << " " << f;
            }
        }
}

TEST(FilterPointRecords, BrightnessContrastValues) {
    auto flat = CFilterContrast::apply({{3273, -256, 64}});  // B = 64 * 65535 / 256 = 16383
    ASSERT_TRUE(flat);
    // Contrast -256 removes every difference between samples, leaving the middle value 32768 plus
    // the brightness shift, 49151.
    for (uint16_t v : runPointRow(*flat, {0, 1000, 40000, 65535})) EXPECT_EQ(v, 32768 + 16383);
    auto none = CFilterContrast::apply({{3273, 0, 0}});
    const std::vector<uint16_t> samples{0, 1, 32768, 65535};
    // Zero contrast and brightness must be an exact identity, including at both ends of the range.
    EXPECT_EQ(runPointRow(*none, samples), samples);
    // Four planes are inks: a brighter image has less ink.
    auto brighter = CFilterContrast::apply({{3273, 0, 100}});
    // Four samples in four planes are one pixel, so each value printed on failure belongs to a
    // different ink.
    const auto inks = runPointRow(*brighter, {40000, 40000, 40000, 40000}, 4);
    for (uint16_t v : inks) EXPECT_LT(v, 40000);
    // Huge record values stay clamped rather than wrapping.
    auto huge = CFilterContrast::apply({{3273, INT32_MAX, INT32_MIN}});
    // The highest contrast and the lowest brightness together push the dark sample down; a wrapped
    // intermediate could have come out bright instead.
    const auto extreme = runPointRow(*huge, {10, 40000});
    EXPECT_EQ(extreme[0], 0);
}

TEST(FilterPointRecords, MakersAreRegistered) {
    registerPointFilterMakers();
    for (int32_t id : {33403, 33404, 33407, 33408, 33455}) {
        auto command = createFilter(id);
        ASSERT_TRUE(command) << id;
        // Besides being buildable, each command must expose its record part, through which
        // parameters are loaded and saved.
        EXPECT_NE(dynamic_cast<FilterRecordPart*>(command.get()), nullptr);
    }
    EXPECT_EQ(createFilter(33407)->macroId(), 506);
}

// The row-wise base hands 32-row blocks of the result rows, clipped at the work area's bottom.
TEST(FilterPointRecords, BlockEngineRewritesResultRowsUpToTheWorkBottom) {
    // With two levels a sample ends at one extreme or the other, so a processed 40000 becomes
    // 65535 and is easy to tell from an untouched one.
    auto engine = CFilterPostalization::apply({{3159, 2}});
    ASSERT_TRUE(engine);
    EXPECT_STREQ(engine->displayName(), "ポスタリゼーション");
    JQ::Pinsel::FilterMargins margins;
    engine->margins(margins);
    EXPECT_EQ(margins.rowStep, 32);
    // Eight columns leave one spare on each side of the six-pixel row, and forty rows leave eight
    // for the second 32-row band.
    constexpr int32_t kStride = 8, kRows = 40;
    std::vector<uint16_t> source(kStride * kRows, 40000), result(source);
    // The row pointers aim at the pixel that rows.x and rows.y name, row 32 and column 1. The
    // three must agree, or the clipping would be applied to the wrong pixels.
    const uint16_t* sourceRow = source.data() + 32 * kStride + 1;
    uint16_t* resultRow = result.data() + 32 * kStride + 1;
    JQ::Pinsel::FilterRows rows;
    rows.stride = kStride;
    rows.width = 6;
    rows.x = 1;
    rows.y = 32;
    // The spans refer to the local pointers, which therefore have to stay alive until processRows
    // returns.
    rows.source = std::span<const uint16_t* const>(&sourceRow, 1);
    rows.result = std::span<uint16_t* const>(&resultRow, 1);
    // The edges are inclusive: 1 .. 6 is six columns, and bottom 35 keeps rows 32 to 35.
    BoundRect work;
    work.left = 1;
    work.right = 6;
    work.top = 0;
    work.bottom = 35;  // four rows of this band lie inside
    JQ::Pinsel::Engine pinsel;
    engine->processRows(pinsel, work, rows);
    for (int32_t y = 32; y < kRows; ++y)
        for (int32_t x = 0; x < kStride; ++x) {
            // Pixels outside must still hold 40000, which catches writes into rows 36 .. 39 or the
            // spare columns 0 and 7.
            const bool inside = y <= 35 && x >= 1 && x <= 6;
            EXPECT_EQ(result[y * kStride + x], inside ? 65535 : 40000) << x << "," << y;
        }
}

// The 40-byte scroll record: little-endian words, colours picked by the background value.
TEST(FilterPointRecords, ScrollRecordPicksTheFillColour) {
    CFilterScroll command;
    EXPECT_EQ(command.paramSize(), 40);
    // The colours go into the class-wide record, so they must be set before saveParams copies it
    // into the blob.
    CFilterScroll::setColors({{{1, 2, 3, 4}, {10, 20, 30, 40}, {100, 200, 300, 400}}});
    std::array<uint8_t, 40> blob{};
    command.saveParams(blob);
    // Bytes 16..23 hold the first colour's four words.
    const std::array<uint8_t, 8> first{1, 0, 2, 0, 3, 0, 4, 0};
    EXPECT_TRUE(std::equal(first.begin(), first.end(), blob.begin() + 16));
    blob[4] = 0x30;  // dx 0x7530 = 30000, clamped to 15000
    blob[5] = 0x75;
    // The value sits in the fourth field, just before the colours. Values count from 1 for this
    // purpose, so 3 names the colour that colourOf finds at index 1.
    blob[12] = 3;  // second colour
    ASSERT_TRUE(command.loadParams(blob));
    auto engine = command.lastEngine();
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->kernel().scrollX(), 15000);
    EXPECT_EQ(engine->kernel().fillMode(), 3);
    EXPECT_EQ(CFilterScroll::colourOf(CFilterScroll::staticRecord(), 1),
              (std::array<uint16_t, 4>{10, 20, 30, 40}));
    blob[12] = 7;
    // Loading checks the size but lets an unknown value such as 7 through; it turns into fill mode
    // 0 when the engine is built.
    ASSERT_TRUE(command.loadParams(blob));
    EXPECT_EQ(command.lastEngine()->kernel().fillMode(), 0);
}
