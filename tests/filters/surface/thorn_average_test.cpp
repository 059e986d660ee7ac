// A thorn cell's average eight samples at a time against one at a time, on random pictures whose
// selection and opacity have holes, for every cell size with and without a tail past the eights,
// and against sums worked out here for a small cell.

#include <gtest/gtest.h>

#include <random>

#include "filters/surface/thorn_average.h"
#include "tests/filters/surface/surface_planes_fixture.h"

TEST(ThornAverage, EightsMatchSampleBySample) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> value(0, 65535), pick(0, 3);
    for (const int32_t size : {8, 9, 15, 16, 17, 23, 24, 31, 40, 200}) {
        SurfaceFixture f(size + 13, size + 5, 2 * size);
        const auto rows = static_cast<int32_t>(f.coverage.size() / static_cast<size_t>(f.stride));
        for (int32_t y = 0; y < rows; ++y)
            for (int64_t x = 0; x < f.stride; ++x) {
                const auto at = static_cast<size_t>(y * f.stride + x);
                for (auto& plane : f.source) plane[at] = static_cast<uint16_t>(value(random));
                // A quarter each unselected and transparent; the rest anything, 65535 often.
                f.coverage[at] = pick(random) == 0 ? 0 : static_cast<uint16_t>(value(random) | 1);
                const int32_t kind = pick(random);
                f.sourceOpacity[at] = kind == 0   ? 0
                                      : kind == 1 ? 65535
                                                  : static_cast<uint16_t>(value(random));
            }
        const SurfacePlanes p = f.planes();
        for (const std::array<int32_t, 2> at :
             {std::array<int32_t, 2>{0, 0}, {-size, -size}, {13, 5}, {-3, 2}, {7, -size + 1}}) {
            const ThornCell fast = thornAverage(p, at[0], at[1], size);
            const ThornCell plain = thornAveragePlain(p, at[0], at[1], size);
            EXPECT_EQ(fast.colour, plain.colour) << size << " at " << at[0] << "," << at[1];
            EXPECT_EQ(fast.opacity, plain.opacity) << size << " at " << at[0] << "," << at[1];
        }
    }
}

TEST(ThornAverage, SumsOverTheSelectedAndOpaqueSamples) {
    // A 9 x 9 cell (an eight and a tail per row) of colour (x, 2y, 100) and opacity 1000 + x,
    // with column 0 unselected and row 1 transparent.
    SurfaceFixture f(9, 9, 18);
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 9; ++x) {
            f.set(x, y, {uint16_t(x), uint16_t(2 * y), 100});
            f.sourceOpacity[f.at(x, y)] = y == 1 ? 0 : uint16_t(1000 + x);
            f.coverage[f.at(x, y)] = x == 0 ? 0 : 0xFFFF;
        }
    // Taking part: columns 1..8, 72 samples; opaque: 64 of them (row 1 left out).
    // Opacity: 8 rows x (1001 + .. + 1008) / 72 = 8 x 8036 / 72 = 892.
    // Colour: x averages 288 / 64 = 4, 2y averages 8 x 70 / 64 = 8 (y = 1 left out), 100.
    for (const auto& cell :
         {thornAverage(f.planes(), 0, 0, 9), thornAveragePlain(f.planes(), 0, 0, 9)}) {
        EXPECT_EQ(cell.opacity, 892);
        EXPECT_EQ(cell.colour, (std::array<uint16_t, 3>{4, 8, 100}));
    }
    f.active[f.at(0, 0)] = 0;
    EXPECT_EQ(thornAverage(f.planes(), 0, 0, 9).opacity, 0);
}
