// Float points and rectangles, polygon scaling and the array iterator.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/bitmap/geometry/frect_f.h"
#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/runtime/jq_array.h"

namespace {

FRectF rect(float x0, float y0, float x1, float y1) {
    FRectF r;
    return r.set({x0, y0}, {x1, y1}, false);
}

void expectCorners(const FRectF& r, float x0, float y0, float x1, float y1) {
    EXPECT_FLOAT_EQ(r.x0, x0);
    EXPECT_FLOAT_EQ(r.y0, y0);
    EXPECT_FLOAT_EQ(r.x1, x1);
    EXPECT_FLOAT_EQ(r.y1, y1);
}

TEST(TmpPoint, Arithmetic) {
    const TmpPoint a{3, 4}, b{1, -2};
    EXPECT_FLOAT_EQ(a.length(), 5);
    EXPECT_EQ(a + b, (TmpPoint{4, 2}));
    EXPECT_EQ(a - b, (TmpPoint{2, 6}));
    EXPECT_EQ(a * 2, (TmpPoint{6, 8}));
    EXPECT_EQ(a / 2, (TmpPoint{1.5f, 2}));
    EXPECT_EQ(a.unit(), (TmpPoint{0.6f, 0.8f}));
    // The zero vector has no direction, also right after another unit was taken.
    EXPECT_EQ(TmpPoint{}.unit(), (TmpPoint{0, 0}));
    EXPECT_FALSE(a == b);
}

// Converting a float outside the int range, or a NaN, is undefined in C++, so such values need
// handling before the cast. NaN becomes 0, and each coordinate is converted on its own: the 5
// beside the NaN survives.
TEST(TmpPoint, ToIntPointTruncatesTowardZeroAndClamps) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float x, y;
        int32_t ix, iy;
    } cases[] = {
        {2.7f, -2.7f, 2, -2},
        {-2.7f, 2.7f, -2, 2},
        {0.999f, -0.999f, 0, 0},
        {1e20f, -1e20f, INT32_MAX, INT32_MIN},
        {inf, -inf, INT32_MAX, INT32_MIN},
        {std::nanf(""), 5, 0, 5},
    };
    for (const Case& c : cases) {
        const IntPoint p = TmpPoint{c.x, c.y}.toIntPoint();
        EXPECT_EQ(p.x, c.ix) << c.x;
        EXPECT_EQ(p.y, c.iy) << c.y;
    }
}

TEST(FRectF, SetBoundsAdjustInflate) {
    FRectF r;
    r.set({5, 6}, {1, 2}, false);
    EXPECT_TRUE(r.valid());
    expectCorners(r, 5, 6, 1, 2);
    r.set({5, 6}, {1, 2}, true);
    expectCorners(r, 1, 2, 5, 6);

    const std::vector<TmpPoint> points{{3, 1}, {-1, 4}, {2, -5}};
    // The old rectangle 1, 2, 5, 6 is replaced, not widened: the right edge is 3, not 5.
    r.boundsOf(points);
    EXPECT_TRUE(r.valid());
    expectCorners(r, -1, -5, 3, 4);
    // No points leaves an invalid rectangle with its edges reset to 0.
    r.boundsOf({});
    EXPECT_FALSE(r.valid());
    expectCorners(r, 0, 0, 0, 0);

    FRectF a = rect(1, 2, 3, 4);
    // Each amount is added to its own edge: x1 is 3 - 1 = 2 and y1 is 4 + 2 = 6.
    a.adjust(1, 1, -1, 2);
    expectCorners(a, 2, 3, 2, 6);
    FRectF b = rect(10, 10, 0, 0);
    // With true the corners are sorted first, so 0..10 grows to -1..11. With false, below, the
    // margin is applied to the stored corners, and a reversed rectangle shrinks instead: 10 - 1 =
    // 9 and 0 + 1 = 1.
    b.inflate(1, 2, true);
    expectCorners(b, -1, -2, 11, 12);
    FRectF c = rect(10, 10, 0, 0);
    c.inflate(1, 2, false);
    expectCorners(c, 9, 8, 1, 2);

    // An invalid rectangle is left as it is.
    FRectF invalid;
    invalid.x0 = 7;
    invalid.adjust(1, 1, 1, 1);
    invalid.inflate(1, 1, true);
    EXPECT_FALSE(invalid.valid());
    expectCorners(invalid, 7, 0, 0, 0);
    FRectF u;
    // An invalid receiver takes the other rectangle with its corners sorted, whereas
    // BoundRect::unite copies them unsorted.
    u.unite(rect(4, 4, 1, 1));
    EXPECT_TRUE(u.valid());
    expectCorners(u, 1, 1, 4, 4);
}

