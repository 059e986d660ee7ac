// The text rasteriser with a font of square glyphs whose metrics are worked by hand: layout of
// lines and writing directions, the coverage added to the opacity plane, bold and smoothing.
#include "filters/text/text_raster.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/storage/storage_services.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/scans/tree_services.h"

namespace {

// Ascent 8, descent 2. Horizontally every character is a full 6 x 8 box at origin (1, 8) with
// advance 8; through the quarter turn an 8 x 6 box at (-2, -1) advancing 8 downwards. Grey
// images are half ink (32); heavy images are one pixel larger on every side.
class SquareGlyphFont : public JQ::GlyphFont {
  public:
    int32_t calls = 0;
    bool lastVertical = false;

    void outline(uint32_t, TmpPolyPolygon&, float* advance) override {
        if (advance) *advance = 8;
    }
    bool lineMetrics(int32_t& ascent, int32_t& descent) override {
        ascent = 8;
        descent = 2;
        return true;
    }
    bool glyphImage(uint32_t, JQ::GlyphImage::Kind kind, const JQ::GlyphMatrix& m, bool heavy,
                    bool metricsOnly, JQ::GlyphImage& out) override {
        ++calls;
        lastVertical = m.m12 != 0;
        out = JQ::GlyphImage{};
        out.boxWidth = lastVertical ? 8 : 6;
        out.boxHeight = lastVertical ? 6 : 8;
        out.originX = lastVertical ? -2 : 1;
        out.originY = lastVertical ? -1 : 8;
        out.cellIncX = lastVertical ? 0 : 8;
        out.cellIncY = lastVertical ? -8 : 0;
        if (heavy) {
            out.boxWidth += 2;
            out.boxHeight += 2;
            out.originX -= 1;
            out.originY += 1;
        }
        const bool mono = kind == JQ::GlyphImage::Kind::mono;
        out.stride = mono ? (out.boxWidth + 31) / 32 * 4 : (out.boxWidth + 3) / 4 * 4;
        if (metricsOnly) return true;
        out.bits.assign(size_t(out.stride) * out.boxHeight, 0);
        for (int32_t y = 0; y < out.boxHeight; ++y)
            for (int32_t x = 0; x < out.boxWidth; ++x) {
                if (mono)
                    out.bits[size_t(y) * out.stride + x / 8] |= uint8_t(0x80 >> (x % 8));
                else
                    out.bits[size_t(y) * out.stride + x] = 32;
            }
        return true;
    }
};

struct TextLayer {
    std::unique_ptr<JQ::FBitmapRGB> layer;
    explicit TextLayer(bool withOpacity = true) {
        JQ::installTreeServices();
        JQ::installStorageServices();
        layer = std::make_unique<JQ::FBitmapRGB>(40, 30, 0, 16, true);
        if (withOpacity) layer->newOpeque(0, 16);
    }
    uint16_t at(int32_t x, int32_t y) const { return layer->opequePlane->getPixel({x, y}); }
};

TEST(TextRaster, TwoLinesLeftAlignedMeasureAndRender) {
    SquareGlyphFont font;
    TextRaster raster;
    ASSERT_TRUE(raster.setText("ab\nc"));
    raster.frame = {10, 20, 200, 200};
    raster.charSpacing = 2;
    raster.lineSpacing = 3;
    TextRasterRect rect;
    ASSERT_TRUE(raster.measure(font, &rect));
    // "ab": 10 x 4 / 10 + 8 + 8 + |1| = 21, plus one spacing: 23; two lines of 10, spaced 3.
    EXPECT_EQ(rect, (TextRasterRect{10, 20, 33, 43}));
    EXPECT_EQ(raster.longestExtent, 23);
    EXPECT_EQ(raster.lineCount, 2);
    EXPECT_EQ(raster.lineHeight, 10);

    TextLayer t;
    ASSERT_TRUE(raster.render(font, *t.layer, rect));
    // 'a' at pen 10 + 1, box from x + 1: layer columns 2..7, rows 0..7; 'b' 10 further.
    const struct {
        int32_t x, y;
        uint16_t want;
    } points[] = {{2, 0, 0xFFFF},  {7, 7, 0xFFFF}, {1, 0, 0},  {8, 0, 0},       {12, 0, 0xFFFF},
                  {17, 7, 0xFFFF}, {18, 0, 0},     {2, 8, 0},  {2, 13, 0xFFFF}, {7, 20, 0xFFFF},
                  {2, 12, 0},      {2, 21, 0},     {12, 13, 0}};
    for (const auto& p : points) EXPECT_EQ(t.at(p.x, p.y), p.want) << p.x << "," << p.y;
}

TEST(TextRaster, AlignmentAndVerticalWriting) {
    SquareGlyphFont font;
    TextRaster raster;
    ASSERT_TRUE(raster.setText("aa"));
    raster.frame = {0, 0, 30, 100};
    raster.layout = 3;
    TextRasterRect rect;
    ASSERT_TRUE(raster.measure(font, &rect));
    EXPECT_EQ(raster.vertical, 1);
    EXPECT_EQ(rect, (TextRasterRect{20, 0, 30, 21}));
    TextLayer t;
    ASSERT_TRUE(raster.render(font, *t.layer, rect));
    EXPECT_TRUE(font.lastVertical);
    // Pen at the frame's right edge; the first glyph moves down by |-1|; boxes 8 x 6 at
    // left 30 - 2 - 8 = 20, tops 2 and 2 + 8.
    EXPECT_EQ(t.at(0, 2), 0xFFFF);
    EXPECT_EQ(t.at(7, 7), 0xFFFF);
    EXPECT_EQ(t.at(0, 1), 0);
    EXPECT_EQ(t.at(8, 2), 0);
    EXPECT_EQ(t.at(0, 10), 0xFFFF);
    EXPECT_EQ(t.at(0, 15), 0xFFFF);
    EXPECT_EQ(t.at(0, 16), 0);

    // Centred horizontally: "a" (extent 13) in the longest line "aa" (21) starts 4 further.
    TextRaster centred;
    ASSERT_TRUE(centred.setText("aa\na"));
    centred.layout = 1;
    ASSERT_TRUE(centred.measure(font, &rect));
    TextLayer c;
    ASSERT_TRUE(centred.render(font, *c.layer, rect));
    EXPECT_EQ(c.at(2, 0), 0xFFFF);   // the longest line is not moved
    EXPECT_EQ(c.at(6, 10), 0xFFFF);  // the short one starts at (21 - 13) / 2 + 1 + 1
    EXPECT_EQ(c.at(5, 10), 0);
}

TEST(TextRaster, PartialInkAddsUpAndSaturates) {
    SquareGlyphFont font;
    TextRaster raster;
    ASSERT_TRUE(raster.setText("a"));
    raster.smoothing = 1;  // grey images: 32 of 64
    TextRasterRect rect;
    ASSERT_TRUE(raster.measure(font, &rect));
    TextLayer t;
    ASSERT_TRUE(raster.render(font, *t.layer, rect));
    EXPECT_EQ(t.at(2, 0), 127 * 257);  // 32 x 255 / 64 = 127, in both bytes
    ASSERT_TRUE(raster.render(font, *t.layer, rect));
    EXPECT_EQ(t.at(2, 0), 2 * 127 * 257);
    ASSERT_TRUE(raster.render(font, *t.layer, rect));
    EXPECT_EQ(t.at(2, 0), 0xFFFF);

    TextLayer none(false);
    ASSERT_TRUE(raster.render(font, *none.layer, rect));
    EXPECT_EQ(none.layer->opequePlane, nullptr);
}

TEST(TextRaster, SmoothingNeverRemovesInk) {
    // One full pixel in the middle of 5 x 5 (rows of 8 bytes).
    std::vector<uint8_t> cover(8 * 5, 0);
    cover[2 * 8 + 2] = 64;
    TextRaster::smooth(5, 5, 8, cover);
    EXPECT_EQ(cover[2 * 8 + 2], 64);
    // Pass one: 64 / 7 = 9 around it; pass two above it: (3 x 9 + 9 + 64 + 9) / 7 = 15, and at
    // the top edge (rows clamped) 3 x 9 / 7 = 3.
    EXPECT_EQ(cover[1 * 8 + 2], 15);
    EXPECT_EQ(cover[0 * 8 + 2], 3);
    EXPECT_EQ(cover[2 * 8 + 5], 0);  // padding untouched

    SquareGlyphFont font;
    TextRaster bold;
    bold.bold = 1;
    bold.smoothing = 1;
    JQ::GlyphImage m;
    std::vector<uint8_t> glyph;
    ASSERT_TRUE(bold.glyph(font, 'a', m, 8, &glyph, false));
    EXPECT_EQ(m.boxWidth, 12);  // the box doubled both ways
    EXPECT_EQ(m.boxHeight, 16);
    // The heavy 8 x 10 box sits one pixel up-left of (1, 1): rows 0..9, columns 0..7 full.
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 8; ++x)
            EXPECT_EQ(glyph[size_t(y) * m.stride + x], 64) << x << "," << y;
}

TEST(TextRaster, LeadByteBeforeTheEndEndsTheText) {
    SquareGlyphFont font;
    TextRaster a, b;
    ASSERT_TRUE(a.setText("ab"));
    ASSERT_TRUE(b.setText("ab\x82"));
    TextRasterRect ra, rb;
    ASSERT_TRUE(a.measure(font, &ra));
    ASSERT_TRUE(b.measure(font, &rb));
    EXPECT_EQ(ra, rb);
    // Without text nothing is measured; an empty text measures as the frame.
    TextRaster empty;
    EXPECT_FALSE(empty.measure(font, &ra));
    ASSERT_TRUE(empty.setText(""));
    empty.frame = {1, 2, 3, 4};
    ASSERT_TRUE(empty.measure(font, &ra));
    EXPECT_EQ(ra, empty.frame);
}

}  // namespace
