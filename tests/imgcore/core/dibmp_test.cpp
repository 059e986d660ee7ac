/*
 * Checks the bitmap classes and rectangle helpers against hand-computed layouts: row strides,
 * palettes, channel masks, packed headers and scaled rectangles. The bitmap tests create an image,
 * then look at its public fields directly or write raw bytes through row0 and read them back with
 * getPix, so they pin both the memory layout and the conversion. An object is often created again
 * within a test, so later expectations depend on the state left by earlier calls.
 */
#include "imgcore/core/dibmp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imgcore/core/rect.h"

TEST(DIBmpTest, RowLengthsAndPalettes) {
    DIBmp a;
    ASSERT_EQ(a.create(17, 2, 1, 1), 1);
    // Rows are padded to four bytes: 17 one-bit pixels need 3 bytes, so the stride is 4.
    EXPECT_EQ(a.stride, 4);
    EXPECT_EQ(a.info.model, PIXMODEL_MONO);
    EXPECT_EQ(a.palette[0], (RGB32_t{0, 0, 0, 255}));
    EXPECT_EQ(a.palette[1], (RGB32_t{255, 255, 255, 255}));
    DIBmp b;
    ASSERT_EQ(b.create(33, 2, 1, 0), 1);
    EXPECT_EQ(b.stride, -8);
    // The two palette entries take 8 bytes and each row 8 (33 bits padded), so the top row starts
    // at offset 16 and the negative stride walks back towards the palette.
    EXPECT_EQ(b.row0, b.block() + 8 + 8);  // palette, then the last row in memory
    DIBmp g;
    ASSERT_EQ(g.create(PIXMODEL_GREY, 3, 3, 8, 1, 1), 1);
    EXPECT_EQ(g.palette[77], (RGB32_t{77, 77, 77, 255}));
    EXPECT_EQ(g.info.opacity, 0);
    EXPECT_EQ(g.info.area, (RECT{0, 0, 3, 3}));
}

TEST(DIBmpTest, ReuseClearsWithoutNewBlockAndBadCountsFail) {
    DIBmp d;
    ASSERT_EQ(d.create(4, 4, 24, 1), 1);
    uint8_t* block = d.block();
    d.row0[0] = 0x55;
    ASSERT_EQ(d.create(4, 4, 24, 1), 1);
    EXPECT_EQ(d.block(), block);
    EXPECT_EQ(d.row0[0], 0);
    ASSERT_EQ(d.create(4, 4, 24, 0), 1);  // bottom-up: a new block
    EXPECT_LT(d.stride, 0);
    EXPECT_EQ(d.create(4, 4, 12, 1), 0);
    // A refused depth also drops the block held before, so pointers taken from it must not be used
    // after a failed create.
    EXPECT_EQ(d.block(), nullptr);
    EXPECT_EQ(d.create(0, 4, 24, 1), 0);
}

TEST(W32BmpTest, DepthsAndForms) {
    W32Bmp b;
    ASSERT_EQ(b.create(17, 2, 15), 1);
    // Depth 15 is stored in 16-bit pixels: 17 * 2 = 34 bytes, padded to 36.
    EXPECT_EQ(b.stride, 36);
    EXPECT_EQ(b.info.bitsPerPixel, 16);
    W32Bmp p(4, 1, 8);
    RGB32_t out[1] = {{1, 2, 3, 4}};
    EXPECT_EQ(p.getPix(0, 0, 1, out), 1);
    // The prefilled value survives: at 8 bits getPix returns the count but leaves the buffer
    // untouched.
    EXPECT_EQ(out[0], (RGB32_t{1, 2, 3, 4}));
    EXPECT_EQ(p.palette[255], (RGB32_t{255, 255, 255, 0}));
    W32Bmp t(2, 2, 32);
    const RGB32_t px[2] = {{9, 8, 7, 6}, {1, 1, 1, 1}};
    EXPECT_EQ(t.putPix(0, 1, 2, px), 2);
    RGB32_t back[2];
    t.getPix(0, 1, 2, back);
    EXPECT_EQ(back[0], px[0]);
    RGB64_t w[1];
    EXPECT_EQ(t.getPix(0, 0, 1, w), -1);
    EXPECT_EQ(t.create(2, 2, 12), 0);
}

