/*
 * Checks how WDC turns lines, shapes and pixel planes into calls on a drawing surface, by
 * comparing what a RecordingSurface wrote down with literal lists. Placement of points is tested
 * first on its own, then the primitives, then whole shape lists that combine zoom, anchor and
 * offset. The later tests compare bitmap bytes and check that a saved state is restored. As the
 * lists are compared whole, an extra, missing or reordered call fails a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/display/wdc/outline_shapes.h"
#include "engine/display/wdc/wdc.h"
#include "tests/engine/display/wdc/recording_surface.h"

namespace JQ {
namespace {

using Strings = std::vector<std::string>;
using testing::RecordingSurface;

// With the point (3, 4), zoom 2 and offset (10, 20), an unanchored shape ignores dx and dy: 3 * 2
// + 10 = 16 and 4 * 2 + 20 = 28. An anchored one scales the anchor and leaves the point in pixels:
// 1 * 2 + 3 + 10 = 15 and -1 * 2 + 4 + 20 = 22.
TEST(GStrokePlacePoint, ZoomsOrFollowsTheAnchorThenOffsets) {
    struct Case {
        const char* why;
        uint8_t anchored;
        float dx, dy;
        bool withOffset;
        TmpPoint want;
    };
    const Case cases[] = {
        {"unanchored: scaled, then offset", 0, 1, -1, true, {16, 28}},
        {"anchored: anchor scaled and added, then offset", 1, 1, -1, true, {15, 22}},
        {"unanchored without offset", 0, 0, 0, false, {6, 8}},
        {"anchored without offset", 1, 1, -1, false, {5, 2}},
    };
    for (const Case& c : cases) {
        GStrokeLine shape;
        shape.anchored = c.anchored;
        shape.dx = c.dx;
        shape.dy = c.dy;
        TmpPoint p{3, 4};
        const TmpPoint offset{10, 20};
        // A null offset means that none is added.
        shape.placePoint(p, 2.0f, c.withOffset ? &offset : nullptr);
        EXPECT_FLOAT_EQ(p.x, c.want.x) << c.why;
        EXPECT_FLOAT_EQ(p.y, c.want.y) << c.why;
    }
}

TEST(WDCDrawing, DrawModeOneCopiesEveryOtherInverts) {
    RecordingSurface s;
    WDC dc(s);
    for (int mode : {1, 0, 2, 7}) dc.setDrawMode(mode);
    EXPECT_EQ(s.calls, (Strings{"copy", "invert", "invert", "invert"}));
}

TEST(WDCDrawing, PrimitivesReachTheSurface) {
    RecordingSurface s;
    WDC dc(s);
    dc.drawLine(1, 2, 3, 4, 0x0000FF);
    dc.drawRect(5, 6, 1, 2, 0x00FF00);  // corners in any order
    dc.fillRect(0, 0, 4, 4, 0xFF0000);
    dc.drawEllipse(0, 0, 8, 6, 0x123456);
    dc.fillEllipse(0, 0, 8, 6, 0x123456);
    // A rectangle made from a single point has equal corners, and it still reaches the surface as
    // a clip.
    dc.setClip(BoundRect(IntPoint{2, 3}));
    EXPECT_EQ(s.calls, (Strings{"move 1,2", "line 3,4 #0000ff", "rect 5,6-1,2 #00ff00",
                                "fillrect 0,0-4,4 #ff0000", "ellipse 0,0-8,6 #123456",
                                "fillellipse 0,0-8,6 #123456", "clip 2,3-2,3"}));
}

// Coordinates lose their fraction toward zero, so 1.9 becomes 1 and -3.7 becomes -3, not -4. A
// closed polygon is still sent as a polyline, with its first point repeated at the end.
TEST(WDCDrawing, PolygonTruncatesAndClosesWithItsFirstPoint) {
    struct Case {
        const char* why;
        int32_t closed;
        Strings want;
    };
    const Case cases[] = {
        {"closed triangle: four points", 1, {"polyline 1,2 -3,4 5,0 1,2 #ffffff"}},
        {"open triangle: three points", 0, {"polyline 1,2 -3,4 5,0 #ffffff"}},
    };
    for (const Case& c : cases) {
        TmpPolygon triangle(c.closed);
        triangle.add({1.9f, 2.2f});
        triangle.add({-3.7f, 4.0f});
        triangle.add({5.5f, 0.1f});
        RecordingSurface s;
        WDC(s).drawPolygon(triangle, 0xFFFFFF);
        EXPECT_EQ(s.calls, c.want) << c.why;
    }
    RecordingSurface s;
    // Closed but empty: there is no first point to repeat, so the drawing has to stop before it
    // looks for one.
    WDC(s).drawPolygon(TmpPolygon(1), 0xFFFFFF);
    EXPECT_TRUE(s.calls.empty()) << "an empty polygon draws nothing";
}

// The anchor lands at 10 * 2 + 100 = 120 and 5 * 2 + 200 = 210, and the handle's corners add -3
// and 3 unscaled. The frame has no anchor, so its own corners are doubled: 1 * 2 + 100 = 102 to 11
// * 2 + 100 = 122.
TEST(WDCDrawing, ShapesAtScaleTwoAnchoredKeepTheirPixelSize) {
    auto handle = std::make_unique<GStrokeRect>();  // a 6 x 6 handle around anchor (10, 5)
    handle->anchored = 1;
    handle->dx = 10;
    handle->dy = 5;
    handle->corners = {-3, -3, 3, 3};
    auto frame = std::make_unique<GStrokeRect>();
    frame->corners = {1, 2, 11, 7};
    frame->filled = 1;
    auto oval = std::make_unique<GStrokeOval>();
    oval->corners = {0.75f, 0, 2, 3};
    auto line = std::make_unique<GStrokeLine>();
    line->from = {1, 1};
    // The offset is added before the fraction is cut: -2.3 * 2 + 100 = 95.4 gives 95, whereas
    // cutting -4.6 first would have given 96.
    line->to = {-2.3f, 4};
    auto poly = std::make_unique<GStrokePolygon>();
    poly->points = TmpPolygon(1);
    poly->points.add({0, 0});
    poly->points.add({4, 0});
    poly->points.add({0, 4});
    // The same points with the fill flag set go out as a polygon, without the repeated first point
    // that the unfilled one needs.
    auto filledPoly = std::make_unique<GStrokePolygon>(*poly);
    filledPoly->filled = 1;
    auto bezier = std::make_unique<GStrokeBezier>();
    for (TmpPoint p : {TmpPoint{0, 0}, TmpPoint{1, 0}, TmpPoint{2, 1}, TmpPoint{3, 3}})
        bezier->points.add(p);
    struct Unknown : GStrokeLine {  // a kind this wrapper does not draw is skipped
        int32_t kind() const override { return 2; }
    } text;

    // Holds plain pointers to objects that the unique_ptrs and the local above own. The order of
    // adding is the order of drawing that the expected list shows.
    Array<GStroke*> shapes;
    for (GStroke* g :
         std::initializer_list<GStroke*>{handle.get(), frame.get(), oval.get(), line.get(),
                                         poly.get(), filledPoly.get(), bezier.get(), &text})
        shapes.add(g);
    RecordingSurface s;
    WDC(s).drawShape(shapes, {100, 200}, 2.0f, 0xFFFFFF);
    EXPECT_EQ(s.calls, (Strings{
                           "rect 117,207-123,213 #ffffff",      // 6 x 6 at anchor 2 x (10, 5)
                           "fillrect 102,204-122,214 #ffffff",  // doubled
                           "ellipse 101,200-104,206 #ffffff",
                           "move 102,202",
                           "line 95,208 #ffffff",  // -4.6 truncates toward zero
                           "polyline 100,200 108,200 100,208 100,200 #ffffff",
                           "polygon 100,200 108,200 100,208 #ffffff",
                           "bezier 100,200 102,200 104,202 106,206 #ffffff",
                       }));
}

TEST(WDCDrawing, PlanarBlitWritesBottomUpBgrRowsPaddedToFour) {
    // 2 x 2 pixels: stride 8; stored row 0 is the bottom row (source samples 2 and 3).
    const uint8_t planes[12] = {1, 2, 3, 4, 11, 12, 13, 14, 21, 22, 23, 24};
    // Samples of 16 bits give their high byte without rounding: 0x02FF becomes 2 and 0x0380
    // becomes 3, which makes the result equal to that of the 8-bit planes.
    const uint16_t red[4] = {0x0100, 0x02FF, 0x0380, 0x0400};
    const uint16_t green[4] = {0x0B00, 0x0C00, 0x0D00, 0x0E00};
    const uint16_t blue[4] = {0x1500, 0x1600, 0x1700, 0x1800};
    const std::vector<uint8_t> want = {23, 13, 3, 24, 14, 4, 0, 0, 21, 11, 1, 22, 12, 2, 0, 0};
    RecordingSurface s;
    WDC dc(s);
    dc.drawPlanes({5, 6}, planes, 2, 2);
    dc.blitPlanarRGB16({5, 6}, red, green, blue, 2, 2);
    ASSERT_EQ(s.dibs.size(), 2u);
    for (const auto& dib : s.dibs) {
        EXPECT_EQ(dib.stride, 8);
        EXPECT_EQ(dib.bits, want);
    }
    EXPECT_EQ(s.calls, (Strings{"dib 5,6 2x2", "dib 5,6 2x2"}));
}

TEST(PackRgbTilesToDib, TileRowsLandBottomUpAtTheirPixel) {
    // Image 3 tiles wide, 2 tiles high; the tile goes to (64, 64), the lower middle tile.
    const int32_t stride = dibStride(192), height = 128;
    // The filler differs from the values checked outside the tile only if something is written
    // there, so a stray write shows up.
    std::vector<uint8_t> image(size_t(stride) * height, 0xEE);
    PixBlk8 red, green, blue;
    red.setUniform(0x1234);  // a uniform tile supplies its high byte
    green.setUniform(0xFFFF);
    uint8_t* samples = blue.writableData();
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x) samples[y * kTileSide + x] = uint8_t(x + 2 * y);
    packRgbTilesToDib(image, red, green, blue, stride, height, 64, 64);
    for (int r : {0, 1, 63})
        for (int c : {0, 5, 63}) {
            // Rows are stored from the bottom: the tile's row 0 is stored row 128 - 1 - 64 = 63,
            // and its row 63 is stored row 0. Its columns start at byte 64 * 3 = 192.
            const uint8_t* px = &image[size_t(height - 1 - 64 - r) * stride + size_t(64 + c) * 3];
            EXPECT_EQ(px[0], uint8_t(c + 2 * r)) << r << "," << c;
            EXPECT_EQ(px[1], 0xFF);
            EXPECT_EQ(px[2], 0x12);
        }
    // Nothing outside the tile's 64 x 64 pixels changes.
    EXPECT_EQ(image[size_t(height - 1) * stride], 0xEE);       // top-left pixel
    EXPECT_EQ(image[size_t(63) * stride + 64 * 3 - 1], 0xEE);  // left of the tile
    EXPECT_EQ(image[size_t(63) * stride + 128 * 3], 0xEE);     // right of the tile
}

TEST(SavedDCGuard, RestoresTheSavedStateWhenDrawingThrows) {
    RecordingSurface s;
    WDC dc(s);
    try {
        // The guard lives inside the try block, so unwinding destroys it and restores the state
        // before the handler runs.
        SavedDCGuard guard(dc);
        dc.setDrawMode(2);
        throw std::runtime_error("out of memory while rendering");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(s.calls, (Strings{"save", "invert", "restore 1"}));
    SavedDCGuard twice(dc);
    twice.restore();
    twice.restore();
    EXPECT_EQ(s.calls.back(), "restore 1");
    // Three calls come from the block that threw; the second guard adds one save and, despite two
    // calls of restore(), a single restore.
    EXPECT_EQ(s.calls.size(), 5u) << "a guard restores once";
}

}  // namespace
}  // namespace JQ
