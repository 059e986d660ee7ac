// The thick-polyline outline (quadrilaterals per segment, mitred outer joins) and the frame
// polygon's band coverage built from it.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/pinsel/engine.h"
#include "engine/pinsel/forms/form_polygon.h"
#include "engine/pinsel/forms/outline_polyline.h"

#include "tests/engine/pinsel/form_test_support.h"

namespace JQ::Pinsel {
namespace {

TmpPolygon line(std::initializer_list<TmpPoint> points, int32_t closed = 0) {
    TmpPolygon p(closed);
    for (const TmpPoint& q : points) p.add(q);
    return p;
}

void expectPolygon(const TmpPolygon& p, std::initializer_list<TmpPoint> want,
                   const std::string& what) {
    ASSERT_EQ(p.count, static_cast<int32_t>(want.size())) << what;
    int32_t i = 0;
    for (const TmpPoint& w : want) {
        EXPECT_NEAR(p[i].x, w.x, 1e-4) << what << " point " << i;
        EXPECT_NEAR(p[i].y, w.y, 1e-4) << what << " point " << i;
        ++i;
    }
    EXPECT_EQ(p.closed, 1) << what;
}

TEST(FormBand, SegmentsMergeAlongOneLine) {
    struct Case {
        TmpPolygon polyline;
        int32_t polygons;
        const char* why;
    };
    const Case cases[] = {
        {line({{3, 3}, {3, 3}, {3, 3}}), 0, "all points equal"},
        {line({{0, 0}, {5, 0}, {10, 0}}), 1, "collinear points make one segment"},
        {line({{0, 0}, {5, 0}}, 1), 0, "closing back along the only segment cancels it"},
        {line({}), 0, "no point"},
    };
    for (const Case& c : cases) {
        TmpPolyPolygon out;
        outlinePolyline(out, c.polyline, 1, 1);
        EXPECT_EQ(out.count, c.polygons) << c.why;
    }
    // Left is along (-dy, dx), right along (dy, -dx); butt ends add no join.
    TmpPolyPolygon one;
    outlinePolyline(one, line({{0, 0}, {5, 0}, {10, 0}}), 1, 2);
    expectPolygon(one[0], {{0, -2}, {10, -2}, {10, 1}, {0, 1}}, "straight line");
    TmpPolyPolygon back;
    outlinePolyline(back, line({{0, 0}, {10, 0}, {4, 0}}), 1, 1);
    expectPolygon(back[0], {{0, -1}, {4, -1}, {4, 1}, {0, 1}}, "reversing shortens");
}

TEST(FormBand, OuterJoinsAreMitredAndLimited) {
    TmpPolyPolygon turn;
    outlinePolyline(turn, line({{0, 0}, {10, 0}, {10, 10}}), 1, 1);
    ASSERT_EQ(turn.count, 2);
    // The outer corner lies sqrt(2) from the vertex; the inner side gets no join point.
    expectPolygon(turn[0], {{0, -1}, {10, -1}, {11, -1}, {10, 1}, {0, 1}}, "first segment");
    expectPolygon(turn[1], {{11, -1}, {11, 0}, {11, 10}, {9, 10}, {9, 0}}, "second segment");

    TmpPolyPolygon sharp;
    outlinePolyline(sharp, line({{0, 0}, {10, 0}, {0, 0.5f}}), 1, 1);
    ASSERT_EQ(sharp.count, 2);
    ASSERT_EQ(sharp[0].count, 5);
    const TmpPoint miter = sharp[0][2];
    EXPECT_NEAR(std::hypot(miter.x - 10, miter.y), 10.0, 1e-3);  // ten half-widths

    TmpPolyPolygon square;
    outlinePolyline(square, line({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1), 1, 1);
    ASSERT_EQ(square.count, 4);
    for (const TmpPolygon& p : square) EXPECT_EQ(p.count, 6);  // joined at both ends
}

TEST(FormBand, FramePolygonCoverage) {
    Engine engine;
    FormPolygonLine frame;
    frame.leftWidth = frame.rightWidth = 1;
    frame.closed = 0;

    std::unique_ptr<FBitmap> untouched;
    frame.coverage(nullptr, engine, untouched);
    EXPECT_EQ(untouched, nullptr);

    for (int i = 0; i < 3; ++i) frame.vertices.add({7, 7});
    std::unique_ptr<FBitmap> dot;
    frame.coverage(nullptr, engine, dot);
    ASSERT_NE(dot, nullptr);  // no segment: an empty pixel at the origin
    EXPECT_EQ(formtest::picture(*dot), ".\n");
    EXPECT_EQ(dot->offset.x, 0);
    EXPECT_EQ(dot->offset.y, 0);

    frame.reset();
    frame.vertices.add({0, 0});
    frame.vertices.add({10, 0});
    std::unique_ptr<FBitmap> bar;
    frame.coverage(nullptr, engine, bar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->offset.y, -1);
    EXPECT_EQ(formtest::picture(*bar), "##########.\n##########.\n...........\n");

    // Closed: the pieces overlap at the corners and still cover them fully.
    frame.reset();
    frame.closed = 1;
    for (const TmpPoint p : {TmpPoint{0, 0}, TmpPoint{10, 0}, TmpPoint{10, 10}, TmpPoint{0, 10}})
        frame.vertices.add(p);
    std::unique_ptr<FBitmap> ring;
    frame.coverage(nullptr, engine, ring);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->offset.x, -1);
    EXPECT_EQ(ring->width, 13);
    EXPECT_EQ(ring->getPixel({1, 1}), 0xFFFF);  // (0, 0): inside two pieces
    EXPECT_EQ(ring->getPixel({6, 6}), 0);       // the inside stays open
    EXPECT_EQ(frame.vertices.closed, 1);
}

}  // namespace
}  // namespace JQ::Pinsel