TEST(W32DIBmpTest, PackedDibReads) {
    W32DIBmp d(9, 2, 1);
    ASSERT_NE(d.dib(), nullptr);
    EXPECT_EQ(d.dib()->bmiHeader.biHeight, 2);
    EXPECT_EQ(d.dib()->bmiHeader.biClrUsed, 2u);
    d.palette[0] = {10, 20, 30, 0};
    d.palette[1] = {40, 50, 60, 0};
    d.row0[0] = 0x80;  // leftmost pixel of the top row set
    RGB32_t out[2];
    ASSERT_EQ(d.getPix(0, 0, 2, out), 2);
    EXPECT_EQ(out[0], (RGB32_t{40, 50, 60, 255}));
    EXPECT_EQ(out[1], (RGB32_t{10, 20, 30, 255}));

    // Borrowing describes the caller's block without copying it.
    W32DIBmp borrowed(d.dib());
    EXPECT_EQ(borrowed.row0, d.row0);
    EXPECT_EQ(borrowed.getPix(0, 0, 1, out), 1);
    // The same pixel compared equal to {40, 50, 60, 255} above, so r is the third member of
    // RGB32_t, after blue and green.
    EXPECT_EQ(out[0].r, 60);

    W32DIBmp deep(2, 2, 32);
    RGB32_t px[1];
    EXPECT_EQ(deep.getPix(0, 0, 1, px), 0);
}

