/*
 * Checks how text becomes shapes: curves flattened to points, CP932 codes converted to Unicode,
 * glyph outlines taken from a font, and a string drawn into a mask. The outline tests share a
 * fixture whose environment needs a font created before an outline is asked for; creating another
 * replaces the size and segment length in use. Outline coordinates are in pixels with y growing
 * downwards from the baseline, so ink above it is negative. The mask test needs a running
 * QGuiApplication, whose default font it measures.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QGuiApplication>

#include "engine/bitmap/node/fbitmap.h"
#include "platform/host/cp932_text.h"
#include "platform/host/glyph_outline.h"
#include "platform/host/w_global_env.h"

namespace {

// The number of points is the straight distance from a to e divided by the segment length, cut to
// a whole number, with lengths below 1 taken as 1. The control point b does not affect it.
TEST(GlyphFlattening, ChordOverSegmentLength) {
    struct Case {
        TmpPoint a, b, e;
        int32_t segmentLength;
        int32_t points;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0}, {5, 10}, {10, 0}, 1, 10, "one point per unit of chord"},
        {{0, 0}, {5, 10}, {10, 0}, 3, 3, "trunc(10 / 3)"},
        {{0, 0}, {5, 10}, {10, 0}, 11, 0, "chord shorter than a segment adds nothing"},
        {{0, 0}, {5, 10}, {10, 0}, 0, 10, "segment 0 counts as 1"},
        {{0, 0}, {5, 10}, {10, 0}, -4, 10, "negative counts as 1"},
        {{1, 1}, {1, 1}, {4, 5}, 1, 5, "chord 5 on a 3-4-5 triangle"},
        {{0, 0}, {0, 0}, {0.5f, 0}, 1, 0, "half a unit"},
    };
    for (const auto& c : cases) {
        TmpPolygon polygon(1, 16);
        JQ::appendFlattenedQuadratic(polygon, c.a, c.b, c.e, c.segmentLength);
        ASSERT_EQ(polygon.count, c.points) << c.why;
        if (c.points > 0) {
            // The last point is the curve's end itself. The start is not added, so joined curves
            // do not repeat a point.
            EXPECT_FLOAT_EQ(polygon.data[c.points - 1].x, c.e.x) << c.why;
            EXPECT_FLOAT_EQ(polygon.data[c.points - 1].y, c.e.y) << c.why;
        }
    }
    // n = 2: the first point is the curve at t = 1/2, (A + 2B + E) / 4.
    TmpPolygon two(1, 16);
    // Chord 8 over length 4 gives two points; the first is x = (0 + 8 + 8) / 4 = 4 and y = (0 + 16
    // + 0) / 4 = 4.
    JQ::appendFlattenedQuadratic(two, {0, 0}, {4, 8}, {8, 0}, 4);
    ASSERT_EQ(two.count, 2);
    EXPECT_FLOAT_EQ(two.data[0].x, 4);
    EXPECT_FLOAT_EQ(two.data[0].y, 4);
}

TEST(GlyphText, Cp932Conversions) {
    EXPECT_EQ(JQ::unicodeFromCp932Code('A'), U'A');
    EXPECT_EQ(JQ::unicodeFromCp932Code(0x82A0), U'あ');
    EXPECT_EQ(JQ::unicodeFromCp932Code(0x8140), U'\u3000');
    EXPECT_EQ(JQ::unicodeFromCp932Code(0x4142), 0u);  // two characters, not one
    EXPECT_EQ(JQ::unicodeFromCp932Code(0), 0u);
    EXPECT_EQ(JQ::utf8FromCp932("\x82\xa0"), "あ");
    EXPECT_EQ(JQ::utf8FromCp932("\x82"), "");  // lead byte alone
    EXPECT_STREQ(JQ::substituteFaceName("ＭＳ Ｐゴシック"), "IPAPGothic");
    EXPECT_STREQ(JQ::substituteFaceName("ＭＳ 明朝"), "IPAMincho");
    EXPECT_STREQ(JQ::substituteFaceName("Other"), "Other");
}

class GlyphOutlines : public ::testing::Test {
  protected:
    void SetUp() override { env.createFont("ＭＳ ゴシック", -32, false, 1); }
    float outline(uint32_t code, TmpPolyPolygon& out) {
        // Starts at -1 so that an advance left unset cannot pass for a real advance of 0.
        float advance = -1;
        env.glyphOutline(code, out, &advance);
        return advance;
    }
    JQ::WGlobalEnv env;
};

TEST_F(GlyphOutlines, LatinAndKanaGlyphsInPixelsYDown) {
    TmpPolyPolygon a;
    const float advanceA = outline('A', a);
    EXPECT_NEAR(advanceA, 16, 1);  // IPAGothic is monospaced: half-width Latin
    ASSERT_GE(a.count, 2);         // outer outline and the counter
    FRectF bounds;
    a.bounds(bounds);
    EXPECT_GE(bounds.x0, -1);
    EXPECT_LE(bounds.x1, 17);
    EXPECT_LT(bounds.y0, -15);  // above the baseline
    EXPECT_GT(bounds.y1, -4);   // the font lifts Latin capitals a little off the baseline
    EXPECT_LE(bounds.y1, 1);

    TmpPolyPolygon kana;
    EXPECT_NEAR(outline(0x82A0, kana), 32, 1);
    EXPECT_GE(kana.count, 1);

    TmpPolyPolygon space;
    EXPECT_NEAR(outline(0x8140, space), 32, 1);
    // A space has no outlines but still moves the pen by its full width.
    EXPECT_EQ(space.count, 0);
}

// 0x4142 is no double-byte character, so its bytes 0x41 and 0x42 are drawn as A and B, one after
// the other.
TEST_F(GlyphOutlines, UnknownDoubleByteCodeDrawsItsTwoBytes) {
    TmpPolyPolygon a, b, pair;
    const float advanceA = outline('A', a);
    const float advanceB = outline('B', b);
    EXPECT_FLOAT_EQ(outline(0x4142, pair), advanceA + advanceB);
    ASSERT_EQ(pair.count, a.count + b.count);
    // The outlines of A come first, so B starts at index a.count, shifted right by A's advance and
    // unchanged in height.
    const TmpPolygon& firstOfB = pair.data[a.count];
    ASSERT_EQ(firstOfB.count, b.data[0].count);
    EXPECT_FLOAT_EQ(firstOfB.data[0].x, b.data[0].data[0].x + advanceA);
    EXPECT_FLOAT_EQ(firstOfB.data[0].y, b.data[0].data[0].y);

    TmpPolyPolygon none;
    EXPECT_EQ(outline(0x80, none), 0);  // no CP932 character
    EXPECT_EQ(none.count, 0);
}

TEST_F(GlyphOutlines, SegmentLengthBelowOneCountsAsOne) {
    TmpPolyPolygon one, zero, coarse;
    outline(0x82A0, one);
    // Same face and size, so that any difference in the number of points comes from the segment
    // length; the fixture's font used 1.
    env.createFont("ＭＳ ゴシック", -32, false, 0);
    outline(0x82A0, zero);
    env.createFont("ＭＳ ゴシック", -32, false, 8);
    outline(0x82A0, coarse);
    ASSERT_EQ(zero.count, one.count);
    int32_t pointsOne = 0, pointsZero = 0, pointsCoarse = 0;
    for (int32_t i = 0; i < one.count; ++i) pointsOne += one.data[i].count;
    for (int32_t i = 0; i < zero.count; ++i) pointsZero += zero.data[i].count;
    for (int32_t i = 0; i < coarse.count; ++i) pointsCoarse += coarse.data[i].count;
    EXPECT_EQ(pointsZero, pointsOne);
    EXPECT_LT(pointsCoarse, pointsOne);
}

TEST(TextMask, WhiteTextOnBlackBecomesFullValues) {
    JQ::WGlobalEnv env;
    // The caller owns the returned mask, hence the unique_ptr.
    std::unique_ptr<JQ::FBitmap> mask(env.textToMask(JQ::String("Il")));
    ASSERT_NE(mask, nullptr);
    const QFontMetrics metrics(QGuiApplication::font());
    EXPECT_EQ(mask->width, metrics.horizontalAdvance(QStringLiteral("Il")));
    EXPECT_EQ(mask->height, metrics.height());
    int32_t full = 0, other = 0;
    for (int32_t y = 0; y < mask->height; ++y)
        for (int32_t x = 0; x < mask->width; ++x) {
            const uint16_t v = mask->getPixel({x, y});
            if (v == 0xFFFF)
                ++full;
            else if (v != 0)
                ++other;
        }
    EXPECT_GT(full, 4);
    EXPECT_EQ(other, 0);  // no antialiasing: every pixel is in or out
    // Letters as thin as these cover less than half the area; an inverted mask would fail here.
    EXPECT_LT(full, mask->width * mask->height / 2);

    // An empty string still yields a bitmap, of width 0, and not null.
    std::unique_ptr<JQ::FBitmap> empty(env.textToMask(JQ::String("")));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->width, 0);
}

}  // namespace
