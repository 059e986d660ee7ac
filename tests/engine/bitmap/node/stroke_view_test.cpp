// Path views: registration with the path, the changed area, outline copies, pending and
// committed objects, and the bitmap's view that invalidates its node.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/bitmap/node/stroke_view.h"
#include "engine/bitmap/planes/fbitmap16.h"

namespace {

using namespace JQ;

// The fifth member, 1, makes the rectangle valid; a plain FRectF{} is the invalid one.
FRectF rectF(float x0, float y0, float x1, float y1) {
    return FRectF{x0, y0, x1, y1, 1};
}

// Compares validity as well as corners, with exact float equality, so two invalid rectangles with
// different leftover corners do not count as equal. Tests that expect an empty area ask valid()
// instead.
bool sameRect(const FRectF& a, const FRectF& b) {
    return a.valid() == b.valid() && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

// clone() carries over the area alone; tag, dx, dy and anchored stay at their defaults in the
// clone. Where a test expects those fields on a kept copy, they must have been set by the code
// that made the copy.
class FakeOutline : public GStroke {
  public:
    explicit FakeOutline(FRectF b) : area(b) {}
    GStroke* clone() const override { return new FakeOutline(area); }
    FRectF bounds() const override { return area; }
    FRectF area;
};

// A path whose outline is one object at `outline`, and one square polygon.
class FakePath : public FStroke::Basis {
  public:
    void setEditable(bool) override {}
    int32_t refreshUnits() override { return 0; }
    // Each call hands out a newly allocated object and keeps no pointer to it, so whoever receives
    // the list has to delete it. The counter lets a test tell a redraw from a rebuild.
    void rebuildOutlines(std::vector<GStroke*>& out, uint8_t) override {
        ++rebuilds;
        out.push_back(new FakeOutline(outline));
    }
    // The points are (0, 0), (2, 0) and (2, 2). The drawing test follows the last of them, index
    // 2, through scale and offset.
    bool unitPolygons(TmpPolyPolygon& out, int32_t) override {
        TmpPolygon square(1);
        for (const TmpPoint p : {TmpPoint{0, 0}, TmpPoint{2, 0}, TmpPoint{2, 2}}) square.add(p);
        out.add(square);
        return true;
    }
    FRectF outline = rectF(1, 1, 4, 4);
    int rebuilds = 0;
};

// Polygons are kept as copies, to be read after drawing. For outlines only the size of each span
// is recorded, so {1} means one call with one object and an empty list means no call at all.
class CountingTarget : public FStroke::ViewTarget {
  public:
    void drawPolygon(const TmpPolygon& p, int32_t) override { polygons.push_back(p); }
    void drawOutlines(std::span<GStroke* const> objects, int32_t, double, int32_t) override {
        drawn.push_back(static_cast<int>(objects.size()));
    }
    std::vector<TmpPolygon> polygons;
    std::vector<int> drawn;
};

TEST(StrokeView, RegistersWithItsPathOnceAndLeavesOnDestruction) {
    FakePath path;
    // Set before the view exists, so the 7 found in generation can only have come from the path.
    path.changeCounter = 7;
    {
        FStroke::View view(&path, 2);
        EXPECT_EQ(view.generation, 7);
        EXPECT_EQ(view.stale, 1);
        path.addView(view);  // already listed: only marked stale again
        ASSERT_EQ(path.views.count, 1);
        EXPECT_EQ(path.views.data[0], &view);
        FRectF out = rectF(9, 9, 9, 9), margin = rectF(9, 9, 9, 9);
        view.takeDirtyBounds(out, &margin);
        // The first rebuild reports the new outline, so the area taken is the outline's.
        EXPECT_TRUE(sameRect(out, rectF(1, 1, 4, 4)));
        // The margin reaches 4 further left and up and 1 further right and down than the outline:
        // 1 - 4 = -3 and 4 + 1 = 5.
        EXPECT_TRUE(sameRect(margin, rectF(-3, -3, 5, 5)));
        view.takeDirtyBounds(out, &margin);
        EXPECT_FALSE(out.valid()) << "taken once";
        EXPECT_FALSE(margin.valid());
    }
    EXPECT_EQ(path.views.count, 0);
}

TEST(StrokeView, WithoutAPathNothingIsDirty) {
    FStroke::View view(nullptr, 0);
    // Both start out valid, so the checks below show that the call overwrites its outputs even
    // when there is nothing to report.
    FRectF out = rectF(1, 1, 2, 2), margin = rectF(1, 1, 2, 2);
    view.takeDirtyBounds(out, &margin);
    EXPECT_FALSE(out.valid());
    EXPECT_FALSE(margin.valid());
}

TEST(StrokeView, ChangedAreasUnite) {
    FStroke::View view(nullptr, 0);
    view.rectChanged(FRectF{});  // invalid: nothing
    EXPECT_FALSE(view.dirtyBounds.valid());
    view.rectChanged(rectF(10, 10, 20, 20));
    view.rectChanged(rectF(30, 5, 25, 15));  // corners out of order
    // The second rectangle counts as x 25..30, so the union takes the smaller 10 and 5 and the
    // larger 30 and 20.
    EXPECT_TRUE(sameRect(view.dirtyBounds, rectF(10, 5, 30, 20)));
}

TEST(StrokeView, PendingAndCommittedObjects) {
    FStroke::View view(nullptr, 0);
    FakeOutline object(rectF(0, 0, 1, 1));
    // An anchored handle square at (40, 30): kept copies stay at their point, not at (0, 0).
    object.tag = 7;
    object.dx = 40;
    object.dy = 30;
    object.anchored = true;
    EXPECT_EQ(view.addObject(object), 1);
    view.commit();
    EXPECT_TRUE(view.pending.empty());
    // One added object ends up as two committed entries, and both must carry the placement fields.
    // Flushing then reports 2 and empties the list.
    ASSERT_EQ(view.committed.size(), 2u);
    for (const auto& kept : view.committed) {
        EXPECT_EQ(kept->tag, 7);
        EXPECT_EQ(kept->dx, 40);
        EXPECT_EQ(kept->dy, 30);
        EXPECT_TRUE(kept->anchored);
    }
    CountingTarget target;
    EXPECT_EQ(view.flushCommitted(target, 0, 0), 2);
    EXPECT_TRUE(view.committed.empty());
}

TEST(StrokeView, HiddenViewRebuildsButDrawsNoOutlines) {
    FakePath path;
    FStroke::View view(&path, 0);
    CountingTarget target;
    view.setShown(0);
    view.drawOutlines(target, 0, 0);
    // The rebuild happens even while hidden and clears the stale state, which is why showing the
    // view later draws from the outline already built.
    EXPECT_EQ(path.rebuilds, 1);
    EXPECT_TRUE(target.drawn.empty());
    view.setShown(1);
    view.drawOutlines(target, 0, 0);
    EXPECT_EQ(path.rebuilds, 1) << "no longer stale";
    EXPECT_EQ(target.drawn, (std::vector<int>{1}));

    view.scale = 2.0;
    view.drawPath(target, TmpPoint{10, 20}, 0);
    ASSERT_EQ(target.polygons.size(), 1u);
    // The scale is applied before the offset: point (2, 2) gives 2 * 2 + 10 = 14 and 2 * 2 + 20 =
    // 24.
    EXPECT_EQ(target.polygons[0].data[2].x, 14.0f);
    EXPECT_EQ(target.polygons[0].data[2].y, 24.0f);
}

// A unit whose polygon spans (1, 2) to (5.5, 7.5). The text pointer is borrowed, and it decides
// which box unitChanged adds: null leaves the polygons' box, otherwise the text's own bounds are
// used.
class TextUnit : public FStroke::Unit {
  public:
    bool isBezier() const override { return true; }
    FStroke::AttrString* polygons(TmpPolyPolygon& out) const override {
        TmpPolygon p(1);
        p.add(TmpPoint{1, 2});
        p.add(TmpPoint{5.5f, 7.5f});
        out.add(p);
        return text;
    }
    FStroke::AttrString* text = nullptr;
};

class BoxedText : public FStroke::AttrString {
  public:
    FRectF bounds() const override { return rectF(40, 40, 50, 60); }
};

TEST(BitmapStrokeView, RectangleGoesToTheNodeAndUnitsAccumulate) {
    FakePath path;
    FBitmap16Bit node(100, 100, 0);
    FBitmap::StrokeViewTmp view(&path, &node);
    view.dirtyBounds = rectF(0, 0, 1, 1);
    view.rectChanged(rectF(3, 3, 9, 9));
    EXPECT_TRUE(sameRect(view.dirtyBounds, rectF(0, 0, 1, 1))) << "the area stays";

    TextUnit plain;
    view.unitChanged(&plain);  // its polygons' box
    // Union of the untouched (0, 0, 1, 1) with the polygon's (1, 2, 5.5, 7.5).
    EXPECT_TRUE(sameRect(view.dirtyBounds, rectF(0, 0, 5.5f, 7.5f)));
    BoxedText text;
    TextUnit withText;
    withText.text = &text;
    view.unitChanged(&withText);  // its text's box
    EXPECT_TRUE(sameRect(view.dirtyBounds, rectF(0, 0, 50, 60)));
    // A plain unit and a null pointer both leave the area as it was.
    FStroke::Unit other;
    view.unitChanged(&other);
    view.unitChanged(nullptr);
    EXPECT_TRUE(sameRect(view.dirtyBounds, rectF(0, 0, 50, 60)));

    // Coordinates are cut toward zero, not floored: -0.5 becomes 0 where a floor would give -1,
    // and 7.99 becomes 7.
    const BoundRect pixels = pixelRectOf(rectF(1.9f, -0.5f, 7.99f, 8.0f));
    EXPECT_EQ(pixels.left, 1);
    EXPECT_EQ(pixels.top, 0);
    EXPECT_EQ(pixels.right, 7);
    EXPECT_EQ(pixels.bottom, 8);
    EXPECT_TRUE(pixels.valid());
}

}  // namespace
