// The zoomed-out reductions on small hand-made mosaics; expected values are worked out from the
// tap rules by hand.
#include "engine/tree/render/tile_reductions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace JQ;

// A tile of uniform v with the listed samples set.
struct Sample {
    int x, y;
    uint8_t v;
};
PixBlk8 tileWith(uint8_t fill, std::initializer_list<Sample> samples) {
    PixBlk8 t(static_cast<uint16_t>(fill * 257));
    if (samples.size() == 0) return t;
    uint8_t* d = t.writableData();
    for (const Sample& s : samples) d[s.y * kTileSide + s.x] = s.v;
    return t;
}

std::vector<PixBlk8> uniformTiles(int n, uint8_t v) {
    return std::vector<PixBlk8>(static_cast<size_t>(n), PixBlk8(static_cast<uint16_t>(v * 257)));
}

struct TapCase {
    const char* why;
    uint8_t cover[4];  // coverage at the taps (0,0) (1,0) (0,1) (1,1)
    uint8_t want;
};

TEST(TileReductions, CountTwoAveragesTheCoveredTaps) {
    const TapCase cases[] = {
        {"all four covered: (10+20+30+40)/4", {255, 255, 255, 255}, 25},
        {"upper two: (10+20)/2", {255, 255, 0, 0}, 15},
        {"upper-left and lower-right: (10+40)/2", {255, 0, 0, 255}, 25},
        {"three: (10+20+30)/3", {9, 9, 9, 0}, 20},
        {"one: its value", {0, 0, 1, 0}, 30},
        {"none: 0", {0, 0, 0, 0}, 0},
    };
    // The block at the origin of tile 0; the other three tiles are uniform 50 and fully covered.
    std::vector<PixBlk8> sources = uniformTiles(4, 50);
    sources[0] = tileWith(7, {{0, 0, 10}, {1, 0, 20}, {0, 1, 30}, {1, 1, 40}});
    for (const TapCase& c : cases) {
        std::vector<PixBlk8> cover = uniformTiles(4, 255);
        cover[0] = tileWith(
            255, {{0, 0, c.cover[0]}, {1, 0, c.cover[1]}, {0, 1, c.cover[2]}, {1, 1, c.cover[3]}});
        PixBlk8 out;
        reducePowerOfTwo(2, sources, cover, out);
        EXPECT_EQ(out.getByte(0, 0), c.want) << c.why;
        EXPECT_EQ(out.getByte(1, 0), 7) << c.why;    // the next block of tile 0
        EXPECT_EQ(out.getByte(32, 0), 50) << c.why;  // tile 1's area
    }
    PixBlk8 plain;
    reducePowerOfTwo(2, sources, {}, plain);
    EXPECT_EQ(plain.getByte(0, 0), 25);
}

TEST(TileReductions, TapsLieHalfABlockApart) {
    // Count 4: taps at 0 and 2, so a lone sample at (1, 1) is never read; one at (2, 2) is.
    std::vector<PixBlk8> sources = uniformTiles(16, 0);
    sources[0] = tileWith(0, {{1, 1, 200}, {6, 6, 200}});
    PixBlk8 out;
    reducePowerOfTwo(4, sources, {}, out);
    EXPECT_EQ(out.getByte(0, 0), 0);
    EXPECT_EQ(out.getByte(1, 1), 50);  // (0 + 0 + 0 + 200) / 4
}

TEST(TileReductions, UncoveredTileAreaIsZeroNotOldContent) {
    // The output tile arrives holding content of an earlier call; a source whose coverage is
    // uniform 0 must not let it through.
    std::vector<PixBlk8> sources = uniformTiles(4, 90);
    sources[1] = tileWith(0, {{5, 5, 1}});
    std::vector<PixBlk8> cover = uniformTiles(4, 255);
    cover[1] = PixBlk8(0);
    PixBlk8 out = tileWith(0, {{40, 3, 77}, {63, 31, 77}});
    reducePowerOfTwo(2, sources, cover, out);
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 64; ++x) ASSERT_EQ(out.getByte(x, y), 0) << x << "," << y;
    EXPECT_EQ(out.getByte(0, 0), 90);
}

TEST(TileReductions, UniformSourcesGiveUniformResults) {
    PixBlk8 out = tileWith(0, {{1, 1, 1}});
    reducePowerOfTwo(4, uniformTiles(16, 33), {}, out);
    EXPECT_TRUE(out.isUniform(33 * 257));
    // Uniform sources hidden by uniform-0 coverage do not count.
    std::vector<PixBlk8> sources = uniformTiles(4, 60);
    sources[3] = PixBlk8(0x1200);
    std::vector<PixBlk8> cover = uniformTiles(4, 255);
    cover[3] = PixBlk8(0);
    reducePowerOfTwo(2, sources, cover, out);
    EXPECT_TRUE(out.isUniform(60 * 257));
    reduceByDecimation(3, uniformTiles(9, 5), out);
    EXPECT_TRUE(out.isUniform(5 * 257));
}

TEST(TileReductions, DecimationTakesEveryNthSample) {
    // Count 3 over a 3 x 3 mosaic: output (x, y) is mosaic (3x, 3y).
    std::vector<PixBlk8> sources = uniformTiles(9, 0);
    sources[0] = tileWith(0, {{3, 6, 11}, {4, 6, 99}});
    sources[4] = tileWith(0, {{2, 2, 22}});  // mosaic (66, 66)
    PixBlk8 out;
    reduceByDecimation(3, sources, out);
    EXPECT_EQ(out.getByte(1, 2), 11);
    EXPECT_EQ(out.getByte(2, 2), 0);  // (6, 6); (4, 6) is never read
    EXPECT_EQ(out.getByte(22, 22), 22);
}

TEST(TileReductions, AnyCoveredKeepsThinMasks) {
    // Step 2.5 pixels: output x covers [2.5 x, 2.5 x + 2.5); a single set sample shows.
    std::vector<PixBlk8> sources = uniformTiles(9, 0);
    sources[0] = tileWith(0, {{6, 11, 1}});
    MosaicWalk walk;
    walk.step = 0x28000;
    walk.columns = 3;
    walk.rows = 3;
    PixBlk8 out;
    reduceAnyCovered(walk, sources, out);
    EXPECT_EQ(out.getByte(2, 4), 255);  // boxes of floor(frac + 2.5) samples: x 5..6, y 10..11
    EXPECT_EQ(out.getByte(3, 4), 0);
    EXPECT_EQ(out.getByte(2, 5), 0);
    resampleNearest(walk, sources, out);
    EXPECT_EQ(out.getByte(2, 4), 0);  // nearest reads (5, 10)
}

}  // namespace
