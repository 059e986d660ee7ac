/*
 * Checks two operations that work through planes laid over a node: moveThroughMask, which moves
 * pixels inside a mask, and selectionTileBounds, which reduces a set of channel planes to the
 * pixels and tiles they cover. The move is judged pixel by pixel against the same move made from
 * an untouched copy; the bounds are compared with a table of rectangles.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "engine/tree/multi/node_duplicate.h"
#include "engine/tree/ops/move_through_mask.h"
#include "engine/tree/ops/selection_bounds.h"
#include "engine/tree/ops/tree_ops_support.h"
#include "engine/tree/scans/tree_services.h"

using namespace JQ;
using namespace treeopstest;

namespace {

// An RGB layer of random rectangles with a random opacity plane.
std::unique_ptr<FBitmap> patchyLayer(uint32_t seed) {
    // Equal seeds give equal layers as long as the dice are used in the same order; the move test
    // relies on three such copies.
    TreeDice dice(seed);
    auto layer = std::make_unique<FBitmapRGB>(200, 100, 0, 16, true);
    for (int32_t i = 0; i < 3; ++i) dice.scribble(*layer->plane(i));
    auto opq = plane16(200, 100, 0xFFFF);
    dice.scribble(*opq);
    layer->setOpeque(owned(std::move(opq)), false);
    return layer;
}

// Moving a node's pixels onto itself reads every pixel before it is written: the same as
// moving from an untouched copy, for either sign of the displacement.
TEST(MoveThroughMask, NodeAsItsOwnSourceMatchesMovingFromACopy) {
    installTreeServices();
    for (IntPoint shift : {IntPoint{-5, 0}, IntPoint{5, 0}, IntPoint{0, -7}, IntPoint{-70, 3}}) {
        auto moved = patchyLayer(3);
        auto expected = patchyLayer(3);
        auto copy = patchyLayer(3);
        auto mask = plane16(120, 50, 0xFFFF);
        paintRect(*mask, 0, 0, 9, 49, 0x8000);
        mask->offset = {40, 20};
        // The source corner is the mask's corner plus the shift. For the shift (-70, 3) it is
        // (-30, 23), so part of the source lies left of the layer.
        const IntPoint from{mask->offset.x + shift.x, mask->offset.y + shift.y};
        moveThroughMask(*moved, from, {}, *mask, nullptr, false, true, false);
        moveThroughMask(*expected, from, {}, *mask, copy.get(), false, true, false);
        // Counting changed pixels as well keeps a move that does nothing from passing, since then
        // both results would be equal.
        int wrong = 0, changed = 0;
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 200; ++x) {
                const Pixel got = pixelOf(*moved, {x, y});
                wrong += !(got == pixelOf(*expected, {x, y}));
                changed += !(got == pixelOf(*copy, {x, y}));
            }
        EXPECT_EQ(wrong, 0) << "shift " << shift.x << "," << shift.y;
        EXPECT_GT(changed, 0) << "shift " << shift.x << "," << shift.y;
    }
}

// Right and bottom edges are inclusive: a 300 x 200 node is rect(0, 0, 299, 199).
BoundRect rect(int32_t l, int32_t t, int32_t r, int32_t b) {
    BoundRect x;
    x.set(l, t, r, b, false);
    return x;
}

TEST(SelectionTileBounds, CoveredPartOfTheNodeInPixelsAndTiles) {
    installTreeServices();
    auto node = plane16(300, 200, 0);
    auto big = plane16(300, 200, 0);
    paintRect(*big, 10, 20, 199, 150, 0xFFFF);
    auto sameSize = plane16(300, 200, 0);
    paintRect(*sameSize, 100, 0, 299, 99, 0xFFFF);
    auto small = plane16(100, 100, 0);
    paintRect(*small, 5, 5, 9, 9, 0xFFFF);
    small->offset = {130, 64};
    auto empty = plane16(300, 200, 0);
    auto hidden = plane16(50, 50, 0xFFFF);
    hidden->visible = 0;

    struct Case {
        std::vector<FBitmap*> channels;
        bool answer;
        BoundRect pixels, tiles;
        const char* why;
    };
    BoundRect invalid;
    // Tile edges are pixel edges divided by 64: 199 / 64 = 3 and 150 / 64 = 2. The small plane's 5
    // to 9 moves by its offset (130, 64) to 135 to 139 and 69 to 73, in tile (2, 1).
    const Case cases[] = {
        {{big.get()}, true, rect(10, 20, 199, 150), rect(0, 0, 3, 2), "one channel"},
        {{big.get(), sameSize.get()},
         true,
         rect(100, 20, 199, 99),
         rect(1, 0, 3, 1),
         "equal sizes: where both cover"},
        {{big.get(), small.get()},
         true,
         rect(135, 69, 139, 73),
         rect(2, 1, 2, 1),
         "different sizes: the smaller one"},
        {{big.get(), empty.get()}, true, invalid, invalid, "an empty channel selects nothing"},
        {{hidden.get()}, false, rect(0, 0, 299, 199), rect(0, 0, 4, 3), "nothing visible"},
    };
    for (const Case& c : cases) {
        BoundRect pixels, tiles;
        EXPECT_EQ(selectionTileBounds(pixels, tiles, *node, c.channels), c.answer) << c.why;
        EXPECT_EQ(pixels.valid(), c.pixels.valid()) << c.why;
        if (c.pixels.valid()) {
            EXPECT_EQ(pixels, c.pixels) << c.why;
            EXPECT_EQ(tiles, c.tiles) << c.why;
        }
    }
    // The hidden 50 x 50 plane is smaller still but isn't counted, so the 100 x 100 one at index 1
    // wins.
    int32_t index = -1;
    const std::vector<FBitmap*> sizes{big.get(), small.get(), hidden.get()};
    EXPECT_TRUE(smallestPlane(index, sizes));
    EXPECT_EQ(index, 1);
}

}  // namespace
