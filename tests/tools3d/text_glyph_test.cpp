// Glyph outlines of the 3D text: the quadratic records' thirds-and-midpoints construction, the
// 16.16 conversion, the flattening of the two qualities, and real faces read through FreeType.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/host/native_glyph_face.h"
#include "tools3d/text/font_glyph.h"

namespace {

// A face with fixed outlines, so the record walk is seen without a font.
class FakeNativeFace : public JQ::NativeGlyphFace {
  public:
    std::vector<JQ::NativeContour> contours;
    // What outline() reports. The contours are handed over even when this is false, so a caller
    // has to go by the result and not by an empty list.
    bool ok = true;
    bool textExtent(uint32_t, int32_t& w, int32_t& h) override {
        w = 10;
        h = 20;
        return true;
    }
    int32_t ascent() override { return 16; }
    bool outline(uint32_t, std::vector<JQ::NativeContour>& out) override {
        out = contours;
        return ok;
    }
};

// The cubic point in double precision, an independent reference for evalBezier.
TmpPoint refBezier(TmpPoint a, TmpPoint b, TmpPoint c, TmpPoint d, double t) {
    const double u = 1 - t;
    auto f = [&](double p0, double p1, double p2, double p3) {
        // Narrowed to float only at the end, so the reference carries a single rounding.
        return static_cast<float>(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 +
                                  t * t * t * p3);
    };
    return {f(a.x, b.x, c.x, d.x), f(a.y, b.y, c.y, d.y)};
}

TEST(TextGlyph, QuadraticRecordsBecomeThirdsJoinedAtMidpoints) {
    struct Case {
        std::vector<CPOINT> start, record, want;
        const char* why;
    };
    // In the first case the inner thirds are (2, 4) and (5, 4). Their midpoint 3.5 is cut to 3,
    // which gives the point (3, 4) that both cubics share. A record of n points adds 3n points.
    const Case cases[] = {
        {{{0, 0}},
         {{3, 6}, {9, 0}},
         {{1, 2}, {2, 4}, {3, 4}, {5, 4}, {7, 2}, {9, 0}},
         "n = 2: six points, two cubic segments joined at the midpoint of the inner thirds"},
        {{{0, 0}},
         {{-4, 0}},
         {{-1, 0}, {-3, 0}, {-4, 0}},
         "divisions truncate toward zero: -4 / 3 is -1"},
        {{{0, 0}},
         {{3, 3}, {6, 0}, {9, 3}},
         {{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 1}, {6, 1}, {7, 1}, {8, 2}, {9, 3}},
         "n = 3: nine points"},
    };
    for (const Case& c : cases) {
        // The record continues from the contour's last point, so the contour must hold a start
        // before the call. That start is cut off again for the comparison.
        CPOINTS contour = c.start;
        appendQuadraticRecord(contour, c.record);
        const CPOINTS tail(contour.begin() + 1, contour.end());
        EXPECT_EQ(tail, c.want) << c.why;
    }
}

TEST(TextGlyph, RecordsAreFlippedAboutTheAscentAndLinesBecomeFlatCubics) {
    FakeNativeFace face;
    JQ::NativeContour c;
    c.start = {0, 0};
    // A line record is a chain of corners: two points give two straight segments, each stored as a
    // cubic of previous corner, corner, corner.
    c.records.push_back({JQ::NativeCurveRecord::line, {{0x10000, 0}, {0x10000, 0x20000}}});
    c.records.push_back({JQ::NativeCurveRecord::qspline, {{0, 0x30000}, {0, 0x60000}}});
    face.contours = {c};
    FontGlyph glyph;
    GlyphMetrics m;
    ASSERT_EQ(FontGlyph::loadOutline(face, 'A', glyph, m), 1);
    EXPECT_EQ(m.right, 10 << 16);
    EXPECT_EQ(m.bottom, 20 << 16);
    ASSERT_EQ(glyph.size(), 1u);
    // The fake ascent of 16 in 16.16. Each y is subtracted from it, so heights that grow upward
    // become depths below the ascent line.
    const int32_t a = 16 << 16;
    const CPOINTS want = {
        {0, a},
        {0, a},
        {0x10000, a},
        {0x10000, a},  // first line, repeated corner points
        {0x10000, a},
        {0x10000, a - 0x20000},
        {0x10000, a - 0x20000},
        // quadratic from (1, a-2): thirds toward (0, a-3), then (0, a-6)
        {0x10000 - 0x10000 / 3, a - 0x20000 - 0x10000 / 3},
        {0x10000 / 3, a - 0x30000 + 0x10000 / 3},
        {0x10000 / 3 / 2, (a - 0x30000 + 0x10000 / 3 + a - 0x30000 - 0x30000 / 3) / 2},
        {0, a - 0x30000 - 0x30000 / 3},
        {0, a - 0x60000 + 0x30000 / 3},
        {0, a - 0x60000}};
    EXPECT_EQ(glyph[0], want);
    EXPECT_EQ(glyph[0].size() % 3, 1u) << "3k + 1 points";

    // The contours are still in place, so only the false result can make this load fail and leave
    // the glyph empty.
    face.ok = false;
    FontGlyph failed;
    EXPECT_EQ(FontGlyph::loadOutline(face, 'A', failed, m), 0);
    EXPECT_TRUE(failed.empty());
}

TEST(TextGlyph, ControlPolygonsAndTheTwoFlatteningQualities) {
    // Seven points are two cubics that share the point at index 3: a straight one with doubled
    // corners, then a curve back to the start.
    CPOINTS contour = {{0x18000, -0x8000}, {0x18000, -0x8000}, {0x50000, 0},      {0x50000, 0},
                       {0x60000, 0x10000}, {0x70000, 0x30000}, {0x18000, -0x8000}};
    const TmpPolygon control = makeControlPolygon(contour);
    ASSERT_EQ(control.count, 7);
    // 0x18000 / 65536 is 1.5, which a float holds exactly, so these checks need no tolerance.
    EXPECT_EQ(control.data[0].x, 1.5f);
    EXPECT_EQ(control.data[0].y, -0.5f);

    const TmpPolygon preview = flattenControlPolygon(control, false);
    const TmpPolygon fine = flattenControlPolygon(control, true);
    ASSERT_EQ(preview.count, 8) << "a straight and a curved segment: 4 points each";
    ASSERT_EQ(fine.count, 4 + 9) << "fine: 4 for the straight one, 9 for the curve";
    // The straight segment repeats both corners.
    EXPECT_EQ(preview.data[0].x, 1.5f);
    EXPECT_EQ(preview.data[1].x, 1.5f);
    EXPECT_EQ(preview.data[2].x, 5.0f);
    EXPECT_EQ(preview.data[3].x, 5.0f);
    // The curve starts on the last point of the straight segment.
    const TmpPoint* p = control.data + 3;
    for (int j = 1; j <= 7; ++j) {
        const TmpPoint r = refBezier(p[0], p[1], p[2], p[3], j * 0.125);
        // Index 4 holds the start of the curve, after the four points of the straight segment; the
        // seven inner points at steps of 1/8 follow, then the end.
        EXPECT_NEAR(fine.data[4 + j].x, r.x, 1e-5) << j;
        EXPECT_NEAR(fine.data[4 + j].y, r.y, 1e-5) << j;
    }
    const TmpPoint r333 = refBezier(p[0], p[1], p[2], p[3], 0.333);
    // Using 1/3 would move x by about 0.0003, far more than the tolerance, so the two constants
    // can be told apart here.
    EXPECT_NEAR(preview.data[5].x, r333.x, 1e-5) << "0.333 as written, not 1/3";
    // The last point of the curve closes the contour on its first.
    EXPECT_EQ(preview.data[7].x, 1.5f);

    TmpPolygon single(0, 1);
    single.add({1, 1});
    EXPECT_EQ(flattenControlPolygon(single, true).count, 0) << "fewer than two points";
}

TEST(TextGlyph, RealFaceOutlinesCodesAndHoles) {
    auto font = openGlyphFont("IPAGothic", false);
    if (!font) GTEST_SKIP() << "IPAGothic is not installed";
    struct Case {
        uint32_t code;
        size_t contours;
        bool straight;
        const char* why;
    };
    // The largest size_t marks a case that only needs some contour, as the number of strokes is
    // left to the font.
    constexpr size_t kSome = ~size_t{0};
    const Case cases[] = {
        {'H', 1, true, "one contour of straight records"},
        {'O', 2, false, "a hole is its own contour"},
        {0x82A0, kSome, false, "a double-byte code from its two bytes (あ)"},
        {' ', 0, true, "a space: no outline, success"},
    };
    for (const Case& c : cases) {
        FontGlyph glyph;
        GlyphMetrics m;
        ASSERT_EQ(FontGlyph::loadOutline(*font, c.code, glyph, m), 1) << c.why;
        if (c.contours == kSome)
            EXPECT_FALSE(glyph.empty()) << c.why;
        else
            EXPECT_EQ(glyph.size(), c.contours) << c.why;
        // The advance is checked for the space too, which moves the pen although it has no
        // outline.
        EXPECT_GT(m.right, 0) << c.why;
        for (const CPOINTS& contour : glyph) {
            ASSERT_EQ(contour.size() % 3, 1u) << c.why;
            if (!c.straight) continue;
            // Neighbouring cubics share an end point, so the walk steps by three and stops when no
            // full group of four is left.
            for (size_t s = 0; s + 3 < contour.size(); s += 3)
                EXPECT_TRUE(contour[s] == contour[s + 1] && contour[s + 2] == contour[s + 3])
                    << c.why;
            const TmpPolygon flat = flattenControlPolygon(makeControlPolygon(contour), true);
            // Straight cubics keep four points even in fine quality: a contour of 12 lines has 37
            // control points and flattens to 48.
            EXPECT_EQ(flat.count, static_cast<int32_t>((contour.size() - 1) / 3 * 4));
        }
    }
    // The 200-point em of 266 pixels: a full-width character advances one em.
    GlyphMetrics wide;
    measureChar(*font, 0x82A0, wide);
    // The shift drops the 16.16 fraction and leaves whole pixels.
    EXPECT_EQ(wide.right >> 16, JQ::NativeGlyphFace::kEmPixels);
}

}  // namespace
