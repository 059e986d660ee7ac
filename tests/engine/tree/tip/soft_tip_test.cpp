// Soft brush tips: the falloff curve and the round and turned tip planes. Expected coverages
// are worked out by hand from the falloff formula (a Gaussian fade from the hard core to the
// rim), never read back from the code under test.
#include <cfenv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tree/tip/form_base_pen.h"
#include "engine/tree/tip/soft_brush_falloff.h"

namespace {

using JQ::softBrushFalloff;
using JQ::Pinsel::FormBasePen;

TEST(SoftBrushFalloff, CoreFadeAndRim) {
    struct Case {
        double distance, radius;
        int32_t hardness, full, want;
        const char* why;
    };
    const Case cases[] = {
        {2.0, 1.0, 0, 0xFFFF, 0, "beyond the radius"},
        {5.0, 10.0, 50, 0xFFFF, 0xFFFF, "inside the hard core"},
        {1.0, 1.0, 100, 0xFFFF, 0xFFFF, "fully hard: full up to the rim"},
        {10.0, 10.0, 0, 0xFFFF, 729, "at the rim: (65534 e^-4.5) + 1"},
        {7.5, 10.0, 50, 0xFFFF, 21276, "half way through the fade: (65534 e^-1.125) + 1"},
        {0.0, 10.0, 0, 255, 255, "the centre of a soft dab is full on another scale"},
        {std::numeric_limits<double>::quiet_NaN(), 10.0, 0, 0xFFFF, 0xFFFF,
         "no distance: full ink"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(softBrushFalloff(c.distance, c.radius, c.hardness, c.full), c.want) << c.why;
    std::feclearexcept(FE_ALL_EXCEPT);
    softBrushFalloff(std::numeric_limits<double>::quiet_NaN(), 10.0, 50, 255);
    EXPECT_FALSE(std::fetestexcept(FE_INVALID)) << "a distance that is not a number stays quiet";
}

// Records what the pen was asked to prepare.
class RecordingPen : public FormBasePen {
  public:
    void prepareTip(bool subPixel) override { calls.push_back(subPixel); }
    std::vector<bool> calls;
};

uint16_t at(const FormBasePen& pen, int32_t x, int32_t y) {
    return pen.tipPlane->getPixel({x, y});
}

TEST(SoftTip, SizeFollowsTheRadius) {
    struct Case {
        float radius;
        int32_t side;
        const char* why;
    };
    const Case cases[] = {
        {0.5f, 1, "R 0.5: one full sample"},
        {0.0f, 1, "no radius"},
        {std::numeric_limits<float>::quiet_NaN(), 1, "a radius that is not a number"},
        {1.0f, 2, "trunc(2.99)"},
        {1.01f, 3, "trunc(3.01)"},
        {8.0f, 16, "brush size 16"},
    };
    for (const Case& c : cases) {
        RecordingPen pen;
        pen.buildSoftTip(c.radius, 0.0f, 100.0f, 0.0f);
        ASSERT_TRUE(pen.tipPlane) << c.why;
        EXPECT_EQ(pen.tipPlane->width, c.side) << c.why;
        EXPECT_EQ(pen.tipPlane->height, c.side) << c.why;
        EXPECT_EQ(pen.tipPlane->tag, 1) << c.why;
        if (c.side == 1) {
            EXPECT_EQ(at(pen, 0, 0), 0xFFFF) << c.why;
        }
    }
}

TEST(SoftTip, OddRoundTipMeasuresFromHalfAPixel) {
    RecordingPen pen;
    pen.buildSoftTip(1.01f, 0.0f, 100.0f, 0.0f);
    ASSERT_EQ(pen.tipPlane->width, 3);
    // Centre at distance 0.1, edge neighbours 0.6, corners sqrt(0.5) + 0.1, radius 1.01.
    const uint16_t want[3][3] = {
        {3703, 13390, 3703},
        {13390, 62706, 13390},
        {3703, 13390, 3703},
    };
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(at(pen, x, y), want[y][x]) << x << "," << y;
    EXPECT_FLOAT_EQ(pen.tipRadius, 1.01f);
}

TEST(SoftTip, EvenRoundTipIsMirroredAboutItsCentre) {
    RecordingPen pen;
    pen.buildSoftTip(8.0f, 30.0f, 100.0f, 0.0f);
    ASSERT_EQ(pen.tipPlane->width, 16);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            ASSERT_EQ(at(pen, x, y), at(pen, 15 - x, y)) << x << "," << y;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            ASSERT_EQ(at(pen, x, y), at(pen, x, 15 - y)) << x << "," << y;
    // (8, 8) and its mirrors at distance 0.1, inside the 30 % core.
    for (const auto& [x, y] : {std::pair{8, 8}, {7, 8}, {8, 7}, {7, 7}})
        EXPECT_EQ(at(pen, x, y), 0xFFFF);
    EXPECT_EQ(at(pen, 15, 8), 2754);  // distance 7.1
    EXPECT_EQ(at(pen, 0, 7), 2754);
    EXPECT_EQ(at(pen, 15, 15), 0);  // corner: sqrt(98) + 0.1 is beyond 8
}

TEST(SoftTip, HalfAspectReachesHalfAsFarAcross) {
    RecordingPen pen;
    pen.buildSoftTip(8.0f, 0.0f, 50.0f, 0.0f);
    ASSERT_EQ(pen.tipPlane->width, 16);
    // Along x the distance is |x|, across it 2|y|; the fade runs out at R + 0.2 = 8.2.
    const uint16_t alongX[] = {65535, 61292, 50143, 35883, 22461, 12299, 5891, 2468};
    for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(at(pen, 8 + x, 8), alongX[x]) << x;
    EXPECT_EQ(at(pen, 0, 8), 905);  // x = -8
    const uint16_t acrossY[] = {65535, 50143, 22461, 5891, 905, 0, 0, 0};
    for (int32_t y = 0; y < 8; ++y) {
        EXPECT_EQ(at(pen, 8, 8 + y), acrossY[y]) << y;
        EXPECT_EQ(at(pen, 8, 8 - y), acrossY[y]) << -y;
    }
}

TEST(SoftTip, RoundTipIgnoresTheAngle) {
    RecordingPen straight, turned;
    straight.buildSoftTip(5.5f, 20.0f, 100.0f, 0.0f);
    turned.buildSoftTip(5.5f, 20.0f, 100.0f, 37.0f);
    ASSERT_EQ(straight.tipPlane->width, turned.tipPlane->width);
    for (int32_t y = 0; y < straight.tipPlane->height; ++y)
        for (int32_t x = 0; x < straight.tipPlane->width; ++x)
            ASSERT_EQ(at(straight, x, y), at(turned, x, y)) << x << "," << y;
}

TEST(SoftTip, EveryBuildReplacesTheTipAndPreparesIt) {
    RecordingPen pen;
    pen.buildSoftTip(4.0f, 100.0f, 100.0f, 0.0f);
    EXPECT_EQ(pen.tipPlane->width, 8);
    EXPECT_EQ(at(pen, 0, 3), 0xFFFF);  // distance 3.1: full up to the rim when fully hard
    EXPECT_EQ(at(pen, 0, 0), 0);       // distance sqrt(18) + 0.1 is beyond 4
    pen.buildSoftTip(0.25f, 40.0f, 60.0f, 10.0f);
    EXPECT_EQ(pen.tipPlane->width, 1);
    EXPECT_FLOAT_EQ(pen.tipRadius, 0.25f);
    EXPECT_EQ(pen.calls, (std::vector<bool>{false, true}));  // sub-pixel copies unless hard
}

}  // namespace

// Only 0 to 100 means anything for the hardness: a value beyond (a damaged record's density) is
// a fully hard tip, and a negative one a fully soft tip, never an out-of-range conversion.
TEST(SoftTip, HardnessBeyondItsRangeIsHeldToIt) {
    for (const auto& [beyond, within] : {std::pair{2147483647.0f, 100.0f}, {-5.0f, 0.0f}}) {
        RecordingPen held, limit;
        held.buildSoftTip(8.0f, beyond, 100.0f, 0.0f);
        limit.buildSoftTip(8.0f, within, 100.0f, 0.0f);
        ASSERT_EQ(held.tipPlane->width, limit.tipPlane->width);
        for (int32_t y = 0; y < limit.tipPlane->height; ++y)
            for (int32_t x = 0; x < limit.tipPlane->width; ++x)
                ASSERT_EQ(at(held, x, y), at(limit, x, y)) << beyond << " at " << x << "," << y;
    }
}
