// The thorn kernel: its grid and visiting orders by the worked 100 x 100 numbers, the four face
// shades on a uniform picture, the scan converter's clipping, and the random directions' draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "filters/common/runtime_random.h"
#include "tests/filters/surface/surface_planes_fixture.h"

TEST(ThornGrid, HundredSquareWithCellsOfSixteen) {
    const ThornGrid g = thornGrid(100, 100, 16);
    EXPECT_EQ(g.x0, -6);
    EXPECT_EQ(g.y0, -6);
    EXPECT_EQ(g.nx, 7);
    EXPECT_EQ(g.ny, 7);
    struct Case {
        int32_t direction;
        size_t cells;
        int32_t maxIndex;
    };
    for (const Case c : {Case{kThornOutwards, 49, 6}, Case{kThornInwards, 64, 7},
                         Case{kThornRandom, 64, 7}, Case{9, 49, 6}}) {
        const auto order = thornVisitOrder(g, c.direction);
        EXPECT_EQ(order.size(), c.cells) << c.direction;
        std::set<std::array<int32_t, 2>> unique(order.begin(), order.end());
        EXPECT_EQ(unique.size(), c.cells) << c.direction;
        for (const auto& cell : order) {
            EXPECT_LE(cell[0], c.maxIndex);
            EXPECT_LE(cell[1], c.maxIndex);
        }
    }
    // Outwards ends at the centre, inwards starts there; random begins with the even cells.
    const auto out = thornVisitOrder(g, kThornOutwards);
    EXPECT_EQ(out.front(), (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(out.back(), (std::array<int32_t, 2>{3, 3}));
    const auto in = thornVisitOrder(g, kThornInwards);
    EXPECT_EQ(in.front(), (std::array<int32_t, 2>{2, 3}));
    EXPECT_EQ(in.back(), (std::array<int32_t, 2>{7, 7}));
    const auto random = thornVisitOrder(g, kThornRandom);
    EXPECT_EQ(random[1], (std::array<int32_t, 2>{2, 0}));
    EXPECT_EQ(random[16], (std::array<int32_t, 2>{1, 1}));
    // Two extra cells when the centred grid leaves a remainder on both sides.
    const ThornGrid odd = thornGrid(50, 30, 8);
    EXPECT_EQ(odd.x0, -3);  // (25 - 4) mod 8 - 8
    EXPECT_EQ(odd.nx, 7);   // 6, +1 for the remainder, none as 6 < 8
    EXPECT_EQ(odd.y0, -5);
    EXPECT_EQ(odd.ny, 5);  // 3 + 1 + 1
}

TEST(ThornKernel, ClampsSizeAndStrength) {
    const ThornKernel low(5, -3, 2), high(250, 130, 0);
    EXPECT_EQ(low.cellSize(), 8);
    EXPECT_EQ(low.strength(), 0);
    EXPECT_EQ(high.cellSize(), 200);
    EXPECT_EQ(high.strength(), 100);
}

TEST(ThornKernel, FourFacesShadeAUniformCell) {
    SurfaceFixture f(64, 64, 32);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) f.set(x, y, {30000, 20000, 10000});
    f.reset();
    int32_t begun = 0, steps = 0;
    ASSERT_TRUE(ThornKernel(16, 0, kThornOutwards)
                    .run(f.planes(), {[&](int32_t n) { begun = n; }, [&] { ++steps; }}));
    EXPECT_EQ(begun, 25);  // x0 = -8: 64 / 16 = 4 cells, and 2 x 8 >= 16 adds one
    EXPECT_EQ(steps, 25);
    // The cell at (8, 8) has its apex at (16, 16).
    struct Probe {
        int32_t x, y, offset;
    };
    for (const Probe p :
         {Probe{16, 10, 13107}, Probe{10, 16, 6553}, Probe{16, 21, -13107}, Probe{21, 16, -6553}}) {
        EXPECT_EQ(f.out(0, p.x, p.y), 30000 + p.offset) << p.x << "," << p.y;
        // Blue takes the shade clamped at 0 on the darker faces.
        EXPECT_EQ(f.out(2, p.x, p.y), std::max(0, 10000 + p.offset)) << p.x << "," << p.y;
        EXPECT_EQ(f.outOpacity(p.x, p.y), 0xFFFF);
    }
}

TEST(ThornKernel, GreyLayersAndTransparentCellsStayAsTheyWere) {
    SurfaceFixture grey(40, 40, 20, 1);
    EXPECT_FALSE(ThornKernel(8, 50, kThornRandom).run(grey.planes(), {}));
    EXPECT_EQ(grey.result, grey.source);

    // A transparent 16 x 16 cell among opaque ones: its inside keeps the layer's values.
    SurfaceFixture f(64, 64, 32);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) f.set(x, y, {1000, 2000, 3000});
    for (int32_t y = 24; y < 40; ++y)
        for (int32_t x = 24; x < 40; ++x) {
            f.sourceOpacity[f.at(x, y)] = 0;
            f.set(x, y, {7, 8, 9});
        }
    f.reset();
    ASSERT_TRUE(ThornKernel(16, 0, kThornOutwards).run(f.planes(), {}));
    for (int32_t y = 26; y < 38; ++y)
        for (int32_t x = 26; x < 38; ++x) {
            EXPECT_EQ(f.out(0, x, y), 7) << x << "," << y;
            EXPECT_EQ(f.outOpacity(x, y), 0) << x << "," << y;
        }
}

