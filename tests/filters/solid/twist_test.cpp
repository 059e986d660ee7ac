// The twist engine against a per-cell reference written from the turn rules: every direction
// and the random one, with holes in the selection and random opacity; turning by 180 degrees
// twice gives the picture back.

#include <gtest/gtest.h>

#include "filters/common/runtime_random.h"
#include "filters/solid/engines/filter_twist.h"
#include "tests/filters/solid/solid_band_fixture.h"

namespace {

using solidtest::ReferenceRandom;
using solidtest::SolidBandFixture;

// Where the source pixel (u, v) of a d x d cell goes for a turn.
std::pair<int32_t, int32_t> twistTarget(int32_t turn, int32_t d, int32_t u, int32_t v) {
    if (turn == 0) return {d - 1 - v, u};
    if (turn == 1) return {d - 1 - u, d - 1 - v};
    return {v, d - 1 - u};
}

// Runs the engine band by band over the fixture.
void twistAll(FilterTwist& engine, SolidBandFixture& f) {
    int32_t top = 0, bottom = 0, left = 0, right = 0, rows = 0, mode = 1;
    engine.getMargins(top, bottom, left, right, rows, mode);
    ASSERT_EQ(rows, engine.cellSize);
    ASSERT_LE(right, f.margin);
    for (int32_t y0 = 0; y0 < f.height; y0 += rows) engine.turnBand(f.band(y0, rows));
}

struct TwistCase {
    int32_t width, height, size, direction;
    const char* why;
};

TEST(Twist, CellsTurnAsTheReferenceSays) {
    const TwistCase cases[] = {
        {24, 16, 8, 0, "90 degrees, whole cells"},
        {25, 19, 6, 1, "180 degrees, cells cut at the right and bottom edges"},
        {20, 20, 7, 2, "270 degrees"},
        {30, 21, 5, 3, "random per cell"},
        {13, 9, 200, 1, "one cell wider than the band, reaching into the margin"},
    };
    for (const TwistCase& c : cases) {
        SolidBandFixture f(c.width, c.height, c.size + 1);
        f.randomise(7 + c.size, true);
        FilterTwist engine;
        engine.cellSize = c.size;
        engine.direction = c.direction;
        seedRuntimeRandom(4321);
        twistAll(engine, f);

        // The reference: an image with the driver's copy of the source, then every cell.
        const int32_t d = c.size;
        ReferenceRandom random{4321};
        std::vector<std::array<uint16_t, 4>> want(size_t(c.width) * size_t(c.height));
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x)
                for (size_t k = 0; k < 4; ++k) want[size_t(y * c.width + x)][k] = f.in(k, x, y);
        for (int32_t y0 = 0; y0 < c.height; y0 += d)
            for (int32_t i = 0; i <= c.width / d; ++i) {
                const int32_t x0 = i * d;
                const int32_t turn = c.direction == 3 ? random.next() % 3 : c.direction;
                for (int32_t v = 0; v < d; ++v)
                    for (int32_t u = 0; u < d; ++u) {
                        const auto [tx, ty] = twistTarget(turn, d, u, v);
                        const int32_t X = x0 + tx, Y = y0 + ty;
                        if (X >= c.width || Y >= c.height) continue;
                        const bool inside = x0 + u < c.width && y0 + v < c.height;
                        auto& out = want[size_t(Y * c.width + X)];
                        // Outside the picture the buffers hold transparent black, unselected.
                        for (size_t k = 0; k < 3; ++k)
                            out[k] = inside ? f.in(k, x0 + u, y0 + v) : 0;
                        const uint32_t mask = y0 + v < c.height ? f.selected(x0, y0 + v) : 0;
                        out[3] =
                            inside ? uint16_t(uint32_t(f.in(3, x0 + u, y0 + v)) * mask / 65535) : 0;
                    }
            }
        int64_t bad = 0;
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                const auto& w = want[size_t(y * c.width + x)];
                for (size_t k = 0; k < 3; ++k) bad += f.out(k, x, y) != w[k];
                bad += f.outOpacity(x, y) != w[3];
            }
        EXPECT_EQ(bad, 0) << c.why;
    }
}

TEST(Twist, HalfTurnTwiceGivesThePictureBackAndOddDirectionsTurnNothing) {
    SolidBandFixture f(36, 24, 13);
    f.randomise(99, false);
    FilterTwist engine;
    engine.cellSize = 12;
    engine.direction = 1;
    twistAll(engine, f);
    // The turned picture becomes the next source.
    f.source = f.result;
    f.sourceOpacity = f.resultOpacity;
    twistAll(engine, f);
    SolidBandFixture original(36, 24, 13);
    original.randomise(99, false);
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 36; ++x) {
            for (size_t k = 0; k < 3; ++k) ASSERT_EQ(f.out(k, x, y), original.in(k, x, y));
            ASSERT_EQ(f.outOpacity(x, y), original.in(3, x, y));
        }

    for (int32_t direction : {4, -1}) {
        SolidBandFixture g(20, 10, 6);
        g.randomise(3, true);
        FilterTwist odd;
        odd.cellSize = 5;
        odd.direction = direction;
        twistAll(odd, g);
        EXPECT_EQ(g.result, g.source) << direction;
        EXPECT_EQ(g.resultOpacity, g.sourceOpacity) << direction;
    }
}

}  // namespace
