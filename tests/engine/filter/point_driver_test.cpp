/*
 * Drives a point filter over whole layers through run() and checks which samples, tiles and undo
 * records it touches. Each test builds a Doc, aims a TestEngine at it, then calls run with a mask
 * list and an area that may both be empty, and reads the layer back. The negative serves as probe
 * because 65535 - v is easy to predict: on a black layer a changed sample reads 65535 and a
 * skipped one 0.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

#include "engine/filter/point/point_filters.h"
#include "engine/pinsel/engine_support.h"

using namespace pinseltest;

namespace {

// Notes which tiles were recorded for undo.
struct TileLog : FBitmap::UndoBase {
    // A set, so a tile recorded twice counts once, while a tile that should not be recorded still
    // breaks the comparison.
    std::set<std::pair<int32_t, int32_t>> tiles;
    void recordTile(int32_t x, int32_t y) override { tiles.insert({x, y}); }
    void apply(bool) override {}
    void discardData() override {}
    int32_t memorySize() override { return 0; }
};

// A 100 x 70 RGB layer with an opacity plane, random colour and opacity.
struct NoisyDoc : Doc {
    explicit NoisyDoc(uint32_t seed) : Doc(100, 70) {
        layer->newOpeque(0xFFFF, 16);
        std::mt19937 rng(seed);
        for (int32_t y = 0; y < layer->height; ++y)
            for (int32_t x = 0; x < layer->width; ++x) {
                const FColor16 c(static_cast<uint16_t>(rng()), static_cast<uint16_t>(rng()),
                                 static_cast<uint16_t>(rng()), 0xFFFF);
                layer->setColor({x, y}, PixVec(c), false);
                // The set low bit keeps every opacity above 0, so no pixel is fully clear and none
                // can drop out of the filter's work.
                layer->opequePlane->setPixel({x, y}, static_cast<uint16_t>(rng() | 1), false);
            }
    }
};

TEST(PointDriver, NegativeTwiceRestoresTheSamples) {
    NoisyDoc doc(7);
    TestEngine e;
    doc.aim(e);
    const std::vector<uint16_t> before = samples(*doc.layer);
    FilterNega nega;
    nega.run(e, {}, nullptr);
    const std::vector<uint16_t> once = samples(*doc.layer);
    ASSERT_EQ(once.size(), before.size());
    // Colour samples invert; the opacity (every fourth value) stays.
    for (size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(once[i], i % 4 == 3 ? before[i] : 65535 - before[i]) << i;
    // Inverting is exact in 16 bits, 65535 - (65535 - v) = v, so the round trip is compared
    // without a tolerance.
    nega.run(e, {}, nullptr);
    EXPECT_EQ(samples(*doc.layer), before);
}

TEST(PointDriver, HalfMaskMovesHalfwayAndOutsideStays) {
    Doc doc(64, 64, FColor16(0, 0, 0, 0xFFFF));
    TestEngine e;
    doc.aim(e);
    // The covered square starts at (5, 5): (6, 6) lies inside, (4, 6) just left of it.
    auto half = coverage(10, 10, 0x8000, {5, 5});
    FBitmap* masks[] = {half.get()};
    FilterNega nega;
    nega.run(e, masks, nullptr);
    PixVec v;
    doc.layer->getColor({6, 6}, v);
    EXPECT_NEAR(v.get(0), 0x8000, 1);
    doc.layer->getColor({20, 20}, v);
    EXPECT_EQ(v.get(0), 0) << "outside the mask";
    doc.layer->getColor({4, 6}, v);
    EXPECT_EQ(v.get(0), 0);
}

TEST(PointDriver, UniformTilesStayUniform) {
    Doc doc(128, 64, FColor16(0x1000, 0x2000, 0x3000, 0xFFFF));
    doc.layer->newOpeque(0xFFFF, 16);
    TestEngine e;
    doc.aim(e);
    FilterNega nega;
    nega.run(e, {}, nullptr);
    TileList tiles;
    // The point (64, 0) picks the second tile column; the three tiles are the colour planes,
    // without the opacity.
    doc.layer->getTiles(tiles, {64, 0});
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_FALSE(tiles[0].hasBlock());
    EXPECT_EQ(tiles[0].value, 65535 - 0x1000);
    EXPECT_EQ(tiles[2].value, 65535 - 0x3000);
}

TEST(PointDriver, TransparentTilesAreSkippedWithoutUndo) {
    Doc doc(128, 64);
    doc.layer->newOpeque(0, 16);
    doc.layer->opequePlane->setPixel({3, 3}, 0xFFFF, false);
    doc.layer->opequePlane->setPixel({70, 3}, 0xFFFF, false);
    doc.layer->opequePlane->setPixel({70, 3}, 0, false);  // tile 1 ends uniformly clear
    doc.layer->opequePlane->compact();
    TestEngine e;
    doc.aim(e);
    TileLog log;
    doc.layer->recorder = &log;
    FilterNega nega;
    PixVec before;
    doc.layer->getColor({70, 3}, before);
    nega.run(e, {}, nullptr);
    // One opaque pixel is enough to have tile 0 processed and recorded.
    EXPECT_EQ(log.tiles, (std::set<std::pair<int32_t, int32_t>>{{0, 0}}));
    PixVec after;
    doc.layer->getColor({70, 3}, after);
    EXPECT_EQ(after.get(0), before.get(0));
    // log is destroyed before doc, so the layer must let go of the pointer first.
    doc.layer->recorder = nullptr;
}

TEST(PointDriver, AreaLimitsTheTiles) {
    Doc doc(200, 64, FColor16(0, 0, 0, 0xFFFF));
    TestEngine e;
    doc.aim(e);
    FilterNega nega;
    BoundRect area;
    // Columns 70 to 80 lie in the tile spanning 64 to 127. So (65, 40) changes although it is
    // outside the rectangle, while columns 10 and 130 belong to the neighbouring tiles.
    area.set(70, 10, 80, 20, false);
    nega.run(e, {}, &area);
    PixVec v;
    doc.layer->getColor({65, 40}, v);
    EXPECT_EQ(v.get(0), 65535) << "the whole tile of the area";
    doc.layer->getColor({10, 10}, v);
    EXPECT_EQ(v.get(0), 0);
    doc.layer->getColor({130, 10}, v);
    EXPECT_EQ(v.get(0), 0);
}

}  // namespace
