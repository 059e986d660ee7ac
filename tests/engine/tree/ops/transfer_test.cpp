/*
 * Checks how pixels pass from a source into a target layer: composeFrom lays a source over it,
 * transferFrom adds stencils and a limit rectangle, and mergeIntoParent puts a child into its
 * parent. Results are read back with pixelOf as channels and opacity together. Beside the blended
 * values the tests look at side effects: views left unmarked, the conversion setting restored
 * after an error and the parent's visibility kept.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/bitmap/planes/bitmap_cache.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/color/tiles/cmyk_method.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/ops/tree_ops_support.h"
#include "engine/tree/scans/tree_services.h"

using namespace JQ;
using namespace treeopstest;

namespace {

class Transfer : public ::testing::Test {
  protected:
    void SetUp() override { installTreeServices(); }
};

Pixel px(uint16_t r, uint16_t g, uint16_t b, uint16_t opacity) {
    return {{r, g, b}, opacity};
}

// A solid source of (40000, 50000, 60000) over (10, 10) to (59, 59) of a 100 x 100 target of
// (1000, 2000, 3000).
// (60, 30) shares a tile with the source: replacing takes the target's opacity there too.
TEST_F(Transfer, ComposeModesLayTheSourceOverWhereItLies) {
    struct Case {
        int32_t mode;
        uint16_t opacity;
        Pixel inside;
        uint16_t besideOpacity;
    };
    // At source opacity 0x8000 the colour is mixed but the pixel stays fully opaque, since the
    // target below was opaque.
    const Case cases[] = {
        {1, 0xFFFF, px(40000, 50000, 60000, 0xFFFF), 0xFFFF},
        {1, 0x8000,
         px(lerp(1000, 40000, 0x8000), lerp(2000, 50000, 0x8000), lerp(3000, 60000, 0x8000),
            0xFFFF),
         0xFFFF},
        {2, 0xFFFF, px(product(1000, 40000), product(2000, 50000), product(3000, 60000), 0xFFFF),
         0xFFFF},
        {transferReplace, 0xFFFF, px(40000, 50000, 60000, 0xFFFF), 0},
    };
    for (const Case& c : cases) {
        auto target = rgbLayer(100, 100, 1000, 2000, 3000);
        auto source = colorLayer(50, 50, 40000, 50000, 60000);
        source->offset = {10, 10};
        source->opacity = c.opacity;
        composeFrom(*target, c.mode, *source, true);
        EXPECT_EQ(pixelOf(*target, {10, 10}), c.inside) << "mode " << c.mode;
        EXPECT_EQ(pixelOf(*target, {59, 59}), c.inside) << "mode " << c.mode;
        EXPECT_EQ(pixelOf(*target, {60, 30}).opacity, c.besideOpacity) << "mode " << c.mode;
        // Replacing leaves opacity 0 here, and the colour under it isn't checked.
        if (c.besideOpacity) {
            EXPECT_EQ(pixelOf(*target, {60, 30}), px(1000, 2000, 3000, 0xFFFF)) << c.mode;
        }
        EXPECT_EQ(pixelOf(*target, {70, 70}), px(1000, 2000, 3000, 0xFFFF))
            << "mode " << c.mode << ": tiles the source misses";
    }
}

TEST_F(Transfer, EraseTakesTheStencilsCoverageOutOfTheOpacity) {
    auto target = rgbLayer(128, 64, 1000, 2000, 3000);
    auto selection = plane16(128, 64, 0);
    paintRect(*selection, 0, 0, 63, 63, 0xFFFF);    // the first tile wholly
    paintRect(*selection, 64, 0, 127, 63, 0x4000);  // the second a quarter
    FBitmap* stencils[] = {selection.get()};
    // Erasing doesn't paint: the source's 9 appears in neither expected pixel.
    auto source = colorLayer(128, 64, 9, 9, 9);
    transferFrom(*target, transferErase, *source, stencils, true, true, 0, nullptr);
    EXPECT_EQ(pixelOf(*target, {5, 5}), px(0, 0, 0, 0)) << "empty channels, zero opacity";
    // 0xFFFF - 0x4000 = 0xBFFF, with the colour kept because some opacity is left.
    EXPECT_EQ(pixelOf(*target, {70, 5}), px(1000, 2000, 3000, 0xBFFF));
}

TEST_F(Transfer, LockedTargetOrMissedLimitChangesNothing) {
    struct Case {
        bool locked;
        BoundRect limit;
        const char* why;
    };
    BoundRect outside, inside;
    outside.set(200, 200, 300, 300, false);
    inside.set(0, 0, 20, 20, false);
    const Case cases[] = {{true, inside, "locked"}, {false, outside, "limit misses the target"}};
    for (const Case& c : cases) {
        auto target = rgbLayer(100, 100, 1000, 2000, 3000);
        target->editable = c.locked ? 0 : 1;
        FBitmap::Cache view(2, 2);
        // Marks are cleared before the view is attached, so a mark found later comes from the
        // transfer.
        view.markAll(false);
        target->addView(&view, false);
        auto source = colorLayer(100, 100, 5, 6, 7);
        transferFrom(*target, 1, *source, {}, true, true, 0, &c.limit);
        EXPECT_EQ(pixelOf(*target, {5, 5}), px(1000, 2000, 3000, 0xFFFF)) << c.why;
        EXPECT_FALSE(view.anyMarked({0, 0}, 2, 2)) << c.why << ": nothing invalidated";
        // The view is a local that dies before the target, so it has to be detached first or the
        // target would keep a pointer to it.
        target->removeView(&view, false, false);
    }
}

// A source whose tiles cannot be read.
class FailingColor : public FBitmapSimpleColor {
  public:
    using FBitmapSimpleColor::FBitmapSimpleColor;
    // Throws while a transfer is under way, as soon as the source's tiles are asked for.
    void getTiles(TileList&, IntPoint) override { throwError(errNoTileBuffer); }
};

TEST_F(Transfer, ConversionDepthComesBackWhenAnErrorPassesThrough) {
    auto target = rgbLayer(64, 64, 1, 2, 3);
    FailingColor source(FColor16{1, 2, 3, 0xFFFF});
    // The value 8 is set outside the transfer, and it has to be back although composeFrom is left
    // by an exception.
    setCmykMethod(8);
    EXPECT_THROW(composeFrom(*target, 1, source, true), Err);
    EXPECT_EQ(cmykMethod(), 8);
}

TEST_F(Transfer, MergeIntoAHiddenParentStillMergesAndHidesItAgain) {
    auto parent = rgbLayer(64, 64, 1000, 2000, 3000);
    parent->visible = 0;
    auto* child = owned(colorLayer(64, 64, 5, 6, 7));
    parent->appendChild(child, false);
    mergeIntoParent(*child);
    EXPECT_EQ(parent->visible, 0);
    EXPECT_EQ(pixelOf(*parent, {20, 20}), px(5, 6, 7, 0xFFFF));
    // Mode 2 makes an unwanted merge visible: in mode 1 the same colour laid over itself would
    // give the same pixel, while multiplying 5 by 5 on a scale of 65535 ends near 0.
    child->visible = 0;
    child->composeMode = 2;
    mergeIntoParent(*child);
    EXPECT_EQ(pixelOf(*parent, {20, 20}), px(5, 6, 7, 0xFFFF)) << "a hidden node merges nothing";
}

}  // namespace