// A borrowed packed DIB is described by its bit count b: b bits x 1 sample up to 8 bits, then
// 8-bit samples up to 32 bits and 16-bit ones above, b / bits per sample of them.
TEST(W32DIBmpTest, BorrowedDibsCountWholeByteSamples) {
    struct Case {
        uint16_t bits;
        int bitsPerSample, samples, model;
    };
    const Case cases[] = {
        {4, 4, 1, PIXMODEL_INDEXED}, {8, 8, 1, PIXMODEL_INDEXED}, {16, 8, 2, PIXMODEL_RGB},
        {24, 8, 3, PIXMODEL_RGB},    {32, 8, 4, PIXMODEL_RGB},    {48, 16, 3, PIXMODEL_RGB},
        {64, 16, 4, PIXMODEL_RGB},
    };
    for (const Case& c : cases) {
        // A 3 x 2 bottom-up packed DIB written here: the 40-byte header, the table, the rows.
        const int colours = c.bits <= 8 ? 1 << c.bits : 0;
        const size_t row = (size_t(3) * c.bits + 31) / 32 * 4;
        // Words rather than bytes keep the header aligned for the BITMAPINFO cast; the + 3 rounds
        // the byte count up to whole words.
        std::vector<uint32_t> block((40 + 4 * colours + row * 2 + 4 + 3) / 4, 0);
        auto* bytes = reinterpret_cast<uint8_t*>(block.data());
        const auto put = [&](size_t at, uint32_t v, int n) {
            for (int i = 0; i < n; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
        };
        put(0, 40, 4);
        put(4, 3, 4);
        put(8, 2, 4);
        put(12, 1, 2);
        put(14, c.bits, 2);
        W32DIBmp borrowed(reinterpret_cast<BITMAPINFO*>(bytes));
        EXPECT_EQ(borrowed.info.bitsPerPixel, c.bits);
        EXPECT_EQ(borrowed.info.bitsPerSample, c.bitsPerSample) << c.bits << " bits";
        EXPECT_EQ(borrowed.info.samplesPerPixel, c.samples) << c.bits << " bits";
        EXPECT_EQ(borrowed.info.model, c.model) << c.bits << " bits";
        EXPECT_EQ(borrowed.info.width, 3);
        EXPECT_EQ(borrowed.info.height, 2);
    }
}

TEST(BitfieldDibTest, MasksShiftsAndReads) {
    BitfieldDib b;
    const uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
    ASSERT_EQ(b.create(2, 1, 16, 1, masks), 1);
    ASSERT_TRUE(b.useMasks);
    // Shifts widen a channel to 8 bits: 8 - 5 = 3 for red and blue, 8 - 6 = 2 for green.
    EXPECT_EQ(b.shift[0], 3);
    EXPECT_EQ(b.shift[1], 2);
    EXPECT_EQ(b.shift[2], 3);
    EXPECT_EQ(b.lowBit[0], 11);
    EXPECT_EQ(b.lowBit[1], 5);
    EXPECT_EQ(b.lowBit[2], 0);
    b.row0[0] = 0xFF, b.row0[1] = 0xFF;
    RGB32_t out[1];
    b.getPix(0, 0, 1, out);
    // Widening fills the low bits with zeros, so full channels stop short of 255: 31 << 3 = 248
    // and 63 << 2 = 252.
    EXPECT_EQ(out[0], (RGB32_t{248, 252, 248, 255}));

    const uint32_t standard[3] = {0x7C00, 0x3E0, 0x1F};
    ASSERT_EQ(b.create(2, 1, 16, 1, standard), 1);
    // These 5-5-5 masks are the default 16-bit layout, so no mask handling is needed.
    EXPECT_FALSE(b.useMasks);

    BitfieldDib n;
    ASSERT_EQ(n.create(3, 1, 4, 1, nullptr), 1);
    const unsigned char idx[3] = {1, 2, 3};
    EXPECT_EQ(n.putIndex(0, 0, 0, 3, idx), 3);
    // The left pixel of a pair goes in the high four bits.
    EXPECT_EQ(n.row0[0], 0x12);
    EXPECT_EQ(n.row0[1], 0x30);
}

TEST(RectTest, FitIntersectScale) {
    RECT t{0, 0, 100, 100};
    fitRect(t, RECT{0, 0, 400, 300}, false);
    // Scaled by 1/4 to 100 x 75; the spare 25 rows halve to a top margin of 12.
    EXPECT_EQ(t, (RECT{0, 12, 100, 87}));
    t = {0, 0, 100, 100};
    fitRect(t, RECT{0, 0, 50, 20}, false);
    // Without the last argument a smaller source keeps its size and is only centred; with it, the
    // source grows to 100 x 40.
    EXPECT_EQ(t, (RECT{25, 40, 75, 60}));
    t = {0, 0, 100, 100};
    fitRect(t, RECT{0, 0, 50, 20}, true);
    EXPECT_EQ(t, (RECT{0, 30, 100, 70}));

    RECT r{0, 0, 10, 10};
    intersectRect(r, RECT{20, 20, 30, 30});
    EXPECT_EQ(r, (RECT{0, 0, 0, 0}));
    r = {0, 0, 10, 10};
    intersectRect(r, RECT{5, 5, 5, 9});
    // A zero-width rectangle leaves the target alone, whereas a disjoint one empties it.
    EXPECT_EQ(r, (RECT{0, 0, 10, 10}));
    EXPECT_EQ(intersectRectCopy(r, RECT{5, -5, 20, 5}), (RECT{5, 0, 10, 5}));

    // The sides scale by sqrt(1920000 / 3000000) = 0.8.
    EXPECT_EQ(scaleToArea(RECT{0, 0, 2000, 1500}, 1920000), (RECT{0, 0, 1600, 1200}));
    // A factor of 0.1 would take the width below one pixel, and the rectangle comes back
    // unchanged.
    EXPECT_EQ(scaleToArea(RECT{0, 0, 1, 1000}, 10), (RECT{0, 0, 1, 1000}));
    // Halves round away from zero: 7.5 gives 8 and -7.5 gives -8.
    EXPECT_EQ(MulDiv(5, 3, 2), 8);
    EXPECT_EQ(MulDiv(-5, 3, 2), -8);
}
