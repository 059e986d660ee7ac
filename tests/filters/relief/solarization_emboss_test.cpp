// Solarisation's two sides and its record coding; the emboss kernels against a correlation
// written in the test, mid-grey on flat areas, and the kept opacity.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/pinsel/engine.h"
#include "filters/relief/relief_commands.h"
#include "tests/filters/relief/relief_test_rows.h"

namespace {

// Runs solarisation and emboss directly on row views that point into a small picture's planes, so
// whatever a filter writes can be read back from the picture at once. Solarisation is checked
// against a table of borderline samples and against every 16-bit value; emboss is checked by
// adding up the 3 x 3 neighbourhood again for each pixel. Emboss needs the pixels around its area,
// so its calls stay one pixel inside the picture's border.
BoundRect reliefRect(int32_t l, int32_t t, int32_t r, int32_t b) {
    BoundRect rect;
    rect.set(l, t, r, b, false);
    return rect;
}

}  // namespace

TEST(Solarization, RecordSidesInvertTheirHalves) {
    struct Case {
        int32_t side;
        uint16_t in, out;
    };
    // 0x8000 belongs to both halves, so either side turns it into 0x7FFF, while 0x7FFF and 0x8001
    // each flip on one side only. Sides 7 and -1 act like side 0.
    const Case cases[] = {
        {0, 0, 65535},     {0, 0x8000, 0x7FFF}, {0, 0x8001, 0x8001}, {0, 0x7FFF, 0x8000},
        {0, 65535, 65535}, {1, 0x7FFF, 0x7FFF}, {1, 0x8000, 0x7FFF}, {1, 65535, 0},
        {1, 0, 0},         {1, 0x8001, 0x7FFE}, {7, 0, 65535},       {-1, 0x8001, 0x8001},
    };
    JQ::Pinsel::Engine engine;
    for (const Case& c : cases) {
        auto filter = CFilterSolarization::apply({{3250, c.side}});
        ASSERT_TRUE(filter);
        EffectTestPicture p(5, 3);
        p.fill({c.in, c.in, c.in}, 1234);
        ReliefRows rows(p);
        const BoundRect work = reliefRect(0, 0, 4, 2);
        // One call has to cover all three rows of the work area; the loop below checks each of
        // them.
        filter->processRows(engine, work, rows.row(0));  // a block of rows from row 0
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 5; ++x) {
                for (int32_t k = 0; k < 3; ++k)
                    ASSERT_EQ(p.out(k, x, y), c.out) << c.side << " " << c.in;
                ASSERT_EQ(p.outAlpha(x, y), 1234);
            }
        EXPECT_TRUE(p.paddingIntact());
    }
    EXPECT_FALSE(CFilterSolarization::apply({{3251, 0}}));
    EXPECT_STREQ(CFilterSolarization::apply({{3250, 0}})->displayName(), "ソラリゼーション");
}

// The row form against the rule, for every sample value of both sides.
TEST(Solarization, RowFormInvertsExactlyItsHalfOfEveryValue) {
    std::vector<uint16_t> all(65536);
    for (size_t v = 0; v < all.size(); ++v) all[v] = static_cast<uint16_t>(v);
    for (const int32_t mode : {kSolarizeBright, kSolarizeDark}) {
        // solarizeRow inverts in place, so each mode needs a fresh copy in which the index is
        // still the value.
        std::vector<uint16_t> row = all;
        FilterSolarization::solarizeRow(mode, row);
        for (uint32_t v = 0; v < 65536; ++v) {
            const bool flips = mode == kSolarizeBright ? v >= 32768 : v <= 32768;
            ASSERT_EQ(row[v], flips ? 65535 - v : v) << "mode " << mode << " value " << v;
        }
    }
}

