// Outline objects: kinds, bounds, clones, moves, handles and the handle search.

#include "engine/display/wdc/outline_shapes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace JQ;

FRectF rect(float x0, float y0, float x1, float y1) {
    FRectF r;
    return r.set({x0, y0}, {x1, y1}, false);
}

// The coordinates are compared even when the rectangle is expected to be invalid, so an invalid
// result must also carry the same numbers as the expected one.
void expectRect(const FRectF& r, bool valid, float x0, float y0, float x1, float y1) {
    EXPECT_EQ(r.valid(), valid);
    EXPECT_FLOAT_EQ(r.x0, x0);
    EXPECT_FLOAT_EQ(r.y0, y0);
    EXPECT_FLOAT_EQ(r.x1, x1);
    EXPECT_FLOAT_EQ(r.y1, y1);
}

// A right triangle whose bounds run from (x, y) to (x + 4, y + 3); triangle(1, 1) therefore has
// bounds 1,1 .. 5,4, which the expected rectangles below rely on.
TmpPolygon triangle(float x, float y) {
    TmpPolygon p(1);
    p.add({x, y});
    p.add({x + 4, y});
    p.add({x, y + 3});
    return p;
}

// Every class: its kind, the bounds of its coordinates, and the same after moveBy (3, 4).
TEST(GStroke, KindsBoundsAndMoves) {
    TmpPolyPolygon set;
    set.add(triangle(0, 0));
    set.add(TmpPolygon(0));  // no points: left out of the bounds
    set.add(triangle(10, -5));
    struct Case {
        const char* name;
        std::unique_ptr<GStroke> outline;
        int32_t kind;
        FRectF before, after;
    };
    std::vector<Case> cases;
    cases.push_back({"line, corners not ordered",
                     std::make_unique<GStrokeLine>(TmpPoint{5, 5}, TmpPoint{1, 1}), 3,
                     rect(5, 5, 1, 1), rect(8, 9, 4, 5)});
    cases.push_back({"oval", std::make_unique<GStrokeOval>(rect(0, 0, 10, 6), 1), 4,
                     rect(0, 0, 10, 6), rect(3, 4, 13, 10)});
    cases.push_back({"rectangle, invalid: moved to the offset", std::make_unique<GStrokeRect>(), 5,
                     FRectF(), rect(3, 4, 3, 4)});
    cases.push_back({"polygon", std::make_unique<GStrokePolygon>(triangle(1, 1), 0), 6,
                     rect(1, 1, 5, 4), rect(4, 5, 8, 8)});
    // The two triangles cover 0,0 .. 4,3 and 10,-5 .. 14,-2, so their union is 0,-5 .. 14,3. An
    // empty polygon counted as a point at the origin would not show here, as (0, 0) already lies
    // inside.
    cases.push_back({"poly-polygon", std::make_unique<GStrokePolyPolygon>(set, 0), 7,
                     rect(0, -5, 14, 3), rect(3, -1, 17, 7)});
    cases.push_back({"text: no bounds", std::make_unique<GStrokeString>("abc", TmpPoint{2, 2}), 8,
                     FRectF(), FRectF()});
    cases.push_back({"Bezier", std::make_unique<GStrokeBezier>(triangle(-2, 0), 0), 9,
                     rect(-2, 0, 2, 3), rect(1, 4, 5, 7)});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.outline->kind(), c.kind);
        const FRectF& b = c.before;
        expectRect(c.outline->shapeBounds(), b.valid(), b.x0, b.y0, b.x1, b.y1);
        // Without an anchor both kinds of bounds agree; the anchored case, where they part, has
        // its own test below.
        expectRect(c.outline->bounds(), b.valid(), b.x0, b.y0, b.x1, b.y1);
        c.outline->moveBy({3, 4});
        const FRectF& a = c.after;
        expectRect(c.outline->shapeBounds(), a.valid(), a.x0, a.y0, a.x1, a.y1);
    }
    // A text has no bounds through which the loop could notice a move, so its position is checked
    // directly.
    GStrokeString label("abc", {2, 2});
    label.moveBy({3, 4});
    EXPECT_EQ(label.position, (TmpPoint{5, 6}));
}

TEST(GStroke, AnchoredBoundsAreTheAnchor) {
    const auto handle = GStrokeRect::makeHandle({10, 20}, 0, 7);
    expectRect(handle->bounds(), true, 10, 20, 10, 20);
    // The pixel rectangle is relative to the anchor and reaches 3 to the left and above but 5 to
    // the right and below. At zoom 1 this handle would cover 7,17 .. 15,25.
    expectRect(handle->shapeBounds(), true, -3, -3, 5, 5);
    EXPECT_EQ(handle->tag, 7);
    EXPECT_TRUE(handle->anchored);
    // Moving touches the pixel rectangle, not the anchor.
    handle->moveBy({1, 1});
    expectRect(handle->bounds(), true, 10, 20, 10, 20);
}

