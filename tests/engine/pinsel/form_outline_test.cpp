// Outline polygons of the rectangle, ellipse and polygon forms; expected points come from the
// shape rules (quarter arcs of trunc(6.4 r) / 4 points, ellipses from the top to the left).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/display/wdc/outline_shapes.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/forms/form_oval.h"
#include "engine/pinsel/forms/form_polygon.h"
#include "engine/pinsel/forms/form_rect.h"

namespace JQ::Pinsel {
namespace {

FRectF rectOf(float x0, float y0, float x1, float y1) {
    FRectF r;
    r.x0 = x0;
    r.y0 = y0;
    r.x1 = x1;
    r.y1 = y1;
    r.setValid(true);
    return r;
}

void expectPoint(const TmpPoint& p, float x, float y, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-4) << what;
    EXPECT_NEAR(p.y, y, 1e-4) << what;
}

struct OwnedOutlines {
    Array<GStroke*> items;
    ~OwnedOutlines() {
        for (GStroke* g : items) delete g;
    }
};

TEST(FormArc, QuarterOfTheCirclesPointCount) {
    struct Case {
        float radius;
        int32_t points;
    };
    // trunc(2 r x 3.2) / 4; below one point per quarter nothing at all.
    const Case cases[] = {{2.5f, 4}, {2.0f, 3}, {0.6f, 0}, {0.625f, 1}, {10.0f, 16}};
    for (const Case& c : cases) {
        Array<TmpPoint> points;
        appendArc(points, {0, 0}, c.radius, 0);
        EXPECT_EQ(points.count, c.points) << c.radius;
    }
    Array<TmpPoint> arc;
    appendArc(arc, {10, 20}, 5.0f, std::numbers::pi_v<float> / 2);
    ASSERT_EQ(arc.count, 8);
    expectPoint(arc[0], 5, 20, "start: left of the centre");
    const float t = std::numbers::pi_v<float> / 2 + 2 * std::numbers::pi_v<float> / 32;
    expectPoint(arc[1], 10 - 5 * std::sin(t), 20 - 5 * std::cos(t), "second point");
}

TEST(FormRect, RoundedCornersAndTheirLimit) {
    Engine engine;
    FormRect form(20);
    TmpPolyPolygon out;
    form.outline(engine, rectOf(10, 4, 0, 0), out);  // corners in any order
    ASSERT_EQ(out.count, 1);
    const TmpPolygon& p = out[0];
    EXPECT_EQ(p.closed, 1);
    ASSERT_EQ(p.count, 20);  // radius 2.5 (half of 4 + 1): four arcs of 4 and four edge points
    expectPoint(p[0], 2.5f, 0, "top edge start");
    expectPoint(p[4], 0, 2.5f, "left edge");
    expectPoint(p[9], 2.5f, 4, "bottom edge");
    expectPoint(p[14], 10, 1.5f, "right edge");
    expectPoint(p[19], 7.5f, 0, "back on the top edge");

    TmpPolyPolygon square;
    FormRect(0.9f).outline(engine, rectOf(1, 2, 5, 7), square);
    ASSERT_EQ(square[0].count, 4);
    expectPoint(square[0][0], 1, 2, "corner 0");
    expectPoint(square[0][1], 5, 2, "corner 1");
    expectPoint(square[0][2], 5, 7, "corner 2");
    expectPoint(square[0][3], 1, 7, "corner 3");
    EXPECT_FALSE(form.allowsAxes());
    EXPECT_TRUE(form.allowsSquare());
}

TEST(FormRect, FrameIsOuterAndInnerUnlessTheInsideVanishes) {
    Engine engine;
    FormRectLine frame(12);
    frame.lineWidth = 10;
    TmpPolyPolygon out;
    frame.outline(engine, rectOf(0, 0, 30, 30), out);
    ASSERT_EQ(out.count, 2);
    EXPECT_EQ(out[0].count, 4 * 19 + 4);  // radius 12: trunc(76.8) / 4 = 19 per arc
    EXPECT_EQ(out[1].count, 4 * 3 + 4);   // inner radius 2: trunc(12.8) / 4 = 3 per arc
    const FRectF inner = out[1].bounds();
    EXPECT_FLOAT_EQ(inner.x0, 10);
    EXPECT_FLOAT_EQ(inner.y0, 10);
    EXPECT_FLOAT_EQ(inner.x1, 20);
    EXPECT_FLOAT_EQ(inner.y1, 20);
    EXPECT_EQ(frame.cornerRadius, 12);

    frame.lineWidth = 15;
    TmpPolyPolygon filled;
    frame.outline(engine, rectOf(0, 0, 30, 30), filled);
    EXPECT_EQ(filled.count, 1);
}

TEST(FormOval, PointCountsAndStartAtTheTop) {
    struct Case {
        FRectF r;
        int32_t count;
        int32_t points;
    };
    const Case cases[] = {
        {rectOf(0, 0, 100, 40), 0, 80},  // trunc(320) / 4
        {rectOf(0, 0, 4, 10), 0, 16},    // trunc(32) / 4 = 8, at least 16
        {rectOf(0, 0, 100, 100), 7, 7},  // the count as set
        {rectOf(5, 5, 5, 5), 0, -1},     // no width and no height: no polygon
        {rectOf(5, 5, 5, 25), 0, 16},    // a line still has an outline
    };
    Engine engine;
    for (const Case& c : cases) {
        TmpPolyPolygon out;
        FormOval(c.count).outline(engine, c.r, out);
        if (c.points < 0) {
            EXPECT_EQ(out.count, 0);
            continue;
        }
        ASSERT_EQ(out.count, 1);
        EXPECT_EQ(out[0].count, c.points);
        EXPECT_EQ(out[0].closed, 1);
    }
    TmpPolyPolygon wide;
    FormOval().outline(engine, rectOf(0, 0, 100, 50), wide);
    expectPoint(wide[0][0], 50, 0, "top");
    expectPoint(wide[0][20], 0, 25, "a quarter on: the left end");
    TmpPolyPolygon tall;
    FormOval().outline(engine, rectOf(0, 0, 50, 100), tall);
    expectPoint(tall[0][0], 25, 0, "top");
    expectPoint(tall[0][20], 0, 50, "left end");
}

TEST(FormOval, FrameNeedsRoomForBothSides) {
    Engine engine;
    FormOvalLine frame;
    frame.lineWidth = 10;
    TmpPolyPolygon full;
    frame.outline(engine, rectOf(0, 0, 20, 39), full);  // 2w + 1 = 21 is not below 21
    EXPECT_EQ(full.count, 1);
    TmpPolyPolygon ring;
    frame.outline(engine, rectOf(0, 0, 100, 39), ring);
    ASSERT_EQ(ring.count, 2);
    EXPECT_EQ(ring[0].count, 80);
    EXPECT_EQ(ring[1].count, 64);  // the inner 80 x 19 counts its own points
    const FRectF inner = ring[1].bounds();
    EXPECT_NEAR(inner.x0, 10, 1e-4);
    EXPECT_NEAR(inner.x1, 90, 1e-4);
}

TEST(FormPolygon, VerticesOutlinesAndTakingBack) {
    FormPolygon form;
    OwnedOutlines edges;
    uint8_t clear = 9;
    form.reset();
    form.addPoint({0, 0}, 0, edges.items, clear);
    EXPECT_EQ(edges.items.count, 0);  // the first vertex has no edge
    EXPECT_EQ(clear, 0);
    form.addPoint({100, 0}, 1, edges.items, clear);
    form.previewPoint({100, 50}, 2, edges.items, clear);
    ASSERT_EQ(edges.items.count, 2);
    auto* band = dynamic_cast<GStrokeLine*>(edges.items[1]);
    ASSERT_NE(band, nullptr);
    expectPoint(band->from, 100, 0, "rubber band from the last vertex");
    expectPoint(band->to, 100, 50, "to the pointer");
    EXPECT_EQ(form.vertices.count, 2);  // a preview adds no vertex

    // Three vertices within 16 pixels of the taken-back one go with it.
    for (const TmpPoint p :
         {TmpPoint{100, 40}, TmpPoint{105, 45}, TmpPoint{110, 40}, TmpPoint{112, 50}})
        form.addPoint(p, form.vertices.count, edges.items, clear);
    OwnedOutlines left;
    TmpPoint last{-1, -1};
    ASSERT_TRUE(form.removeLastPoint(left.items, last));
    EXPECT_EQ(form.vertices.count, 2);
    expectPoint(last, 100, 0, "new last vertex");
    EXPECT_EQ(left.items.count, 1);
    OwnedOutlines none;
    ASSERT_TRUE(form.removeLastPoint(none.items, last));  // (0, 0) is 100 away and stays
    EXPECT_EQ(form.vertices.count, 1);
    expectPoint(last, 0, 0, "the first vertex");
    EXPECT_EQ(none.items.count, 0);

    TmpPolyPolygon set;
    form.polygons(set);
    ASSERT_EQ(set.count, 1);
    EXPECT_EQ(set[0].count, 1);
    EXPECT_FALSE(form.removeLastPoint(none.items, last));  // the last vertex goes: nothing left
    EXPECT_EQ(form.vertices.count, 0);
}

}  // namespace
}  // namespace JQ::Pinsel