TEST(Solarization, OnlyThreeChannelLayersChange) {
    JQ::Pinsel::Engine engine;
    for (int32_t channels : {1, 4}) {
        EffectTestPicture p(4, 2, channels);
        // Black would turn to 65535 if side 0 inverted it, so a 0 afterwards shows that the layer
        // was passed over.
        std::vector<uint16_t> colour(static_cast<size_t>(channels), 0);
        p.fill(colour, 0xFFFF);
        ReliefRows rows(p);
        CFilterSolarization::apply({{3250, 0}})
            ->processRows(engine, reliefRect(0, 0, 3, 1), rows.row(0));
        EXPECT_EQ(p.out(0, 1, 1), 0) << channels;
    }
}

TEST(Emboss, EveryDirectionIsTheCorrelationPlusMidGrey) {
    JQ::Pinsel::Engine engine;
    for (int32_t direction = -1; direction <= 8; ++direction) {
        auto filter = CFilterEmboss::apply({{3207, direction}});
        ASSERT_TRUE(filter);
        // Directions -1 and 8 fall back to 0.
        const int32_t d = direction >= 0 && direction <= 7 ? direction : 0;
        EXPECT_EQ(filter->direction(), d);
        // The weights, clockwise from up: the side the light comes from weighs +1.
        static const std::array<std::array<int32_t, 9>, 8> kWant{{
            {1, 1, 1, 0, 0, 0, -1, -1, -1},
            {0, 1, 1, -1, 0, 1, -1, -1, 0},
            {-1, 0, 1, -1, 0, 1, -1, 0, 1},
            {-1, -1, 0, -1, 0, 1, 0, 1, 1},
            {-1, -1, -1, 0, 0, 0, 1, 1, 1},
            {0, -1, -1, 1, 0, -1, 1, 1, 0},
            {1, 0, -1, 1, 0, -1, 1, 0, -1},
            {1, 1, 0, 1, 0, -1, 0, -1, -1},
        }};
        const auto& w = kWant[static_cast<size_t>(d)];
        EffectTestPicture p(12, 9);
        p.randomise(static_cast<uint32_t>(40 + direction), false);
        ReliefRows rows(p);
        // The area is columns 1 to 10 and rows 1 to 7 of a 12 x 9 picture, so each pixel has all
        // eight neighbours.
        for (int32_t y = 1; y < 8; ++y)
            filter->processRows(engine, reliefRect(1, 1, 10, 7), rows.row(y, 1, 10));
        for (int32_t y = 1; y < 8; ++y)
            for (int32_t x = 1; x < 11; ++x) {
                for (int32_t k = 0; k < 3; ++k) {
                    // Each kernel's weights add up to 0, so only differences move the result away
                    // from 0x8000. In direction 0, a row of 40000 above and 30000 below gives
                    // 32768 + 3 x 10000 = 62768; a gap of 20000 would give 92768 and is clamped to
                    // 65535.
                    int64_t sum = 0x8000;
                    for (int32_t i = 0; i < 9; ++i)
                        sum += w[static_cast<size_t>(i)] * p.in(k, x + i % 3 - 1, y + i / 3 - 1);
                    ASSERT_EQ(p.out(k, x, y), std::clamp<int64_t>(sum, 0, 65535))
                        << direction << " at " << x << "," << y;
                }
                ASSERT_EQ(p.outAlpha(x, y), p.inAlpha(x, y));
            }
    }
    EXPECT_FALSE(CFilterEmboss::apply({{3206, 0}}));
}

TEST(Emboss, FlatAreasBecomeExactlyMidGrey) {
    JQ::Pinsel::Engine engine;
    EffectTestPicture p(6, 6);
    p.fill({100, 40000, 65535}, 0xFFFF);
    ReliefRows rows(p);
    auto filter = CFilterEmboss::apply(CFilterEmboss::defaultRecord());
    for (int32_t y = 1; y < 5; ++y)
        filter->processRows(engine, reliefRect(1, 1, 4, 4), rows.row(y, 1, 4));
    // Clamping after each cell would miss mid-grey in the channel at 65535, so it has to wait for
    // the full sum.
    for (int32_t y = 1; y < 5; ++y)
        for (int32_t x = 1; x < 5; ++x)
            for (int32_t k = 0; k < 3; ++k) ASSERT_EQ(p.out(k, x, y), 0x8000);
    // The driver asks for one pixel around and commits the colour only.
    JQ::Pinsel::FilterMargins m;
    filter->margins(m);
    EXPECT_EQ(m.top + m.bottom + m.left + m.right, 4);
    EXPECT_EQ(m.commitMode, static_cast<int32_t>(JQ::Pinsel::MatrixCommit::channelsOnly));
}

