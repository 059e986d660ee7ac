/*
 * Checks the small building blocks under the solid engines: vector normalising, the default light,
 * the three-word colour and the cell averages. The first three tests work on values built in place
 * and compare fields and sizes. The averaging test fills a SolidBandFixture, resets it, takes a
 * band from it and hands that band to averageCellSpans or averageCellBlock. Its expected values
 * show which pixels count towards colour and which towards opacity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "filters/solid/base/light3d.h"
#include "filters/solid/base/rgb48.h"
#include "filters/solid/base/solid_cells.h"
#include "filters/solid/base/vector3.h"
#include "tests/filters/solid/solid_band_fixture.h"

namespace {

struct NormalizeCase {
    Vector3 in;
    Vector3 want;
    const char* why;
};

TEST(SolidBase, NormalizeDividesByTheLengthAndKeepsTheZeroVector) {
    // The light vector (-1, 1, 1) has length sqrt(3), so each component becomes 1 / sqrt(3) with
    // its sign kept.
    const float third = static_cast<float>(1.0 / std::sqrt(3.0));
    const NormalizeCase cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}, "3-4-5 triangle"},
        {{-1, 1, 1}, {-third, third, third}, "the default light vector"},
        {{0, 0, -2000}, {0, 0, -1}, "a view ray along the axis"},
        {{0, 0, 0}, {0, 0, 0}, "zero vector stays unchanged"},
        {{1e-30f, 0, 0}, {1e-30f, 0, 0}, "squared length underflows to 0: unchanged"},
    };
    for (const auto& c : cases) {
        Vector3 v = c.in;
        v.normalize();
        EXPECT_NEAR(v.x, c.want.x, 1e-6f) << c.why;
        EXPECT_NEAR(v.y, c.want.y, 1e-6f) << c.why;
        EXPECT_NEAR(v.z, c.want.z, 1e-6f) << c.why;
        // Dividing a zero vector by its length would be 0 / 0, which is NaN; the two unchanged
        // cases guard against that.
        EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z)) << c.why;
    }
}

TEST(SolidBase, LightStartsAtTheDefaultsAndHoldsTwelveFloats) {
    const Light3D light;
    // Twelve floats exactly means no padding and no hidden members between the four triples.
    EXPECT_EQ(sizeof(Light3D), 12 * sizeof(float));
    const float want[12] = {-100, 100, 100, -1, 1, 1, 1, 1, 1, 0.3f, 0.3f, 0.3f};
    const float got[12] = {light.position.x,  light.position.y,  light.position.z,
                           light.direction.x, light.direction.y, light.direction.z,
                           light.color.r,     light.color.g,     light.color.b,
                           light.ambient.r,   light.ambient.g,   light.ambient.b};
    // The defaults are stored constants and not computed, so they are compared exactly.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(got[i], want[i]) << "float " << i;
}

TEST(SolidBase, ColourOfThreeWords) {
    const RGB48 colour(1, 0x8000, 65535);
    // Three 16-bit words, packed without padding.
    EXPECT_EQ(sizeof(RGB48), 6u);
    EXPECT_EQ(colour.r, 1);
    EXPECT_EQ(colour.g, 0x8000);
    EXPECT_EQ(colour.b, 65535);
}

}  // namespace

namespace {

using solidtest::SolidBandFixture;

TEST(SolidCells, AveragesCountSelectedPixelsAndSumInSixtyFourBits) {
    // A white triangle-sized cell of 200 rows x 399 columns: 79 800 x 65535 passes 2^32.
    SolidBandFixture big(399, 200, 1);
    for (auto& plane : big.source) std::fill(plane.begin(), plane.end(), 0xFFFF);
    big.reset();
    std::vector<CellSpan> spans;
    // The last column of a span is included: 0 to 398 is 399 pixels.
    for (int32_t y = 0; y < 200; ++y) spans.push_back({y, 0, 398});
    const CellAverage white = averageCellSpans(big.band(0, 200), spans);
    // The true sum is 5229693000. Kept in 32 bits it would wrap to 934725704 and the average would
    // come out as 11713.
    EXPECT_EQ(white.colour, (std::array<uint16_t, 3>{65535, 65535, 65535}));
    EXPECT_EQ(white.opacity, 65535);

    // Four pixels: (10, 20, 30) opaque, (50, 60, 70) at half opacity, one transparent and one
    // unselected. Colours over the two visible ones, opacity over the three selected ones.
    SolidBandFixture small(2, 2, 2);
    small.set(0, 0, {10, 20, 30});
    small.set(1, 0, {50, 60, 70});
    small.set(0, 1, {1000, 1000, 1000});
    small.set(1, 1, {9000, 9000, 9000});
    small.sourceOpacity[small.at(1, 0)] = 0x8000;
    small.sourceOpacity[small.at(0, 1)] = 0;
    small.coverage[small.at(1, 1)] = 0;
    small.reset();
    const CellAverage mixed = averageCellBlock(small.band(0, 2), 0, 0, 2, 2);
    // (10 + 50) / 2 = 30 shows that colours are not weighted by opacity; weighting would pull the
    // result towards 10.
    EXPECT_EQ(mixed.colour, (std::array<uint16_t, 3>{30, 40, 50}));
    EXPECT_EQ(mixed.opacity, (65535 + 0x8000 + 0) / 3);

    // A block wholly in the unselected margin: nothing counts, every average is 0.
    const CellAverage none = averageCellBlock(small.band(0, 2), -2, -2, 2, 2);
    // With no pixel counted there is nothing to divide by, so 0 is the defined answer.
    EXPECT_EQ(none.colour, (std::array<uint16_t, 3>{0, 0, 0}));
    EXPECT_EQ(none.opacity, 0);
}

}  // namespace
