// Zoomed-out overlay sources: the selection outline stays visible at count 4, the floating
// selections' coverage follows each one's offset.
#include "engine/tree/render/overlays.h"

#include <gtest/gtest.h>

#include "engine/tree/root/root_test_support.h"
#include "tests/engine/tree/ops/tree_ops_support.h"

namespace {

using namespace JQ;

// Widens the 1-bit tile to 16 bits so that it can be read with getPix; any nonzero sample counts
// as set.
bool bitAt(const PixBlk1& t, int x, int y) {
    PixBlk16 wide;
    wide.convertFrom1(t);
    return wide.getPix(x, y) != 0;
}

TEST(RenderOverlays, SelectionOutlineSurvivesZoomOut) {
    roottest::NeighbourFakes fakes;
    FBitmapRoot root(256, 256);
    root.initDefaults();
    root.appendPlane();
    FBitmap* channel = FBitmap::createPlane(256, 256, 0, 8, nullptr);
    channel->fill(PixVec(0), 0);
    // Both ends are inclusive, so the square is 41 pixels wide and high, with its edges on rows
    // and columns 40 and 80.
    treeopstest::paintRect(*channel, 40, 40, 80, 80, 0xFFFF);
    root.setPlane(0, channel);
    PixBlk1 out;
    // At count 4, screen row 15 stands for document rows 60..63, well between the top and bottom
    // edges, so the probes below can meet only the left and right sides.
    selectionOverlayScaled(root, out, {0, 0}, 4, 1.0f);
    // The one-pixel outline at column 40 lies in screen column 10 (document 40..43).
    EXPECT_TRUE(bitAt(out, 10, 15));
    EXPECT_TRUE(bitAt(out, 20, 15));   // column 80
    EXPECT_FALSE(bitAt(out, 15, 15));  // inside
    EXPECT_FALSE(bitAt(out, 5, 15));   // outside
    channel->setVisible(false);
    // The same tile is passed again, so the bit set by the first call must also be cleared.
    selectionOverlayScaled(root, out, {0, 0}, 4, 1.0f);
    EXPECT_FALSE(bitAt(out, 10, 15));
}

TEST(RenderOverlays, FloatingCoverageFollowsItsOffset) {
    roottest::NeighbourFakes fakes;
    FBitmapRoot root(256, 256);
    root.initDefaults();
    auto* data = new FBitmapGroup(256, 256, 0);
    root.appendChild(data, false);
    FBitmap* layer = FBitmap::createPlane(64, 64, 0, 8, nullptr);
    layer->offset = {128, 64};
    data->appendChild(layer, false);
    // No offset is set here; the expected place is that of the layer it is attached to, (128, 64).
    FBitmap* floating = FBitmap::createPlane(64, 64, 0, 16, nullptr);
    floating->fill(PixVec(0x8080), 0);
    layer->setFloating(floating);
    root.addFloating(floating);
    PixBlk16 out;
    floatingOverlayScaled(root, out, {0, 0}, 2, 1.0f);
    // Document (128..191, 64..127) is screen (64.., 32..63): outside this screen tile.
    EXPECT_TRUE(out.isUniform(0));
    // Screen column 64 is document column 128, so the 64-pixel plane fills columns 0..31 and rows
    // 32..63 of this tile.
    floatingOverlayScaled(root, out, {64, 0}, 2, 1.0f);
    EXPECT_EQ(out.getPix(0, 32), 0x8080);
    EXPECT_EQ(out.getPix(31, 63), 0x8080);
    EXPECT_EQ(out.getPix(32, 32), 0);
    EXPECT_EQ(out.getPix(0, 31), 0);
    root.removeFloating(floating);
}

}  // namespace