// Transparent or unselected neighbours are left out of the sums; a transparent pixel without a
// counted neighbour and an unselected one keep the source. Rows 27 wide run whole groups of
// columns and a remainder.
TEST(Emboss, TransparentAndUnselectedCellsAreLeftOutOfTheSums) {
    JQ::Pinsel::Engine engine;
    for (int32_t direction = 0; direction <= 7; ++direction) {
        auto filter = CFilterEmboss::apply({{3207, direction}});
        ASSERT_TRUE(filter);
        // The weights come from the filter itself; this test is about which cells they are applied
        // to.
        const std::array<int16_t, 9> w = FilterEmboss::weightsFor(direction);
        EffectTestPicture p(29, 7);
        p.randomise(static_cast<uint32_t>(90 + direction));
        p.punchMask(static_cast<uint32_t>(7 + direction));
        // A transparent patch, so some transparent pixels have no counted neighbour.
        for (int32_t y = 2; y < 6; ++y)
            for (int32_t x = 10; x < 15; ++x) p.sourceOpacity[p.at(x, y)] = 0;
        p.reset();
        // Expected values come from this copy, taken before the run, so nothing the filter writes
        // can reach them.
        const EffectTestPicture before = p;
        ReliefRows rows(p);
        for (int32_t y = 1; y < 6; ++y)
            filter->processRows(engine, reliefRect(1, 1, 27, 5), rows.row(y, 1, 27));
        const auto counts = [&](int32_t x, int32_t y) {
            return before.mask[before.at(x, y)] != 0 && before.inAlpha(x, y) != 0;
        };
        for (int32_t y = 1; y < 6; ++y)
            for (int32_t x = 1; x < 28; ++x) {
                // Stays false when all nine cells drop out, as for columns 11 to 13 of rows 3 and
                // 4 inside the transparent patch.
                bool any = false;
                std::array<int64_t, 3> sums{0x8000, 0x8000, 0x8000};
                for (int32_t i = 0; i < 9; ++i) {
                    const int32_t cx = x + i % 3 - 1, cy = y + i / 3 - 1;
                    // A left-out cell isn't replaced, so the weights no longer cancel: on a flat
                    // 10000 in direction 0, losing the upper left cell gives 32768 - 10000 = 22768
                    // instead of mid-grey.
                    if (!counts(cx, cy)) continue;
                    any = true;
                    for (size_t k = 0; k < 3; ++k)
                        sums[k] += w[static_cast<size_t>(i)] *
                                   int64_t{before.in(static_cast<int32_t>(k), cx, cy)};
                }
                // A transparent pixel still gets a colour when a neighbour counts, but its opacity
                // stays 0. An unselected pixel keeps its source even when neighbours count.
                const bool writes =
                    before.mask[before.at(x, y)] != 0 && (before.inAlpha(x, y) != 0 || any);
                for (int32_t k = 0; k < 3; ++k) {
                    const int64_t want =
                        writes ? std::clamp<int64_t>(sums[static_cast<size_t>(k)], 0, 65535)
                               : before.in(k, x, y);
                    ASSERT_EQ(p.out(k, x, y), want)
                        << "direction " << direction << " at " << x << "," << y;
                }
                ASSERT_EQ(p.outAlpha(x, y), before.inAlpha(x, y));
            }
        EXPECT_TRUE(p.paddingIntact());
    }
}
