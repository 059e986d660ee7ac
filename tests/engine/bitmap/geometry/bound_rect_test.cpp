/*
 * Checks an integer rectangle whose edges are inclusive pixel coordinates, whose corners may be
 * stored in either order, and whose valid flag is kept apart from the edges. The helpers build
 * rectangles with their corners as given and compare the four stored edges only, so a test that
 * cares about validity asks for it separately. Much of what is pinned down is how an invalid or
 * reversed rectangle behaves in each operation.
 */
#include "engine/bitmap/geometry/bound_rect.h"

#include <gtest/gtest.h>

namespace {

// The false keeps the corners unsorted, so tests can build reversed rectangles on purpose.
BoundRect rect(int32_t l, int32_t t, int32_t r, int32_t b) {
    BoundRect x;
    x.set(l, t, r, b, false);
    return x;
}

void expectEdges(const BoundRect& r, int32_t l, int32_t t, int32_t rr, int32_t b) {
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rr);
    EXPECT_EQ(r.bottom, b);
}

TEST(BoundRect, ConstructionSetAndAssign) {
    BoundRect e;
    EXPECT_FALSE(e.valid());
    BoundRect p(IntPoint{3, -4});
    EXPECT_TRUE(p.valid());
    expectEdges(p, 3, -4, 3, -4);
    BoundRect r;
    r.set(10, 20, 0, 5, true);
    expectEdges(r, 0, 5, 10, 20);
    BoundRect a;
    a.assign(rect(5, 5, 1, 1), true);
    expectEdges(a, 1, 1, 5, 5);
    BoundRect invalidSrc;
    invalidSrc.left = 9;
    invalidSrc.right = 1;
    a.assign(invalidSrc, true);  // invalid source: copied, not ordered
    EXPECT_FALSE(a.valid());
    EXPECT_EQ(a.left, 9);
    // Both edges count and the order does not matter: 5 - 1 + 1 = 5 wide, 3 - 0 + 1 = 4 high.
    EXPECT_EQ(rect(5, 0, 1, 3).width(), 5);
    EXPECT_EQ(rect(5, 0, 1, 3).height(), 4);
}

TEST(BoundRect, OffsetAndSubtract) {
    BoundRect r = rect(0, 0, 2, 2);
    r.offset({5, 6});
    expectEdges(r, 5, 6, 7, 8);
    BoundRect e;
    // Offsetting an invalid rectangle makes it the valid single pixel at the offset.
    e.offset({1, 2});
    EXPECT_TRUE(e.valid());
    expectEdges(e, 1, 2, 1, 2);
    BoundRect inv = rect(1, 1, 2, 2);
    inv.setValid(false);
    inv -= IntPoint{1, 1};  // moves whatever the valid bit
    expectEdges(inv, 0, 0, 1, 1);
    const BoundRect moved = inv - IntPoint{1, 0};
    EXPECT_FALSE(moved.valid());
    expectEdges(moved, -1, 0, 0, 1);
    BoundRect out;
    // The stored edges 0, 0, 1, 1 are ignored because inv is invalid; adding to them would have
    // given 4, 4, 5, 5.
    inv.offsetCopy(out, {4, 4});
    EXPECT_TRUE(out.valid());
    expectEdges(out, 4, 4, 4, 4);
}

TEST(BoundRect, ContainsOverlapsEquality) {
    const BoundRect r = rect(10, 10, 0, 0);  // unordered corners
    EXPECT_TRUE(r.contains({0, 10}));
    EXPECT_FALSE(r.contains({11, 5}));
    EXPECT_TRUE(rect(0, 0, 10, 10).overlaps(rect(10, 10, 20, 20)));
    EXPECT_FALSE(rect(0, 0, 10, 10).overlaps(rect(11, 0, 20, 20)));
    BoundRect inv = rect(0, 0, 10, 10);
    inv.setValid(false);
    EXPECT_FALSE(rect(0, 0, 10, 10).overlaps(inv));
    EXPECT_FALSE(inv.contains({1, 1}));
    BoundRect inv2 = rect(5, 5, 6, 6);
    inv2.setValid(false);
    // Two invalid rectangles are equal whatever their edges, while equal edges do not make an
    // invalid one equal to a valid one.
    EXPECT_TRUE(inv == inv2);
    EXPECT_FALSE(inv == rect(0, 0, 10, 10));
    EXPECT_TRUE(rect(1, 2, 3, 4) == rect(1, 2, 3, 4));
    EXPECT_FALSE(rect(1, 2, 3, 4) == rect(3, 4, 1, 2));
}

TEST(BoundRect, DivFloorAndIntersect) {
    // Division rounds down, not toward zero: -1 / 64 gives -1 and 63 / 64 gives 0, so pixels left
    // of the origin get tile -1 instead of sharing tile 0.
    BoundRect r = rect(-1, -64, 63, 64);
    r.divFloor(64, 64);
    expectEdges(r, -1, -1, 0, 1);
    BoundRect t = rect(-65, -128, 128, -129);
    t.divFloor(64, 64);
    expectEdges(t, -2, -2, 2, -3);
    BoundRect a = rect(0, 0, 10, 10);
    // The inclusive edges share column 10, so the result is one pixel wide.
    EXPECT_TRUE(a.intersectWith(rect(10, 5, 20, 20)));
    expectEdges(a, 10, 5, 10, 10);
    BoundRect b = rect(0, 0, 10, 10);
    EXPECT_FALSE(b.intersectWith(rect(11, 0, 20, 20)));
    EXPECT_FALSE(b.valid());
}

}  // namespace

TEST(BoundRect, Unite) {
    BoundRect invalid;
    invalid.left = 7;
    invalid.right = -7;

    BoundRect kept = rect(0, 0, 4, 4);
    kept.unite(invalid);
    expectEdges(kept, 0, 0, 4, 4);

    BoundRect empty;
    empty.unite(rect(9, 8, 1, 2));  // copied as it is, corners unordered
    EXPECT_TRUE(empty.valid());
    expectEdges(empty, 9, 8, 1, 2);

    // The other is ordered before it widens this one; this one's own corners are left alone.
    BoundRect grown = rect(5, 5, 6, 6);
    grown.unite(rect(10, 12, 2, 3));
    expectEdges(grown, 2, 3, 10, 12);
    // Left becomes min(6, 5) and right max(5, 5), so the 6 is lost; a reversed receiver must be
    // ordered first if its extent matters.
    BoundRect reversed = rect(6, 6, 5, 5);
    reversed.unite(rect(5, 5, 5, 5));
    expectEdges(reversed, 5, 5, 5, 5);
}

TEST(BoundRect, GrowMovesEachEdgeOfAValidRectangleOnly) {
    BoundRect r = rect(10, 20, 30, 40);
    // The amounts are added to the edges as they are, so growing outward takes negative values for
    // left and top.
    r.grow(-10, -10, 10, 10);
    expectEdges(r, 0, 10, 40, 50);

    BoundRect invalid;
    invalid.left = 3;
    invalid.bottom = 4;
    invalid.grow(-1, -1, 1, 1);
    EXPECT_FALSE(invalid.valid());
    expectEdges(invalid, 3, 0, 0, 4);
}
