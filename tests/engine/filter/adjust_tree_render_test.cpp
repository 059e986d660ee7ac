// An adjustment layer in a tree: the composite beneath it is filtered where the tree is
// rendered, and invalidateTree makes a changed filter show.
#include <gtest/gtest.h>

#include <memory>

#include "engine/filter/adjust/adjustment_filter.h"
#include "engine/filter/point/point_filters.h"
#include "engine/pinsel/engine_support.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "engine/tree/ops/composite_tiles.h"

using namespace pinseltest;

namespace {

// An RGB layer of one colour under an adjustment layer holding a negative.
struct AdjustTreeDoc : Doc {
    FBitmapFilterPixBlk* adjust = nullptr;
    AdjustTreeDoc() : Doc(130, 70, FColor16(0x1000, 0x2000, 0x3000, 0xFFFF)) {
        adjust = new FBitmapFilterPixBlk(130, 70, 0);
        adjust->setFilter(new AdjustmentFilter(std::make_unique<FilterNega>()), true);
        root->appendChild(adjust, false);
    }
    uint16_t redAt(IntPoint origin) {
        TileList tiles;
        PixBlk16 opacity;
        readCompositeTiles(*root, tiles, opacity, origin);
        return tiles[0].getPix(3, 3);
    }
};

TEST(AdjustTreeRender, FilterAppliesToTheCompositeBeneath) {
    AdjustTreeDoc doc;
    // On the tile grid (render cache, segments) and off it (one segment).
    EXPECT_EQ(doc.redAt({64, 0}), 65535 - 0x1000);
    EXPECT_EQ(doc.redAt({10, 5}), 65535 - 0x1000);
    // A hidden adjustment layer shows nothing of its filter.
    doc.adjust->visible = 0;
    doc.adjust->invalidateTree();
    EXPECT_EQ(doc.redAt({64, 0}), 0x1000);
}

TEST(AdjustTreeRender, InvalidateTreeShowsAChangedFilter) {
    AdjustTreeDoc doc;
    ASSERT_EQ(doc.redAt({0, 0}), 65535 - 0x1000);
    auto mono = std::make_unique<FilterMono>();
    mono->tint[0] = 0;
    doc.adjust->setFilter(new AdjustmentFilter(std::move(mono)), true);
    EXPECT_EQ(doc.redAt({0, 0}), 65535 - 0x1000) << "the render cache still holds the old result";
    doc.adjust->invalidateTree();
    EXPECT_EQ(doc.redAt({0, 0}), 0) << "a tint without red";
}

}  // namespace
