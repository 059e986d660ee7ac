// Glyph images of the FreeType faces: the one-bit rows padded to 32 bits, the grey scale of 65
// levels, the matrix turning the box, the heavy weight, and the missing-character glyph.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/host/glyph_outline.h"

namespace {

using JQ::GlyphImage;

std::unique_ptr<JQ::GlyphFont> gothic32() {
    return JQ::GlyphFont::create("ＭＳ ゴシック", -32, false, 1);
}

TEST(GlyphImage, MonoAndGreyImagesOfOneCharacter) {
    auto font = gothic32();
    ASSERT_TRUE(font);
    int32_t ascent = 0, descent = 0;
    ASSERT_TRUE(font->lineMetrics(ascent, descent));
    EXPECT_NEAR(ascent + descent, 32, 4);

    GlyphImage mono, grey, metrics;
    ASSERT_TRUE(font->glyphImage('H', GlyphImage::Kind::mono, {}, false, false, mono));
    ASSERT_TRUE(font->glyphImage('H', GlyphImage::Kind::grey, {}, false, false, grey));
    ASSERT_TRUE(font->glyphImage('H', GlyphImage::Kind::mono, {}, false, true, metrics));
    EXPECT_TRUE(metrics.bits.empty());
    EXPECT_EQ(metrics.boxWidth, mono.boxWidth);
    EXPECT_GT(mono.boxWidth, 4);
    EXPECT_EQ(mono.stride, (mono.boxWidth + 31) / 32 * 4);
    EXPECT_EQ(grey.stride, (grey.boxWidth + 3) / 4 * 4);
    EXPECT_EQ(mono.bits.size(), size_t(mono.stride) * mono.boxHeight);
    EXPECT_NEAR(mono.cellIncX, 16, 1);
    EXPECT_EQ(mono.cellIncY, 0);
    EXPECT_GT(mono.originY, 10);  // the box's top above the baseline
    // Grey levels run 0..64 and the stems are full ink.
    EXPECT_EQ(*std::max_element(grey.bits.begin(), grey.bits.end()), 64);
    // The padding of a mono row beyond the box stays clear.
    const int32_t lastBit = mono.stride * 8 - 1;
    if (lastBit >= mono.boxWidth) {
        EXPECT_EQ(mono.bits[size_t(mono.stride) - 1] & 1, 0);
    }
}

TEST(GlyphImage, QuarterTurnHeavyAndMissingCharacters) {
    auto font = gothic32();
    ASSERT_TRUE(font);
    GlyphImage plain, turned, heavy, missing;
    ASSERT_TRUE(font->glyphImage('I', GlyphImage::Kind::mono, {}, false, false, plain));
    JQ::GlyphMatrix quarter;
    quarter.m11 = 0;
    quarter.m12 = -1;
    quarter.m21 = 1;
    quarter.m22 = 0;
    ASSERT_TRUE(font->glyphImage('I', GlyphImage::Kind::mono, quarter, false, false, turned));
    // The tall narrow letter lies on its side and advances downwards (y up: negative).
    EXPECT_GT(plain.boxHeight, plain.boxWidth);
    EXPECT_GT(turned.boxWidth, turned.boxHeight);
    EXPECT_EQ(turned.cellIncX, 0);
    EXPECT_NEAR(turned.cellIncY, -plain.cellIncX, 1);
    ASSERT_TRUE(font->glyphImage('I', GlyphImage::Kind::mono, {}, true, false, heavy));
    EXPECT_GT(heavy.boxWidth, plain.boxWidth);
    // 0x889F is the first kanji row of CP932; 0xEFFC maps to no character: the missing glyph.
    ASSERT_TRUE(font->glyphImage(0x889F, GlyphImage::Kind::mono, {}, false, false, missing));
    EXPECT_NEAR(missing.cellIncX, 32, 1);
    EXPECT_TRUE(font->glyphImage(0xEFFC, GlyphImage::Kind::mono, {}, false, true, missing));
}

}  // namespace
