// The radial mosaic engine: its growth table, the rings it lays, the untouched disc, uniform
// pictures through every cell shape, and fields held to the dialog's ranges.

#include <gtest/gtest.h>

#include <cmath>

#include "filters/third/commands/filter_radiation_mozaic_command.h"
#include "tests/filters/third/twopass_run_support.h"

using namespace twopasstest;

namespace {

using MozaicRecord = CFilterRadiationMozaic::Record;

// Tag, type, centreX, centreY, clearRate, changeRate.
std::unique_ptr<FilterRadiationMozaicWithData> mozaicEngine(int32_t type, int32_t cx, int32_t cy,
                                                            int32_t clear, int32_t change) {
    return CFilterRadiationMozaic::apply(MozaicRecord{{3880, type, cx, cy, clear, change}});
}

}  // namespace

TEST(FilterRadiationMozaic, GrowthTable) {
    const float want[10] = {1.025f, 1.05f, 1.075f, 1.1f, 1.125f, 1.15f, 1.2f, 1.25f, 1.3f, 1.35f};
    for (int32_t rate = 1; rate <= 10; ++rate)
        EXPECT_NEAR(mozaicEngine(0, 50, 50, 50, rate)->growth(), want[rate - 1], 1e-6f) << rate;
    // Rates beyond the dialog's would never end the ring loop (-40) or lay billions of cells.
    EXPECT_FLOAT_EQ(mozaicEngine(0, 50, 50, 50, -40)->growth(), 1.025f);
    EXPECT_FLOAT_EQ(mozaicEngine(0, 50, 50, 50, 1000)->growth(), 1.35f);
}

TEST(FilterRadiationMozaic, RingsReachTheFarCorner) {
    // Centre on a corner: rings run out to the diagonal; with clear rate 0 the first ring has
    // radius 0 and cells of size 1, whose count rounds to none.
    auto engine = mozaicEngine(0, 0, 0, 0, 5);
    const auto cells = engine->layCells(100, 60);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front().ring, 1);
    float farthest = 0;
    for (const auto& c : cells)
        for (const auto& p : c.corners) farthest = std::max(farthest, std::hypot(p.x, p.y));
    EXPECT_GE(farthest, std::hypot(100.0f, 60.0f));
    // Ring r of radius d and cell size c holds trunc((2 pi d + c / 2) / c) cells.
    auto clear = mozaicEngine(0, 50, 50, 100, 5)->layCells(100, 60);
    int32_t ringZero = 0;
    for (const auto& c : clear) ringZero += c.ring == 0;
    EXPECT_EQ(ringZero, int32_t((50 * 6.2831855 + 0) / 1));
}

TEST(FilterRadiationMozaic, UntouchedDiscAndUniformPictures) {
    const Scene s = randomScene(80, 70, {0, 0, 79, 69}, 5, 0, false);
    // Clear rate 50 with the centre in the middle: r0 = 20, nothing is drawn within r0 - 1.
    for (int32_t type : {0, 1, 2}) {
        const auto got = runScene(s, *mozaicEngine(type, 50, 50, 50, 5));
        int32_t changed = 0;  // pixels (x, y)-(x + 1, y + 1) within r0 - 1 - 0.71 stay
        for (int32_t y = 0; y < 70; ++y)
            for (int32_t x = 0; x < 80; ++x) {
                // Distance of the pixel square's centre: coverage reaches its far corner.
                const double d = std::hypot(x + 0.5 - 40.0, y + 0.5 - 35.0);
                if (d < 18.2) {
                    EXPECT_EQ(got[s.at(x, y)], s.pixel(x, y)) << type << " " << x << "," << y;
                }
                if (d > 25.0) changed += !(got[s.at(x, y)] == s.pixel(x, y));
            }
        EXPECT_GT(changed, 1000) << type;
    }
    // A uniform picture keeps its colour under every cell shape (blending equal colours).
    const Scene u = uniformScene(70, 50, {0x1234, 0x8000, 0xFEDC, 0xFFFF});
    for (int32_t type : {0, 1, 2}) {
        const auto got = runScene(u, *mozaicEngine(type, 30, 60, 10, 3));
        for (const Rgba& p : got) {
            EXPECT_NEAR(p.r, 0x1234, 1);
            EXPECT_NEAR(p.g, 0x8000, 1);
            EXPECT_NEAR(p.b, 0xFEDC, 1);
            EXPECT_NEAR(p.a, 0xFFFF, 1);
        }
    }
}

TEST(FilterRadiationMozaic, OutsideFieldsAndTypes) {
    const Scene s = randomScene(50, 40, {0, 0, 49, 39}, 8, 0, false);
    EXPECT_EQ(runScene(s, *mozaicEngine(7, 50, 50, 50, 5)), s.pixels);  // no cells for another type
    EXPECT_EQ(runScene(s, *mozaicEngine(1, -5, 250, 100000, 0)),
              runScene(s, *mozaicEngine(1, 0, 100, 100, 1)));
    EXPECT_EQ(CFilterRadiationMozaic::apply(MozaicRecord{{3881, 0, 50, 50, 50, 5}}), nullptr);
}
