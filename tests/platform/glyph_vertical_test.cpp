// The vertical variant of a Japanese face ("@" in front of its name): full-width characters stand
// upright once vertical writing turns the glyphs a quarter to the right, the long-vowel mark takes
// its vertical form, and single-byte characters stay as in the face (lying on their side there).

#include <gtest/gtest.h>

#include <memory>

#include "platform/host/glyph_outline.h"

namespace {

using JQ::GlyphImage;

constexpr uint32_t kOne = 0x88EA;        // "一": one horizontal stroke
constexpr uint32_t kLongVowel = 0x815B;  // "ー"

JQ::GlyphMatrix quarterTurn() {
    JQ::GlyphMatrix m;
    m.m11 = 0;
    m.m12 = -1;
    m.m21 = 1;
    m.m22 = 0;
    return m;
}

GlyphImage imageOf(JQ::GlyphFont& font, uint32_t code, const JQ::GlyphMatrix& m) {
    GlyphImage image;
    EXPECT_TRUE(font.glyphImage(code, GlyphImage::Kind::grey, m, false, false, image));
    return image;
}

bool wide(const GlyphImage& g) {
    return g.boxWidth > 2 * g.boxHeight;
}
bool tall(const GlyphImage& g) {
    return g.boxHeight > 2 * g.boxWidth;
}

// The outline's extent (y down).
struct Extent {
    float width = 0, height = 0;
};
Extent extentOf(const TmpPolyPolygon& outline) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int32_t i = 0; i < outline.count; ++i)
        for (int32_t j = 0; j < outline.data[i].count; ++j) {
            const TmpPoint p = outline.data[i].data[j];
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    return {x1 - x0, y1 - y0};
}

}  // namespace

TEST(GlyphVertical, FullWidthCharactersStandUprightInTheTurnedLayout) {
    auto plain = JQ::GlyphFont::create("ＭＳ 明朝", -48, false, 1);
    auto vertical = JQ::GlyphFont::create("@ＭＳ 明朝", -48, false, 1);
    ASSERT_TRUE(plain);
    ASSERT_TRUE(vertical);
    const JQ::GlyphMatrix turn = quarterTurn();

    // Upright "一" is a wide stroke; the plain face turned lays it on end.
    const GlyphImage plainUpright = imageOf(*plain, kOne, {});
    ASSERT_TRUE(wide(plainUpright));
    EXPECT_TRUE(tall(imageOf(*plain, kOne, turn)));
    const GlyphImage verticalTurned = imageOf(*vertical, kOne, turn);
    EXPECT_TRUE(wide(verticalTurned)) << "upright in vertical writing";
    EXPECT_NEAR(verticalTurned.boxWidth, plainUpright.boxWidth, 1);
    // It still advances down the column by its width.
    EXPECT_EQ(verticalTurned.cellIncX, 0);
    EXPECT_NEAR(verticalTurned.cellIncY, -plainUpright.cellIncX, 1);

    // The long-vowel mark runs down the column: its vertical form, upright.
    EXPECT_TRUE(wide(imageOf(*plain, kLongVowel, {})));
    EXPECT_TRUE(tall(imageOf(*vertical, kLongVowel, turn)));

    // A single-byte character is the face's own: on its side in the column.
    GlyphImage plainI, verticalI;
    ASSERT_TRUE(plain->glyphImage('I', GlyphImage::Kind::mono, turn, false, false, plainI));
    ASSERT_TRUE(vertical->glyphImage('I', GlyphImage::Kind::mono, turn, false, false, verticalI));
    EXPECT_EQ(verticalI.bits, plainI.bits);
    EXPECT_EQ(verticalI.cellIncY, plainI.cellIncY);
}

TEST(GlyphVertical, OutlinesTurnLeftAndKeepTheirAdvance) {
    // The CP932 spelling of the name finds the same face.
    auto plain = JQ::GlyphFont::create("\x82\x6c\x82\x72 \x96\xbe\x92\xa9", -48, false, 1);
    auto vertical = JQ::GlyphFont::create("@\x82\x6c\x82\x72 \x96\xbe\x92\xa9", -48, false, 1);
    ASSERT_TRUE(plain);
    ASSERT_TRUE(vertical);
    TmpPolyPolygon flat, turned;
    float flatAdvance = 0, turnedAdvance = 0;
    plain->outline(kOne, flat, &flatAdvance);
    vertical->outline(kOne, turned, &turnedAdvance);
    EXPECT_FLOAT_EQ(turnedAdvance, flatAdvance);
    const Extent a = extentOf(flat), b = extentOf(turned);
    EXPECT_NEAR(b.width, a.height, 0.01f);
    EXPECT_NEAR(b.height, a.width, 0.01f);
    // Single bytes are untouched.
    TmpPolyPolygon x1, x2;
    float w1 = 0, w2 = 0;
    plain->outline('x', x1, &w1);
    vertical->outline('x', x2, &w2);
    EXPECT_FLOAT_EQ(w1, w2);
    EXPECT_NEAR(extentOf(x1).width, extentOf(x2).width, 0.01f);
}
