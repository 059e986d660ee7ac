#include <gtest/gtest.h>

#include <memory>

#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/undo/tile_compare.h"
#include "engine/tree/undo/undo_test_support.h"
#include "engine/tree/undo/undo_tiles.h"

using namespace JQ;
using namespace undotest;

namespace undo_tiles_test {

// The plane's sample at a point as a number (through the node's own reader).
uint16_t at(FBitmap& b, int32_t x, int32_t y) {
    return b.getPixel({x, y});
}

// A layer edited through its guarded writes while a record is its recorder.
struct Recording {
    std::unique_ptr<FBitmap> layer;
    std::unique_ptr<FBitmap::Undo> record;

    explicit Recording(FBitmap* l) : layer(l), record(new FBitmap::Undo(l, true)) {
        layer->recorder = record.get();
    }
    void write(IntPoint origin, uint16_t seed) {
        layer->putTileChecked(patternTile(seed), origin, true);
    }
    void end() { layer->recorder = nullptr; }
};

TEST(UndoTiles, FirstChangeIsSavedAndApplyToggles) {
    Recording r(patternedPlane(200, 130, 8, 10));
    const auto before = describe(*r.layer);
    r.write({64, 0}, 1000);
    r.write({64, 0}, 2000);  // the same tile again: the first state stays saved
    r.write({130, 70}, 3000);
    r.end();
    const auto after = describe(*r.layer);
    r.record->apply(true);
    EXPECT_EQ(describe(*r.layer), before);
    // The copy now holds the edited tiles.
    EXPECT_EQ(at(*r.record->copy, 64, 0), (2000 >> 8) * 257);
    r.record->apply(true);
    EXPECT_EQ(describe(*r.layer), after);
}

TEST(UndoTiles, OpacityPlaneTilesOfAMultiPlaneLayerTravelWithThePixels) {
    auto* rgb = new FBitmapRGB(150, 100, 0, 16, true);
    rgb->newOpeque(0x8000, 8);
    Recording r(rgb);
    const auto before = describe(*r.layer);
    TileList colour;
    colour.resize(3);
    for (int i = 0; i < 3; ++i) colour[i] = patternTile(static_cast<uint16_t>(100 * i));
    r.layer->putColorTileChecked(colour, {64, 64}, true);
    r.layer->opequePlane->writeTile(patternTile(7), {64, 64}, false);
    r.end();
    const auto after = describe(*r.layer);
    ASSERT_NE(after, before);
    r.record->apply(false);
    EXPECT_EQ(describe(*r.layer), before);
    r.record->apply(false);
    EXPECT_EQ(describe(*r.layer), after);
}

TEST(UndoTiles, TilesOutsideTheLayerAreNeitherMarkedNorSaved) {
    Recording r(patternedPlane(128, 64, 8, 3));
    r.record->recordTile(2, 0);
    r.record->recordTile(-1, 0);
    r.end();
    EXPECT_FALSE(r.record->tileMap.isMarked({2, 0}));
    EXPECT_EQ(r.record->tileMap.tilesX, 2);
    r.record->recordTile(1, 0);
    EXPECT_TRUE(r.record->tileMap.isMarked({1, 0}));
}

TEST(UndoTiles, SwapRectIsClippedToTheLayer) {
    Recording r(patternedPlane(100, 100, 16, 5));
    const auto before = describe(*r.layer);
    for (int32_t y = 0; y < 100; y += 64) {
        for (int32_t x = 0; x < 100; x += 64) r.write({x, y}, static_cast<uint16_t>(x + y + 9));
    }
    r.end();
    const auto after = describe(*r.layer);
    BoundRect rect;
    rect.set(10, 10, -5, -5, false);  // corners out of order, far beyond the 2 x 2 map
    r.record->swapRect(rect, 0);
    EXPECT_EQ(describe(*r.layer), before);
    rect.set(1, 1, 1, 1, false);  // only the bottom-right tile goes back to the edit
    r.record->swapRect(rect, 0);
    EXPECT_EQ(at(*r.layer, 70, 70), patternTile(64 + 64 + 9).getPix(6, 6));
    EXPECT_NE(describe(*r.layer), after);
}

TEST(UndoTiles, RestoreKeepsTheRecordValid) {
    Recording r(patternedPlane(128, 128, 8, 20));
    const auto before = describe(*r.layer);
    r.write({0, 0}, 500);
    r.end();
    r.record->restoreAll(true);
    EXPECT_EQ(describe(*r.layer), before);
    r.write({0, 0}, 600);  // not recording: the copy still holds the first state
    r.record->restoreTile(0, 0, false);
    EXPECT_EQ(describe(*r.layer), before);
}

TEST(UndoTiles, DiscardForgetsEverything) {
    Recording r(patternedPlane(128, 128, 8, 20));
    r.write({0, 0}, 500);
    r.end();
    const auto after = describe(*r.layer);
    r.record->discardData();
    EXPECT_FALSE(r.record->tileMap.isMarked({0, 0}));
    r.record->apply(true);
    EXPECT_EQ(describe(*r.layer), after);
}

// Frame 1 draws over tiles B and C, frame 2 over A and B (A, B, C in a row).
TEST(UndoTiles, PreviewCycleKeepsOnlyTheCurrentFramesTiles) {
    Recording r(patternedPlane(192, 64, 16, 40));
    const auto before = describe(*r.layer);
    const PixBlk16 untouchedC = [&] {
        PixBlk16 t;
        r.layer->readTile16(t, {128, 0});
        return t;
    }();
    r.write({64, 0}, 1);
    r.write({128, 0}, 2);
    // Next frame: take the last one back and re-arm.
    r.record->apply(true);
    EXPECT_EQ(describe(*r.layer), before);
    r.record->cloneMap();
    r.write({0, 0}, 3);
    r.write({64, 0}, 4);
    // The previous frame's tile B is in the copy: a caller can ask before drawing.
    r.record->releaseStaleTiles(true);
    r.end();
    EXPECT_EQ(r.record->previousMap, nullptr);
    EXPECT_TRUE(r.record->tileMap.isMarked({0, 0}));
    EXPECT_FALSE(r.record->tileMap.isMarked({2, 0}));
    // C: the layer shows its content from before the gesture, the copy keeps nothing there.
    PixBlk16 shown, kept;
    r.layer->readTile16(shown, {128, 0});
    EXPECT_TRUE(shown.equals(untouchedC) || shown.isUniform(untouchedC.value));
    r.record->copy->readTile16(kept, {128, 0});
    EXPECT_TRUE(kept.isUniform(0));
    // Undo exchanges the current frame's tiles only.
    const auto frame2 = describe(*r.layer);
    r.record->apply(true);
    EXPECT_EQ(describe(*r.layer), before);
    r.record->apply(true);
    EXPECT_EQ(describe(*r.layer), frame2);
}

TEST(UndoTiles, MatchesAtAsksThePreviousFramesTiles) {
    FBitmap* layer = patternedPlane(128, 64, 8, 40);
    layer->newOpeque(0xFFFF, 8);
    Recording r(layer);
    r.write({64, 0}, 0x1200);
    r.layer->opequePlane->writeTile(PixBlk16(0x2222), {64, 0}, false);
    r.record->apply(true);
    TileList frame;
    frame.append(patternTile(0x1200));
    EXPECT_FALSE(r.record->matchesAt(frame, {1, 0}));  // no previous frame yet
    r.record->cloneMap();
    TileList stored;
    r.record->copy->getTiles(stored, {64, 0});
    EXPECT_TRUE(r.record->matchesAt(stored, {1, 0}));
    EXPECT_FALSE(r.record->matchesAt(stored, {0, 0}));  // not in the previous frame
    EXPECT_TRUE(r.record->opacityMatchesAt(PixBlk16(0x2222), {1, 0}));
    EXPECT_FALSE(r.record->opacityMatchesAt(PixBlk16(3), {1, 0}));
    r.record->releaseStaleTiles(false);
    r.end();
}

TEST(UndoTiles, PixBlk16EqualsComparesFormAndSamples) {
    PixBlk16 block = patternTile(9);
    PixBlk16 sameSamples = patternTile(9);
    PixBlk16 shared = block;
    PixBlk16 other = patternTile(10);
    PixBlk16 full(0);
    full.materialize();
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) full.setSample(x, y, 0x1234);
    }
    struct Case {
        const PixBlk16& a;
        const PixBlk16& b;
        bool want;
        const char* why;
    };
    const PixBlk16 u1(0x1234), u2(0x1234), u3(0x4321);
    const Case cases[] = {
        {block, sameSamples, true, "two blocks with equal samples"},
        {block, shared, true, "a shared block"},
        {block, other, false, "blocks that differ"},
        {u1, u2, true, "equal uniform values"},
        {u1, u3, false, "different uniform values"},
        {full, u1, false, "a block never equals a uniform tile"},
        {u1, full, false, "nor the other way round"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a.equals(c.b), c.want) << c.why;
}

TEST(UndoTiles, TileComparisonsAtTheEdge) {
    std::unique_ptr<FBitmap> plane(patternedPlane(100, 70, 16, 77));
    PixBlk16 t;
    plane->readTile16(t, {64, 0});
    TileList list;
    list.append(t);
    EXPECT_TRUE(tilesEqualAt(*plane, list, {1, 0}));
    EXPECT_TRUE(tileEqualsAt(*plane, t, {1, 0}));
    EXPECT_FALSE(tileEqualsAt(*plane, t, {0, 0}));
    TileList blank;
    blank.resize(plane->getChannelColors().size());
    // One tile past the edge compares against uniform 0; further out or negative never matches.
    EXPECT_TRUE(tilesEqualAt(*plane, blank, {2, 0}));
    EXPECT_TRUE(tileEqualsAt(*plane, PixBlk16(0), {0, 2}));
    EXPECT_FALSE(tilesEqualAt(*plane, blank, {3, 0}));
    EXPECT_FALSE(tileEqualsAt(*plane, PixBlk16(0), {-1, 0}));
    TileList two = list;
    two.append(t);
    EXPECT_FALSE(tilesEqualAt(*plane, two, {1, 0}));  // counts differ
}

}  // namespace undo_tiles_test
