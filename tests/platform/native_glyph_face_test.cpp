// The native glyph outline stand-in: contours grouped into line and quadratic records as the
// native call groups them, and the 200-point face's extents and italic.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/native_glyph_face.h"

namespace {

using K = JQ::OutlinePointKind;
using P = JQ::NativeFixedPoint;

// An expected record written with indices, so that one table of coordinates serves the cases.
struct WantRecord {
    JQ::NativeCurveRecord::Type type;
    std::vector<int> points;  // indices into the case's points; -1 the contour's start
};

TEST(NativeGlyphFace, ContoursGroupIntoRecords) {
    const std::vector<P> pts = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 150}, {20, 170}};
    struct Case {
        std::vector<K> kinds;
        int start;  // index of the start point; -1 the midpoint of the first two
        std::vector<WantRecord> records;
        const char* why;
    };
    using T = JQ::NativeCurveRecord;
    // The last case, traced: begin at point 0; conic 1 ends on point 2, giving a spline {1, 2};
    // point 3 is a line; conics 4 and 5 have no on-curve point after them, so their spline ends on
    // the start. In the second case the leading conic 0 is passed over at first and taken last,
    // just before closing on point 1.
    const Case cases[] = {
        {{K::on, K::on, K::on, K::on},
         0,
         {{T::line, {1, 2, 3}}},
         "a run of on-curve points is one line record; the close is implied"},
        {{K::conic, K::on, K::on, K::conic},
         1,
         {{T::line, {2}}, {T::qspline, {3, 0, -1}}},
         "starting off the curve: begin at the first on-curve point, close on it"},
        {{K::conic, K::conic, K::conic, K::conic},
         -1,
         {{T::qspline, {1, 2, 3, 0, -1}}},
         "no on-curve point: begin at the midpoint of the first two"},
        {{K::on, K::conic, K::on, K::on, K::conic, K::conic},
         0,
         {{T::qspline, {1, 2}}, {T::line, {3}}, {T::qspline, {4, 5, -1}}},
         "an off-curve run takes the on-curve point that ends it"},
    };
    for (const Case& c : cases) {
        // A case uses as many of the shared points as it has kinds.
        const std::vector<P> points(pts.begin(), pts.begin() + static_cast<long>(c.kinds.size()));
        JQ::NativeContour contour;
        ASSERT_TRUE(JQ::groupNativeContour(points, c.kinds, contour)) << c.why;
        // For the contour without on-curve points the start is the midpoint of (0, 0) and (100,
        // 0), so (50, 0).
        const P start = c.start >= 0
                            ? points[static_cast<size_t>(c.start)]
                            : P{(points[0].x + points[1].x) / 2, (points[0].y + points[1].y) / 2};
        EXPECT_EQ(contour.start.x, start.x) << c.why;
        EXPECT_EQ(contour.start.y, start.y) << c.why;
        ASSERT_EQ(contour.records.size(), c.records.size()) << c.why;
        for (size_t r = 0; r < c.records.size(); ++r) {
            EXPECT_EQ(contour.records[r].type, c.records[r].type) << c.why << " " << r;
            ASSERT_EQ(contour.records[r].points.size(), c.records[r].points.size()) << c.why;
            for (size_t k = 0; k < c.records[r].points.size(); ++k) {
                const int at = c.records[r].points[k];
                // -1 stands for the start itself, which may be a computed point that has no index.
                const P want = at >= 0 ? points[static_cast<size_t>(at)] : start;
                EXPECT_EQ(contour.records[r].points[k].x, want.x) << c.why << " " << r << k;
                EXPECT_EQ(contour.records[r].points[k].y, want.y) << c.why << " " << r << k;
            }
        }
    }
    JQ::NativeContour contour;
    const std::vector<K> cubic = {K::on, K::cubic, K::cubic, K::on};
    EXPECT_FALSE(
        JQ::groupNativeContour(std::vector<P>(pts.begin(), pts.begin() + 4), cubic, contour))
        << "cubic points fail the character";
    EXPECT_FALSE(JQ::groupNativeContour({}, {}, contour)) << "an empty contour";
}

TEST(NativeGlyphFace, ExtentsAndItalicOfTheSubstitutedFace) {
    auto roman = JQ::NativeGlyphFace::open("\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E",
                                           false);  // ＭＳ ゴシック in CP932
    // Opening gives null when the substitute font is missing; the machine is then at fault, not
    // the code, so the test is skipped.
    if (!roman) GTEST_SKIP() << "IPAGothic is not installed";
    int32_t w = 0, h = 0;
    ASSERT_TRUE(roman->textExtent(0x82A0, w, h));
    EXPECT_EQ(w, JQ::NativeGlyphFace::kEmPixels) << "a full-width character is one em";
    int32_t hw = 0, hh = 0;
    ASSERT_TRUE(roman->textExtent('A', hw, hh));
    EXPECT_EQ(hw, JQ::NativeGlyphFace::kEmPixels / 2);
    // The height belongs to the face and not to the character, so half-width and full-width text
    // share it.
    EXPECT_EQ(hh, h);
    EXPECT_GT(roman->ascent(), 0);
    EXPECT_LT(roman->ascent(), h);

    // Opened by the substitute's own name, which must lead to the same face as the name above;
    // otherwise the contours could not be compared.
    auto italic = JQ::NativeGlyphFace::open("IPAGothic", true);
    ASSERT_NE(italic, nullptr);
    std::vector<JQ::NativeContour> up, slanted;
    ASSERT_TRUE(roman->outline('l', up));
    ASSERT_TRUE(italic->outline('l', slanted));
    ASSERT_EQ(up.size(), slanted.size());
    // The shear moves points right by a fifth of their height: the top of the l leans right.
    auto topX = [](const std::vector<JQ::NativeContour>& cs) {
        P top = cs[0].start;
        for (const auto& c : cs)
            for (const auto& r : c.records)
                for (const P& p : r.points)
                    if (p.y > top.y) top = p;
        return top;
    };
    const P a = topX(up), b = topX(slanted);
    // 0x0366A / 65536 is about 0.2126, so a point 100 units high moves right by about 21.3. The
    // tolerance is two units of 65536.
    EXPECT_NEAR(b.x - a.x, static_cast<double>(a.y) * 0x0366A / 65536.0, 2 * 65536.0);
    // Guards the direction of the lean, which the tolerance alone would not do for a small shift.
    EXPECT_GT(b.x, a.x);
}

}  // namespace