// A clone takes over the geometry and the filled flag, but its tag, anchor flag and offsets are
// back at their defaults. copyPlacement() is the separate step that carries those over, so code
// that needs a clone in the same place must call both.
TEST(GStroke, ClonesAreDeepAndDropPlacement) {
    auto handle = GStrokeRect::makeHandle({10, 20}, 1, 4);
    std::unique_ptr<GStroke> copy(handle->clone());
    EXPECT_EQ(copy->kind(), 5);
    EXPECT_EQ(copy->tag, -1);
    EXPECT_FALSE(copy->anchored);
    EXPECT_EQ(copy->dx, 0);
    EXPECT_EQ(copy->dy, 0);
    EXPECT_EQ(static_cast<GStrokeRect&>(*copy).filled, 1);
    copy->copyPlacement(*handle);
    EXPECT_EQ(copy->tag, 4);
    expectRect(copy->bounds(), true, 10, 20, 10, 20);

    GStrokeBezier bezier(triangle(0, 0), 1);
    // An unusual value, so that a clone that left growBy at a default would be noticed.
    bezier.points.growBy = 5;
    std::unique_ptr<GStroke> b(bezier.clone());
    ASSERT_EQ(b->kind(), 9);
    auto& points = static_cast<GStrokeBezier&>(*b).points;
    // The clone must have its own point buffer, or a change to one outline would show in the
    // other. Its capacity equals its count, so it holds no spare room.
    EXPECT_NE(points.data, bezier.points.data);
    EXPECT_EQ(points.count, 3);
    EXPECT_EQ(points.capacity, 3);
    EXPECT_EQ(points.growBy, 5);
    EXPECT_EQ(points.closed, 1);

    TmpPolyPolygon set;
    set.add(triangle(0, 0));
    GStrokePolyPolygon many(set, 1);
    std::unique_ptr<GStroke> m(many.clone());
    auto& polygons = static_cast<GStrokePolyPolygon&>(*m).polygons;
    ASSERT_EQ(polygons.count, 1);
    EXPECT_NE(polygons[0].data, many.polygons[0].data);
    EXPECT_EQ(static_cast<GStrokePolyPolygon&>(*m).filled, 1);

    GStrokeString label("ab", {1, 2});
    // The length includes the terminating zero, so "ab" counts 3, while a null text counts 0.
    EXPECT_EQ(label.text.length, 3);
    std::unique_ptr<GStroke> l(label.clone());
    const auto& text = static_cast<GStrokeString&>(*l).text;
    EXPECT_NE(text.text, label.text.text);
    EXPECT_STREQ(text.text, "ab");
    EXPECT_EQ(GStrokeString(nullptr, {}).text.length, 0);
}

// At zoom 1 the first handle covers 7 .. 15 in both directions, and the second 8 .. 16 across and
// 7 .. 15 down. At (15, 15) both match, and the one earlier in the list wins. A result of -1 means
// nothing was hit, which is also why an outline tagged -1 can't be reported.
TEST(GStroke, HandleSearchFindsTheFirstAnchoredTaggedBox) {
    auto untagged = GStrokeRect::makeHandle({0, 0}, 0, -1);
    auto first = GStrokeRect::makeHandle({10, 10}, 0, 1);
    auto second = GStrokeRect::makeHandle({11, 10}, 0, 2);
    GStrokeRect loose(rect(0, 0, 100, 100), 0);  // tagged but not anchored
    loose.tag = 9;
    // The order matters: the two outlines that must be passed over come first, so a search that
    // stopped at them would fail.
    std::vector<GStroke*> outlines{untagged.get(), &loose, first.get(), second.get()};
    struct Case {
        TmpPoint point;
        float zoom;
        int32_t tag;
    } cases[] = {
        {{0, 0}, 1, -1},   // only the untagged and the loose outline are there
        {{7, 7}, 1, 1},    // the box's top-left corner, edge included
        {{15, 15}, 1, 1},  // its bottom-right corner
        {{16, 12}, 1, 2},  // only the second reaches this far
        {{16.5f, 12}, 1, -1}, {{12.5f, 12.5f}, 2, 1},  // at zoom 2 the box covers 8.5 .. 12.5
        {{13, 12}, 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findOutlineHandle(outlines, c.point, c.zoom), c.tag)
            << c.point.x << "," << c.point.y << " zoom " << c.zoom;
}

}  // namespace
