// ｱﾚﾝｼﾞ > 拡大･縮小 of two floats in the running program: the square copied and pasted into a
// new layer, then everything made a pierced float (one float per layer, each cut to
// what its layer holds), then the right handle dragged. One factor sizes and places both
// floats.
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/sweep_pinsel_support.h"

namespace {

using namespace sweeppinsel;
using FloatGroupScaleProgramTest = SweepPinselTest;

constexpr uint32_t kPiercedFloat = 33509, kResize = 33308;

TEST_F(FloatGroupScaleProgramTest, ScalingTwoFloatsKeepsTheirArrangement) {
    CZudDoc* doc = start();
    ASSERT_NE(doc, nullptr);
    JQ::FBitmapRoot& root = *doc->state.root;
    getCommandPanel().selectTool(kToolSelectRect);
    drag(20, 20, 30, 30);
    ASSERT_TRUE(route(kCopy));
    ASSERT_TRUE(enabled(kPasteNewLayer));
    ASSERT_TRUE(route(kPasteNewLayer));
    ASSERT_TRUE(pumpUntil([doc] { return doc->busy == 0; }));
    ASSERT_TRUE(route(kSelectAll));
    ASSERT_TRUE(enabled(kPiercedFloat));
    ASSERT_TRUE(route(kPiercedFloat));
    ASSERT_EQ(root.editList.count, 2) << "a float for each layer";
    // The layer's float covers the whole picture (0..95); the square's lies inside it.
    JQ::FBitmap* whole = nullptr;
    JQ::FBitmap* square = nullptr;
    for (JQ::FBitmap* f : root.editList) (f->width == kPinselWidth ? whole : square) = f;
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(square, nullptr);
    ASSERT_EQ(square->width, 10);
    IntPoint at;
    square->absoluteOffset(at, false);
    const int32_t squareX = at.x;
    ASSERT_EQ(squareX, 20) << "pasted where it was copied";

    ASSERT_TRUE(route(kResize));
    // The right bottom handle from x 95 to 95 + 53: the group 149 wide, sx = 1.55.
    drag(kPinselWidth - 1, kPinselHeight - 1, kPinselWidth - 1 + 53, kPinselHeight - 1);
    ASSERT_NE(view->getPinsel().activeAid(), nullptr) << "the handle's drag leaves it pending";
    mouse(QEvent::MouseButtonPress, 40, 30);
    mouse(QEvent::MouseButtonRelease, 40, 30);
    app->runIdleNow();
    // sx = 149 / 96 = 1.552: widths trunc(96 sx) = 149 and trunc(10 sx) = 15, the square at
    // trunc(20 sx) = 31 (a factor of 15 / 10 taken from its own width would put it at 30).
    EXPECT_EQ(whole->width, 149);
    EXPECT_EQ(square->width, 15);
    square->absoluteOffset(at, false);
    EXPECT_EQ(at.x, 31);
    EXPECT_EQ(at.y, 20);
}

}  // namespace
