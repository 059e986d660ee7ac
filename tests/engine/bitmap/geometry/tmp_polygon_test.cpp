// Float polygons and polygon sets: offsets, turns, bounds and deep copies.

#include "engine/bitmap/geometry/tmp_polygon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The corners run around the square from (x, y), so index 2 is the corner diagonally opposite.
TmpPolygon square(float x, float y, float side) {
    TmpPolygon p(1);
    p.add({x, y});
    p.add({x + side, y});
    p.add({x + side, y + side});
    p.add({x, y + side});
    return p;
}

TEST(TmpPolygon, PointsAndOffsets) {
    TmpPoint p{1.5f, -2};
    p += TmpPoint{0.5f, 1};
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.negated().y, 1);
    IntPoint out;
    // The result is written to the first argument and a reference to that same object is returned.
    EXPECT_EQ(&addPoints(out, IntPoint{1, 2}, IntPoint{-5, 7}), &out);
    EXPECT_EQ(out.x, -4);
    EXPECT_EQ(out.y, 9);
    TmpPolyPolygon set;
    set.add(square(0, 0, 2));
    set.add(square(10, 10, 1));
    set.offset({1, 1});
    // Corner 2 of the second square starts at 10 + 1 = 11, and the offset moves it to 12.
    EXPECT_FLOAT_EQ(set[1][2].x, 12);
}

TEST(TmpPolygon, RotateByAQuarterTurn) {
    TmpPolygon p(0);
    p.add({1, 0});
    // The sine comes first, then the cosine. In floating point the cosine of a quarter turn is not
    // exactly 0, hence the tolerances below.
    p.rotate(std::sin(M_PI / 2), std::cos(M_PI / 2));
    EXPECT_NEAR(p[0].x, 0, 1e-6);
    EXPECT_NEAR(p[0].y, -1, 1e-6);  // (b y - a x) with rows growing downwards
}

TEST(TmpPolyPolygon, BoundsSkipEmptyPolygons) {
    TmpPolyPolygon set;
    FRectF r;
    EXPECT_FALSE(set.bounds(r).valid());
    // If the empty polygon's zero edges were united, the final y0 would be 0 instead of 4.
    set.add(TmpPolygon(1));
    EXPECT_FALSE(set.bounds(r).valid());
    set.add(square(3, 4, 2));
    set.add(square(-1, 5, 1));
    set.bounds(r);
    EXPECT_TRUE(r.valid());
    EXPECT_FLOAT_EQ(r.x0, -1);
    EXPECT_FLOAT_EQ(r.y0, 4);
    EXPECT_FLOAT_EQ(r.x1, 5);
    EXPECT_FLOAT_EQ(r.y1, 6);
}

TEST(TmpPolyPolygon, CopiesOwnTheirPoints) {
    TmpPolyPolygon set;
    set.add(square(0, 0, 1));
    set[0].closed = 1;
    TmpPolyPolygon copy(set);
    EXPECT_EQ(copy.count, 1);
    EXPECT_EQ(copy.capacity, 1);
    EXPECT_EQ(copy[0].capacity, 4);
    // Separate buffers matter twice over: a write to the copy must not reach the original, and
    // each can be released on its own.
    EXPECT_NE(copy[0].data, set[0].data);
    EXPECT_EQ(copy[0].closed, 1);
    copy[0][0].x = 9;
    EXPECT_FLOAT_EQ(set[0][0].x, 0);
    PolyPolygonList list;
    // The record is a temporary, gone after this statement, so the list entry has to keep its own
    // points.
    list.add(PolyPolygonRecord{set, 3});
    EXPECT_EQ(list[0].polygons[0].count, 4);
}

}  // namespace