TEST(FRectF, CenterContainsIntersects) {
    TmpPoint c;
    // The centre counts the far edge as a whole pixel: (0 + 9 + 1) / 2 = 5, and below (0 + 2 + 1)
    // / 2 = 1.5.
    EXPECT_TRUE(rect(9, 9, 0, 0).center(c));
    EXPECT_EQ(c, (TmpPoint{5, 5}));
    EXPECT_TRUE(rect(0, 0, 2, 3).center(c));
    EXPECT_EQ(c, (TmpPoint{1.5f, 2}));
    EXPECT_FALSE(FRectF().center(c));

    const FRectF box = rect(4, 4, 0, 0);  // unordered corners
    struct Hit {
        TmpPoint p;
        bool inside;
    } hits[] = {{{0, 0}, true},      {{4, 2}, true},       {{2, 4}, true}, {{2, 2}, true},
                {{4.01f, 2}, false}, {{-0.01f, 2}, false}, {{2, 5}, false}};
    for (const Hit& h : hits) EXPECT_EQ(box.contains(h.p), h.inside) << h.p.x << "," << h.p.y;
    EXPECT_FALSE(FRectF().contains({0, 0}));

    struct Pair {
        FRectF other;
        bool meet;
    } pairs[] = {
        {rect(4, 0, 8, 4), true},      // shares the right edge
        {rect(8, 8, 4, 4), true},      // shares one corner
        {rect(4.5f, 0, 8, 4), false},  // a gap in x
        {rect(1, 5, 3, 9), false},     // a gap in y
        {rect(-1, -1, 10, 10), true},  // encloses
    };
    // Each pair is asked both ways round, since the answer must not depend on which rectangle is
    // the receiver.
    for (const Pair& p : pairs) {
        EXPECT_EQ(box.intersects(p.other), p.meet) << p.other.x0;
        EXPECT_EQ(p.other.intersects(box), p.meet) << p.other.x0;
    }
    EXPECT_FALSE(box.intersects(FRectF()));
}

TEST(TmpPolygon, ScaleAndBounds) {
    TmpPolygon p(0);
    p.add({1, -2});
    p.add({-3, 4});
    p.scale(2.5f);
    EXPECT_EQ(p[0], (TmpPoint{2.5f, -5}));
    EXPECT_EQ(p[1], (TmpPoint{-7.5f, 10}));
    // Scaling by a positive factor keeps the order of the points, so the left edge comes from -3 *
    // 2.5 and the top from -2 * 2.5.
    expectCorners(p.bounds(), -7.5f, -5, 2.5f, 10);
    EXPECT_FALSE(TmpPolygon(0).bounds().valid());
}

TEST(ArrayIterator, WalksForwardAndBackward) {
    JQ::Array<int32_t> a;
    for (int32_t v : {10, 11, 12, 13}) a.add(v);

    // A start of -1 means the natural end for the direction: the first element forward, the last
    // backward. A start equal to the count, 4 here, is past the end and visits nothing.
    struct Case {
        int32_t start;
        bool backward;
        std::vector<int32_t> seen;
    } cases[] = {
        {-1, false, {10, 11, 12, 13}},
        {-1, true, {13, 12, 11, 10}},
        {2, false, {12, 13}},
        {1, true, {11, 10}},
        {4, false, {}},
    };
    for (const Case& c : cases) {
        JQ::ArrayIterator<int32_t> it;
        it.init(a, c.start, c.backward);
        std::vector<int32_t> seen;
        while (it.valid()) seen.push_back(*it.next());
        EXPECT_EQ(seen, c.seen) << c.start << (c.backward ? " backward" : " forward");
    }

    // Backward on an empty array is not valid at once.
    JQ::Array<int32_t> empty;
    JQ::ArrayIterator<int32_t> it;
    it.init(empty, -1, true);
    // The last index of an empty array is 0 - 1 = -1, which already lies outside it.
    EXPECT_EQ(it.index, -1);
    EXPECT_FALSE(it.valid());

    // A backward walk may remove what it visits: the count is read at every test.
    it.init(a, -1, true);
    while (it.valid()) {
        // The index is saved before next() moves it on. Removing element i shifts only the
        // elements above it, which a backward walk has already visited: 13 goes from index 3, 12
        // stays, 11 goes from index 1, 10 stays. Going forward, the same removal would skip the
        // element that slid into the gap.
        const int32_t i = it.index;
        if (*it.next() % 2 == 1) a.removeRange(i, 1);
    }
    ASSERT_EQ(a.count, 2);
    EXPECT_EQ(a[0], 10);
    EXPECT_EQ(a[1], 12);
}

}  // namespace