TEST(ThornKernel, RandomDirectionsDrawOncePerDrawnCellAndRepeatFromTheSameState) {
    auto runFrom = [](uint32_t state) {
        SurfaceFixture f(100, 100, 32);
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 100; ++x)
                f.set(x, y, {uint16_t(x * 600), uint16_t(y * 600), uint16_t((x + y) * 300)});
        f.reset();
        seedRuntimeRandom(state);
        EXPECT_TRUE(ThornKernel(16, 40, kThornRandom).run(f.planes(), {}));
        return std::make_pair(f.result, runtimeRandomState());
    };
    const auto first = runFrom(1);
    const auto again = runFrom(1);
    EXPECT_EQ(first.first, again.first);
    // 64 cells are visited; the eighth column and row lie wholly outside, so 49 are drawn.
    uint32_t state = 1;
    for (int32_t i = 0; i < 49; ++i) state = state * 214013u + 2531011u;
    EXPECT_EQ(first.second, state);
    EXPECT_NE(runFrom(77).first, first.first);
}

TEST(ThornFill, TriangleFillsItsInsideAndNothingOutsideTheArea) {
    SurfaceFixture f(12, 10, 8);
    const std::array<uint16_t, 3> colour{100, 200, 300};
    // Reaches far outside the area on three sides: the guard margins must stay untouched.
    thornFillTriangle(f.planes(), {{{-30, -20}, {40, 4}, {5, 40}}}, colour, 0x1234);
    for (int32_t y = -8; y < 18; ++y)
        for (int32_t x = -8; x < 20; ++x) {
            const bool inside = x >= 0 && x < 12 && y >= 0 && y < 10;
            if (!inside) {
                EXPECT_EQ(f.outOpacity(x, y), 0) << x << "," << y;
                EXPECT_EQ(f.out(0, x, y), 0) << x << "," << y;
            }
        }
    // The middle of the area lies well inside the triangle.
    EXPECT_EQ(f.out(1, 5, 5), 200);
    EXPECT_EQ(f.outOpacity(5, 5), 0x1234);

    // A flat triangle (all three on one row) draws nothing.
    SurfaceFixture flat(12, 10, 8);
    thornFillTriangle(flat.planes(), {{{0, 3}, {5, 3}, {9, 3}}}, colour, 0xFFFF);
    EXPECT_EQ(flat.resultOpacity, flat.sourceOpacity);
}

TEST(ThornFill, RightTriangleRowsSpanTheirEdges) {
    // (0, 0), (8, 0), (0, 8): row y crosses x = 0 and x = 8 - y; the fill runs from 0 to 8 - y
    // (the right end's fraction is 0, so its pixel is filled up to v - 1 = 8 - y).
    SurfaceFixture f(20, 20, 4);
    std::fill(f.resultOpacity.begin(), f.resultOpacity.end(), uint16_t{0});
    thornFillTriangle(f.planes(), {{{0, 0}, {8, 0}, {0, 8}}}, std::array<uint16_t, 3>{9, 9, 9},
                      0xFFFF);
    for (int32_t y = 0; y <= 8; ++y)
        for (int32_t x = 0; x < 20; ++x)
            EXPECT_EQ(f.outOpacity(x, y), x <= 8 - y ? 0xFFFF : 0) << x << "," << y;
    for (int32_t y = 0; y <= 8; ++y) {
        EXPECT_EQ(f.out(0, 0, y), 9);
        EXPECT_EQ(f.out(0, 8 - y, y), 9) << y;
        EXPECT_EQ(f.out(0, 8 - y + 2, y), 0) << y;
    }
}

TEST(ThornFill, FaceCornersSortByRowKeepingTiesInTheirGivenOrder) {
    // Which corner is B decides the edges a row crosses, so ties must keep their order.
    using Corners = std::array<std::array<int32_t, 2>, 3>;
    const struct {
        Corners given, sorted;
    } cases[] = {
        {{{{5, 3}, {1, 3}, {2, 0}}}, {{{2, 0}, {5, 3}, {1, 3}}}},
        {{{{1, 3}, {5, 3}, {2, 0}}}, {{{2, 0}, {1, 3}, {5, 3}}}},
        {{{{7, 1}, {8, 1}, {9, 1}}}, {{{7, 1}, {8, 1}, {9, 1}}}},
        {{{{4, 2}, {6, 0}, {3, 2}}}, {{{6, 0}, {4, 2}, {3, 2}}}},
        {{{{4, 9}, {6, 5}, {3, 1}}}, {{{3, 1}, {6, 5}, {4, 9}}}},
        {{{{4, 5}, {6, 9}, {3, 1}}}, {{{3, 1}, {4, 5}, {6, 9}}}},
        {{{{0, 0}, {1, 0}, {2, -1}}}, {{{2, -1}, {0, 0}, {1, 0}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(thornFace(c.given, {1, 2, 3}, 4).v, c.sorted)
            << c.given[0][0] << "," << c.given[0][1] << " " << c.given[1][0] << "," << c.given[1][1]
            << " " << c.given[2][0] << "," << c.given[2][1];
}
