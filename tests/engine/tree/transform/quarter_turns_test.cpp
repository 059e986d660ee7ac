// Quarter turns against the exact sample mapping, and the tiles they skip.
#include <gtest/gtest.h>

#include "engine/tree/transform/quarter_turns.h"
#include "engine/tree/transform/tile_turns.h"
#include "tests/engine/tree/transform/transform_test_support.h"

namespace quarter_turns_test {

using namespace transformtest;

// Where source (x, y) of a w x h bitmap lands after turns clockwise quarter turns.
IntPoint turnedPlace(int turns, int w, int h, int x, int y) {
    // Brings any count into 0 to 3, negative ones too: -1 % 4 is -1 in C++, then 3, then 3; 5
    // gives 1.
    switch (((turns % 4) + 4) % 4) {
        case 0:
            return {x, y};
        case 1:
            // The height becomes the width: in a 100 x 40 bitmap the corner (0, 0) goes to (39,
            // 0), top right of the 40 x 100 result.
            return {h - 1 - y, x};
        case 2:
            return {w - 1 - x, h - 1 - y};
        default:
            // Three clockwise turns equal one counter-clockwise: (0, 0) of 100 x 40 goes to (0,
            // 99), bottom left.
            return {y, w - 1 - x};
    }
}

class QuarterTurns : public ::testing::TestWithParam<int> {};

TEST_P(QuarterTurns, EverySampleGoesToItsTurnedPlace) {
    const int turns = GetParam();
    auto layer = paintedLayer(100, 40, true);
    // A non-zero offset, so that the check at the end can tell a kept offset from a reset one.
    layer->setOffset({5, 7}, false);
    auto turned = JQ::createRotated90(*layer, turns, true);
    ASSERT_TRUE(turned);
    const bool odd = (((turns % 4) + 4) % 4) % 2 == 1;
    EXPECT_EQ(turned->width, odd ? 40 : 100);
    EXPECT_EQ(turned->height, odd ? 100 : 40);
    ASSERT_TRUE(turned->opequePlane);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            // Walks the source and looks up each target place, so a sample that went astray is
            // reported by its source position.
            const IntPoint to = turnedPlace(turns, 100, 40, x, y);
            ASSERT_EQ(pixelAt(*turned, to.x, to.y), paintedPixel(x, y, true))
                << "turns " << turns << " at " << x << "," << y;
        }
    }
    // A copy keeps the offset; a turned bitmap starts at (0, 0).
    const IntPoint want = (((turns % 4) + 4) % 4) == 0 ? IntPoint{5, 7} : IntPoint{0, 0};
    EXPECT_EQ(turned->offset.x, want.x);
    EXPECT_EQ(turned->offset.y, want.y);
}

// 4, 5 and -1 must act as 0, 1 and 3.
INSTANTIATE_TEST_SUITE_P(Turns, QuarterTurns, ::testing::Values(0, 1, 2, 3, 4, 5, -1));

TEST(QuarterTurnsTiles, TransparentTileStaysZeroInEveryChannel) {
    auto layer = makeLayer(128, 64, true);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            setPixel(*layer, x, y, x < 64 ? Pixel{9, 9, 9, 0} : Pixel{5, 6, 7, 0xFFFF});
    layer->opequePlane->compact();  // the left opacity tile becomes a uniform 0
    auto turned = JQ::createRotated90(*layer, 1, true);
    ASSERT_TRUE(turned);
    // Target (10, 10) comes from source (10, 53), whose colour 9 lay under zero opacity and is not
    // carried over.
    EXPECT_EQ(pixelAt(*turned, 10, 10), (Pixel{0, 0, 0, 0}));  // from the left tile
    EXPECT_EQ(pixelAt(*turned, 10, 100), (Pixel{5, 6, 7, 0xFFFF}));
}

TEST(QuarterTurnsTiles, WithoutOpacityEveryTileMoves) {
    auto layer = paintedLayer(70, 65, false);
    auto turned = JQ::createRotated90(*layer, 3, true);
    ASSERT_TRUE(turned);
    EXPECT_FALSE(turned->opequePlane);
    // Three turns send (69, 64) to (64, 69 - 69). This is the last source pixel, in the partial
    // tile at the corner, 6 samples wide and 1 high.
    EXPECT_EQ(pixelAt(*turned, 64, 0), paintedPixel(69, 64, false));
}

}  // namespace quarter_turns_test

namespace tile_turns_test {

// Every turn and mirror of one random tile against the sample mapping written out here.
TEST(TileTurns, RandomTileAgainstTheMapping) {
    JQ::PixBlk16 source(0);
    // A fixed seed gives the same noise on every run; unsigned overflow wraps, and the upper 16
    // bits become the sample.
    uint32_t seed = 99;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            source.setSample(x, y, uint16_t((seed = seed * 1664525u + 1013904223u) >> 16));
    // fromX and fromY name the source sample for a target (x, y), the reverse of turnedPlace:
    // after one turn, target (0, 0) holds source (0, 63).
    struct Case {
        int turns;  // 0: a mirror; -2: a half turn stored past the cache
        bool leftRight;
        int (*fromX)(int, int);
        int (*fromY)(int, int);
    } cases[] = {
        {1, false, [](int, int y) { return y; }, [](int x, int) { return 63 - x; }},
        {2, false, [](int x, int) { return 63 - x; }, [](int, int y) { return 63 - y; }},
        {-2, false, [](int x, int) { return 63 - x; }, [](int, int y) { return 63 - y; }},
        {3, false, [](int, int y) { return 63 - y; }, [](int x, int) { return x; }},
        {0, true, [](int x, int) { return 63 - x; }, [](int, int y) { return y; }},
        {0, false, [](int x, int) { return x; }, [](int, int y) { return 63 - y; }},
    };
    for (const Case& c : cases) {
        // The turns and mirrors work in place, so each case starts from a fresh copy and source
        // stays as the reference.
        JQ::PixBlk16 tile = source;
        if (c.turns < 0)
            JQ::turnTile(tile, -c.turns, JQ::TurnStores::PastCache);
        else if (c.turns)
            JQ::turnTile(tile, c.turns);
        else
            JQ::mirrorTile(tile, c.leftRight);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(tile.getPix(x, y), source.getPix(c.fromX(x, y), c.fromY(x, y)))
                    << "turns " << c.turns << " at " << x << "," << y;
    }
    // A tile of one value must still answer as uniform after a turn.
    JQ::PixBlk16 uniform(77);
    JQ::turnTile(uniform, 1);
    EXPECT_TRUE(uniform.isUniform(77));
}

}  // namespace tile_turns_test
