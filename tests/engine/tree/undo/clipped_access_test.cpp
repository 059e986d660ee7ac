/*
 * Checks two groups of helpers: those that read and write samples while clipping against a bitmap
 * and a value grid, and those that fill and query a root's selection planes. The clipping tests
 * work on a 20 by 10 ramp plane, whose samples reveal the coordinates they came from, and compare
 * every position with a bounds rule computed in the test itself. The selection test changes a
 * single root step by step, so its later expectations depend on the planes, samples and offsets
 * left by the earlier steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/bitmap/tiles/value_grid.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "engine/tree/undo/clipped_access.h"
#include "engine/tree/undo/selection_planes.h"
#include "engine/tree/undo/undo_test_support.h"
#include "engine/tree/undo/undo_tiles.h"

using namespace JQ;
using namespace undotest;

namespace clipped_access_test {

// A 16-bit plane whose sample (x, y) is 1000 + 100 y + x.
FBitmap* rampPlane(int32_t w, int32_t h) {
    // At the 20 by 10 size used here no two samples are equal and none is below 1000, so a shifted
    // copy, or a fill value such as 5 or 7, cannot pass for ramp content.
    FBitmap* p = FBitmap::createPlane(w, h, 0, 16, nullptr);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x)
            p->setPixel({x, y}, static_cast<uint16_t>(1000 + 100 * y + x), false);
    }
    return p;
}

ValueGrid filledGrid(int32_t w, int32_t h, uint16_t v) {
    ValueGrid g(w, h, v);
    g.ensure();
    return g;
}

TEST(ClippedAccess, PixelsOutsideABoundedBitmapReadAsZero) {
    std::unique_ptr<FBitmap> plane(rampPlane(20, 10));
    EXPECT_EQ(getPixelClipped(*plane, {3, 2}), 1203);
    EXPECT_EQ(getPixelClipped(*plane, {20, 2}), 0);
    EXPECT_EQ(getPixelClipped(*plane, {-1, 0}), 0);
    EXPECT_EQ(getPixelClipped(*plane, {0, 10}), 0);
}

// A rectangle sticking out on every side of the bitmap and of the buffer: the reference copies
// sample by sample with the same rule.
TEST(ClippedAccess, ReadRectClipsOnAllFourSides) {
    std::unique_ptr<FBitmap> plane(rampPlane(20, 10));
    struct Case {
        IntPoint from, to;
        int32_t w, h;
    };
    const Case cases[] = {
        {{-3, -2}, {0, 0}, 30, 30},  // past every bitmap edge
        {{5, 4}, {-2, -1}, 8, 8},    // past the buffer's top-left
        {{0, 0}, {10, 5}, 20, 10},   // past the buffer's bottom-right
        {{25, 0}, {0, 0}, 5, 5},     // entirely right of the bitmap
        {{-10, 0}, {0, 0}, 10, 5},   // entirely left
    };
    for (const Case& c : cases) {
        // A fresh grid full of 7 for each case tells samples that readRect left alone from those
        // it copied. Positions whose source lies outside the bitmap must keep the 7; they are not
        // cleared to 0.
        ValueGrid grid = filledGrid(16, 8, 7);
        readRect(*plane, c.from, c.to, c.w, c.h, grid);
        for (int32_t y = 0; y < 8; ++y) {
            for (int32_t x = 0; x < 16; ++x) {
                // Maps a grid position back to its source. In the second case grid (0, 0) comes
                // from (5 + 0 + 2, 4 + 0 + 1) = (7, 5), so 1507 is expected there.
                const int32_t bx = c.from.x + x - c.to.x, by = c.from.y + y - c.to.y;
                const bool inRect =
                    x >= c.to.x && y >= c.to.y && x < c.to.x + c.w && y < c.to.y + c.h;
                const bool inBitmap = bx >= 0 && by >= 0 && bx < 20 && by < 10;
                const uint16_t want =
                    inRect && inBitmap ? static_cast<uint16_t>(1000 + 100 * by + bx) : 7;
                ASSERT_EQ(grid.at(x, y), want)
                    << "case from " << c.from.x << "," << c.from.y << " at " << x << "," << y;
            }
        }
    }
}

TEST(ClippedAccess, WriteRectClipsRecordsAndSkipsHiddenOrLockedLayers) {
    std::unique_ptr<FBitmap> plane(rampPlane(20, 10));
    const ValueGrid grid = filledGrid(8, 8, 5);
    writeRect(*plane, {2, 1}, {-3, 6}, 8, 8, grid, 1);  // buffer (2..7, 1..7) to bitmap (-3.., 6..)
    for (int32_t y = 0; y < 10; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            // The grid's edge first cuts the 8 by 8 request to six columns and seven rows, aimed
            // at bitmap columns -3..2 and rows 6..12. The bitmap's edge then leaves columns 0..2
            // and rows 6..9.
            const bool written = x >= 0 && x < 3 && y >= 6 && y < 10;
            ASSERT_EQ(plane->getPixel({x, y}), written ? 5 : 1000 + 100 * y + x) << x << "," << y;
        }
    }
    FBitmap::Undo record(plane.get(), false);
    plane->recorder = &record;
    writeRect(*plane, {0, 0}, {70, 70}, 8, 8, grid, 0);  // outside: nothing recorded
    EXPECT_FALSE(record.tileMap.isMarked({0, 0}));
    writeRect(*plane, {0, 0}, {15, 0}, 8, 8, grid, 0);
    EXPECT_TRUE(record.tileMap.isMarked({0, 0}));
    // The record is destroyed before the plane, because it was declared later, so the plane must
    // not keep pointing at it.
    plane->recorder = nullptr;

    // The value 9 occurs nowhere in the plane, so a write that got through would change the
    // snapshot. Each flag is set back before the comparison because describe also includes visible
    // and editable.
    const auto before = describe(*plane);
    plane->setVisible(false);
    writeRect(*plane, {0, 0}, {0, 0}, 8, 8, filledGrid(8, 8, 9), 1);
    plane->setVisible(true);
    plane->setEditable(false);
    writeRect(*plane, {0, 0}, {0, 0}, 8, 8, filledGrid(8, 8, 9), 1);
    plane->setEditable(true);
    EXPECT_EQ(describe(*plane), before);
}

TEST(SelectionPlanes, ContentFillAndAllSet) {
    installTreeServices();
    FBitmapRoot root(100, 80);
    EXPECT_FALSE(anySelectionContent(root));
    fillSelectionPlane(root, 0, 1);  // slots 0 and 1 appear; slot 1 gets a zero plane
    ASSERT_EQ(root.planeCount(), 2);
    EXPECT_EQ(root.plane(0), nullptr);
    ASSERT_NE(root.plane(1), nullptr);
    EXPECT_EQ(root.plane(1)->width, 100);
    EXPECT_FALSE(anySelectionContent(root));
    EXPECT_FALSE(allPlanesSetAt(root, {5, 5}));

    root.plane(1)->setPixel({40, 30}, 0xFFFF, false);  // one non-zero sample
    EXPECT_TRUE(anySelectionContent(root));
    root.plane(1)->setVisible(false);
    EXPECT_FALSE(anySelectionContent(root));  // hidden planes do not count
    root.plane(1)->setVisible(true);

    // With slot 0 filled everywhere, the answer at a point now depends on slot 1, whose only
    // non-zero sample is at (40, 30).
    fillSelectionPlane(root, 0xFFFF, 0);
    EXPECT_TRUE(allPlanesSetAt(root, {40, 30}));
    EXPECT_FALSE(allPlanesSetAt(root, {41, 30}));
    // In plane 0 the point (40, 30) becomes (30, 30), which is still filled, while slot 1 has no
    // offset and is still read at (40, 30).
    root.plane(0)->setOffset({10, 0}, false);  // the point moves into the plane's coordinates
    EXPECT_FALSE(allPlanesSetAt(root, {5, 30}));
    EXPECT_TRUE(allPlanesSetAt(root, {40, 30}));
}

}  // namespace clipped_access_test
