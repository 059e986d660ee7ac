/*
 * Checks a gradient node that draws its colours and opacity from a ramp bitmap held as plane 0.
 * The tests build a node over a ramp, give it a shape and two points, and read it back as tiles or
 * single colours. Replacing the ramp or moving the points marks the ramp rows stale, and the next
 * colour read brings them up to date. Other cases cover nodes that have nothing to draw,
 * conversion to a new node and the outlines shown as guides.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/storage/gradient/gradient_test_support.h"
#include "engine/storage/gradient/guide_outline.h"
#include "engine/storage/ramp/gradation_bitmap.h"
#include "engine/storage/ramp/ramp_test_support.h"

using namespace JQ;
using namespace gradtest;

TEST(GradientNode, WithoutRampReadsNothing) {
    auto grad = gradientOver(nullptr, 64, 64);
    setLinear(*grad, {0, 0}, {10, 0});
    EXPECT_EQ(grad->planeCount(), 0);
    EXPECT_EQ(grad->ownOpequeValue({0, 0}), 0);
    EXPECT_FALSE(grad->hasOwnOpeque({0, 0}));
    PixBlk16 opeque(7);
    EXPECT_FALSE(grad->readOwnOpequeTile(opeque, {0, 0}));
    // Two tiles filled with 7 go in, so a call that cleared, resized or wrote the list would be
    // noticed.
    TileList tiles;
    tiles.resize(2);
    tiles[0].setUniform(7);
    grad->getTiles(tiles, {0, 0});
    ASSERT_EQ(tiles.size(), 2);  // untouched
    EXPECT_TRUE(tiles[0].isUniform(7));
}

TEST(GradientNode, ShapeNoneOrUnknownReadsNothing) {
    // The node has a ramp here, so the shape alone must stop the reads: 0 is no shape, and 9 and
    // -1 lie outside the known ones.
    for (int32_t shape : {0, 9, -1}) {
        auto grad = gradientOver(planeRamp(risingRow(16, 1)), 64, 64);
        grad->shape = shape;
        TileList tiles;
        grad->getTiles(tiles, {0, 0});
        EXPECT_EQ(tiles.size(), 0) << shape;
        PixBlk16 opeque;
        EXPECT_FALSE(grad->readOwnOpequeTile(opeque, {0, 0})) << shape;
    }
}

TEST(GradientNode, OpacityOfTheRamp) {
    // ownValue sums up the ramp's opacity: 65535 when it is opaque throughout, 0 when it is clear
    // throughout and 65534 for anything else. A uniform 30000 therefore gives 65534, although the
    // tile itself holds 30000.
    struct Case {
        bool withPlane;
        std::vector<uint16_t> opeque;
        uint16_t ownValue;
        bool uniformTile;
        const char* why;
    };
    const std::vector<Case> cases = {
        {false, {}, 65535, true, "no opacity plane: the plane's default 65535"},
        {true, std::vector<uint16_t>(16, 65535), 65535, true, "uniformly opaque"},
        {true, std::vector<uint16_t>(16, 0), 0, true, "uniformly clear"},
        {true, std::vector<uint16_t>(16, 30000), 65534, true, "uniformly half"},
        {true, risingRow(16, 1000), 65534, false, "varying"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FBitmap* ramp = planeRamp(risingRow(16, 4000));
        // A uniform plane is a filled one: a written row leaves the rest of its tile at 0.
        if (c.withPlane && c.uniformTile) ramp->newOpeque(c.opeque[0], 16);
        if (c.withPlane && !c.uniformTile) addOpequeRow(*ramp, c.opeque);
        auto grad = gradientOver(ramp, 64, 64);
        setLinear(*grad, {0, 0}, {16, 0});
        // True even for a fully clear ramp or one without an opacity plane; the node without a
        // ramp above answers false.
        EXPECT_TRUE(grad->hasOwnOpeque({0, 0}));
        EXPECT_EQ(grad->ownOpequeValue({0, 0}), c.ownValue);
        // Starts from a value that no case expects, so a tile the call left alone would fail.
        PixBlk16 tile(0xBEEF);
        ASSERT_TRUE(grad->readOwnOpequeTile(tile, {0, 0}));
        if (c.uniformTile) {
            EXPECT_FALSE(tile.hasBlock());
            EXPECT_EQ(tile.value, c.withPlane ? c.opeque[0] : 65535);
        } else {
            // The line runs from 0 to 16 over 16 samples, so x = 5 takes sample 5, which is 5 x
            // 1000; y has no effect on a horizontal line.
            EXPECT_EQ(tile.getPix(5, 9), 5000);  // gradient at x = 5: ramp sample 5
        }
    }
}

TEST(GradientNode, ColourTilesPerRampChannel) {
    std::unique_ptr<FBitmap> made(createGradationBitmap(rgb(65535, 0, 32768), rgb(0, 65535, 0),
                                                        false, 0.5f, 1.0f, 1, 0, 0, 512));
    // The channels are copied out first, because made gives up the ramp two lines below.
    const std::vector<uint16_t> red = rampChannel(*made, 0);
    const std::vector<uint16_t> green = rampChannel(*made, 1);
    auto grad = gradientOver(made.release(), 512, 64);
    // The line is as long as the ramp has columns, 512, which makes position and x equal.
    setLinear(*grad, {0, 0}, {512, 0});
    gradientDrawing(*grad).smooth = 0;
    TileList tiles;
    // The tiles start at x = 128, so their pixel 10 is column 138 of the ramp.
    grad->getTiles(tiles, {128, 0});
    ASSERT_EQ(tiles.size(), 3);
    // Pixel x sits at position x: the ramp's own column.
    EXPECT_EQ(tiles[0].getPix(10, 20), red[138]);
    EXPECT_EQ(tiles[1].getPix(10, 20), green[138]);
}

TEST(GradientNode, SetPlaneSwapsTheRampAndMakesItDirty) {
    auto grad = gradientOver(planeRamp(std::vector<uint16_t>(8, 100)), 64, 64);
    setLinear(*grad, {0, 0}, {8, 0});
    EXPECT_EQ(colourAt(*grad, 3, 3), 100);
    EXPECT_EQ(grad->rampStale, 0);
    // Taken before the swap, since plane(0) is the new ramp afterwards. setPlane detaches the old
    // ramp without deleting it, so the caller has to own it from here on.
    std::unique_ptr<FBitmap> old(grad->plane(0));
    grad->setPlane(0, planeRamp(std::vector<uint16_t>(8, 200)));
    EXPECT_EQ(grad->rampStale, 1);
    EXPECT_EQ(old->isPlaneOfOwner, 0);
    EXPECT_EQ(old->parent, nullptr);
    EXPECT_EQ(grad->plane(0)->isPlaneOfOwner, 1);
    EXPECT_EQ(grad->plane(1), nullptr);
    // This read also clears the stale mark, so the 1 checked at the end comes from setLinear.
    EXPECT_EQ(colourAt(*grad, 3, 3), 200);
    grad->setPlane(1, nullptr);  // only index 0 exists
    EXPECT_NE(grad->plane(0), nullptr);
    // A setter makes the rows be read again.
    setLinear(*grad, {0, 0}, {4, 0});
    EXPECT_EQ(grad->rampStale, 1);
}

// Shape, flags, smoothing and placement are first moved off their starting values, so that each
// reset can be seen. With a null ramp there are no rows to read, so the stale mark must be 0
// instead of 1.
TEST(GradientNode, InitRampStartsOver) {
    auto grad = gradientOver(planeRamp(risingRow(8, 1)), 64, 64);
    grad->shape = FBitmapGrad::shapeCircular;
    grad->gradFlags = 5;
    gradientDrawing(*grad).smooth = 0;
    gradientDrawing(*grad).placed = 1;
    initRamp(*grad, planeRamp(risingRow(8, 2)));
    EXPECT_EQ(grad->shape, 0);
    EXPECT_EQ(grad->gradFlags, 0);
    EXPECT_EQ(gradientDrawing(*grad).smooth, 1);
    EXPECT_EQ(gradientDrawing(*grad).placed, 0);
    EXPECT_EQ(grad->rampStale, 1);
    EXPECT_EQ(grad->isGenerated(), 1);
    initRamp(*grad, nullptr);
    EXPECT_EQ(grad->rampStale, 0);
    EXPECT_EQ(grad->planeCount(), 0);
}

TEST(GradientNode, ConvertCarriesShapeAndGeometry) {
    std::unique_ptr<FBitmap> made(
        createGradationBitmap(rgb(65535, 0, 0), rgb(0, 0, 65535), false, 0.5f, 1.0f, 1, 0, 0, 512));
    auto grad = gradientOver(made.release(), 300, 200);
    setElliptic(*grad, {100, 80}, {160, 110});
    gradientDrawing(*grad).placed = 1;
    gradientDrawing(*grad).smooth = 0;
    std::unique_ptr<FBitmap> copy(grad->convert(nullptr, 2, 16, false, false, false, false));
    // The copy must still be a gradient with a ramp, not a picture of one.
    auto* converted = dynamic_cast<FBitmapGrad*>(copy.get());
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->width, 300);
    EXPECT_EQ(converted->height, 200);
    EXPECT_EQ(converted->shape, FBitmapGrad::shapeElliptic);
    EXPECT_EQ(gradientDrawing(*converted).placed, 1);
    EXPECT_EQ(gradientDrawing(*converted).smooth, 0);
    ASSERT_NE(converted->plane(0), nullptr);
    // The copy needs a ramp of its own, as the two nodes are destroyed separately.
    EXPECT_NE(converted->plane(0), grad->plane(0));
    // The centre, a point halfway to the second point and one far outside are compared with the
    // source node, so no ramp values have to be known here.
    for (IntPoint p : {IntPoint{100, 80}, IntPoint{130, 95}, IntPoint{10, 190}}) {
        for (int32_t c = 0; c < 3; ++c)
            EXPECT_EQ(colourAt(*converted, p.x, p.y, c), colourAt(*grad, p.x, p.y, c));
    }
}

TEST(GradientNode, GuideOutlines) {
    using F = GuideFigure;
    struct Case {
        int32_t shape;
        std::vector<F::Form> forms;
        FloatPoint a, b;  // corners (or ends) of the first figure
    };
    const FloatPoint first{10, 20}, second{13, 24};
    // The points differ by (3, 4), a distance of 5. Shape 3 is a circle of radius 5 around the
    // first point, from (5, 15) to (15, 25). Shapes 4 and 6 take 3 and 4 as half sizes, giving (7,
    // 16) to (13, 24). Shape 5 uses the larger, 4, on both axes, giving (6, 16) to (14, 24). Shape
    // 7 adds a line to the circle, and shapes 1 and 8 have no outline.
    const std::vector<Case> cases = {
        {2, {F::line}, first, second},
        {3, {F::oval}, {5, 15}, {15, 25}},
        {4, {F::oval}, {7, 16}, {13, 24}},
        {5, {F::rectangle}, {6, 16}, {14, 24}},
        {6, {F::rectangle}, {7, 16}, {13, 24}},
        {7, {F::oval, F::line}, {5, 15}, {15, 25}},
        {1, {}, {}, {}},
        {8, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        auto grad = gradientOver(nullptr, 64, 64);
        grad->shape = c.shape;
        FBitmap::AttachmentRow outlines;
        addGuideOutline(*grad, outlines, first, second);
        // Has to stop the test on a mismatch, because the loop below indexes the row by the
        // expected count.
        ASSERT_EQ(outlines.count, static_cast<int32_t>(c.forms.size()));
        for (size_t i = 0; i < c.forms.size(); ++i)
            EXPECT_EQ(static_cast<F*>(outlines[static_cast<int32_t>(i)])->form, c.forms[i]);
        // Without figures there is no first entry to look at.
        if (c.forms.empty()) continue;
        const auto* figure = static_cast<const F*>(outlines[0]);
        EXPECT_FLOAT_EQ(figure->a.x, c.a.x);
        EXPECT_FLOAT_EQ(figure->a.y, c.a.y);
        EXPECT_FLOAT_EQ(figure->b.x, c.b.x);
        EXPECT_FLOAT_EQ(figure->b.y, c.b.y);
    }
}
