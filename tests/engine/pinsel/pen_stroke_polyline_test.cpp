// Stroking a polyline with the pen: where the stamped dabs fall, and the one-pixel pen's band.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/pinsel/engine.h"
#include "engine/pinsel/pen/form_pen.h"
#include "engine/pinsel/pen/stroke_polyline.h"
#include "tests/engine/pinsel/capture_test_support.h"

namespace JQ::Pinsel {
namespace {

// The cone pen that writes down where each placed dab was asked for.
class StampLogPen : public FormPen {
  public:
    std::vector<TmpPoint> stamps;
    using FormPen::FormPen;
    FRectF dabBitmap(DocImageState* doc, Engine& engine, const TmpPoint& p, FBitmap*& out,
                     uint16_t& used, int32_t pressure, int32_t counter, float angle,
                     int32_t kind) override {
        stamps.push_back(p);
        return FormPen::dabBitmap(doc, engine, p, out, used, pressure, counter, angle, kind);
    }
};

// Keeps the sum and the bounds of the coverage it is given.
class SumCompose : public capturetest::LoggedCompose {
  public:
    double sum = 0;
    using LoggedCompose::LoggedCompose;
    void apply(DocImageState*, Engine&, FBitmap* c, const BoundRect*, int32_t, int32_t) override {
        for (int32_t y = 0; y < c->height; ++y)
            for (int32_t x = 0; x < c->width; ++x) sum += c->getPixel({x, y}) / 65535.0;
    }
};

TmpPolygon straightLine(int32_t points, float step) {
    TmpPolygon line(0);
    for (int32_t i = 0; i < points; ++i) line.add({20 + step * static_cast<float>(i), 30});
    return line;
}

TEST(PenPolyline, StampsFallOnVerticesAtTheSpacing) {
    Engine engine;
    capturetest::Log log;
    SumCompose compose(log);
    StampLogPen pen(8.0f);  // spacing 25 x 8 x 0.02 = 4
    // Length 10 over vertices one apart: m = trunc((10 + 2) / 4) = 3, step 10 / 3; the dabs
    // land on the first vertex at or past 3.33 and 6.67, then on the last point.
    const FRectF r = strokePolyline(nullptr, engine, straightLine(11, 1.0f), compose, &pen);
    ASSERT_EQ(pen.stamps.size(), 5u);  // the tip probe at (0, 0), then four dabs
    const float want[] = {20, 24, 27, 30};
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(pen.stamps[i + 1].x, want[i]) << i;
    EXPECT_TRUE(r.valid());
    EXPECT_LE(r.x0, 20 - 8);
    EXPECT_GE(r.x1, 30 + 7);

    // Spacing at most 1: a dab whenever 0.9 of length has gathered, and the last point.
    StampLogPen tiny(1.5f, 1);  // spacing max(1 x 1.5 x 0.02, 1) = 1
    tiny.stamps.clear();
    strokePolyline(nullptr, engine, straightLine(5, 0.5f), compose, &tiny);
    // The probe, P0, P2 (run 1.0), P4 (run 1.0) and the last point once more.
    ASSERT_EQ(tiny.stamps.size(), 5u);
    const float fineWant[] = {20, 21, 22, 22};
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(tiny.stamps[i + 1].x, fineWant[i]) << i;
}

TEST(PenPolyline, OnePixelPenFillsTheBandOfTheLine) {
    Engine engine;
    capturetest::Log log;
    SumCompose compose(log);
    FormPen pen(0.5f);
    // Half-width 0.5 on each side of a length-10 segment: area 10 (butt ends).
    TmpPolygon line(0);
    line.add({2, 5});
    line.add({12, 5});
    const FRectF r = strokePolyline(nullptr, engine, line, compose, &pen);
    EXPECT_NEAR(compose.sum, 10.0, 0.05);
    EXPECT_TRUE(r.valid());

    TmpPolygon empty(0);
    EXPECT_FALSE(strokePolyline(nullptr, engine, empty, compose, &pen).valid());
    capturetest::SquareAtClick other;
    EXPECT_FALSE(strokePolyline(nullptr, engine, line, compose, &other).valid());
}

}  // namespace
}  // namespace JQ::Pinsel
