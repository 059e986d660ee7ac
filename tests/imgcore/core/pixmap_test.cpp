/*
 * Checks reading and writing pixel runs across the storage layouts of a pixmap, from 1-bit to
 * 80-bit pixels. The fixture describes a layout over a zeroed buffer; a test then writes through
 * putPix and inspects the raw bytes, or plants bytes and reads them through getPix. Overloads
 * select the form: whole colours, inks, or one channel as bytes or words. The return value is
 * normally the number of pixels covered, which does not prove that anything was stored or
 * delivered; 0 marks a refused write or a run outside the image.
 */
#include "imgcore/core/pixmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// A pixmap over a test-owned buffer; rows top-down unless bottomUp.
struct Fixture {
    // The pixmap points into this vector, so it must not be resized after construction, and a
    // copied fixture would still point at the original's memory.
    std::vector<uint8_t> mem;
    std::vector<RGB32_t> pal;
    pixmap_t pm;
    Fixture(int model, int w, int h, int bpp, int bps, int spp, bool bottomUp = false) {
        // Rows are padded to whole 32-bit words: two 24-bit pixels take 48 bits, (48 + 31) / 32
        // gives 2 words, hence 8 bytes.
        const int rowLen = ((w * bpp + 31) / 32) * 4;
        mem.assign(size_t(rowLen) * h, 0);
        pm.info.width = w;
        pm.info.height = h;
        pm.info.model = model;
        pm.info.bitsPerPixel = bpp;
        pm.info.bitsPerSample = bps;
        pm.info.samplesPerPixel = spp;
        // Bottom-up images keep row 0 last in memory and step backwards. With two rows of 8 bytes,
        // row0 is mem + 8 and the stride is -8.
        pm.stride = bottomUp ? -rowLen : rowLen;
        pm.row0 = bottomUp ? mem.data() + size_t(rowLen) * (h - 1) : mem.data();
    }
};

}  // namespace

TEST(PixmapTest, Rgb24ReadsOpaqueAndDropsAlphaOnWrite) {
    Fixture f(PIXMODEL_RGB, 2, 1, 24, 8, 3);
    const RGB32_t in[2] = {{1, 2, 3, 4}, {5, 6, 7, 0}};
    // Samples are stored blue, green, red. The differing alphas 4 and 0 are lost, and both pixels
    // read back as 255.
    EXPECT_EQ(f.pm.putPix(0, 0, 2, in), 2);
    EXPECT_EQ(std::vector<uint8_t>(f.mem.begin(), f.mem.begin() + 6),
              (std::vector<uint8_t>{1, 2, 3, 5, 6, 7}));
    RGB32_t out[2];
    EXPECT_EQ(f.pm.getPix(0, 0, 2, out), 2);
    EXPECT_EQ(out[0], (RGB32_t{1, 2, 3, 255}));
    EXPECT_EQ(out[1], (RGB32_t{5, 6, 7, 255}));
    unsigned char alpha[2] = {9, 9};
    EXPECT_EQ(f.pm.getPix(0, 0, PIXBITS_ALPHA, 2, alpha), 2);
    EXPECT_EQ(alpha[0], 255);
    EXPECT_EQ(alpha[1], 255);
}

TEST(PixmapTest, Rgb555Expansion) {
    Fixture f(PIXMODEL_RGB, 2, 1, 16, 5, 3);
    f.mem[0] = 0xFF, f.mem[1] = 0x7F;  // 0x7FFF
    f.mem[2] = 0x01, f.mem[3] = 0x00;  // 0x0001
    RGB32_t out[2];
    f.pm.getPix(0, 0, 2, out);
    // Expansion fills the whole byte range: 31 becomes 255, where a plain shift by 3 would stop at
    // 248, and 1 becomes 8.
    EXPECT_EQ(out[0], (RGB32_t{255, 255, 255, 255}));
    EXPECT_EQ(out[1], (RGB32_t{8, 0, 0, 255}));
    // Writing into 5-5-5 answers the count and writes nothing.
    const RGB32_t black[1] = {{0, 0, 0, 255}};
    EXPECT_EQ(f.pm.putPix(0, 0, 1, black), 1);
    EXPECT_EQ(f.mem[1], 0x7F);
}

TEST(PixmapTest, CmykConversions) {
    Fixture f(PIXMODEL_CMYK, 2, 1, 32, 8, 4);
    const uint8_t px[8] = {255, 10, 20, 30, 0, 0, 0, 0};  // black 255; no ink
    std::memcpy(f.mem.data(), px, 8);
    RGB32_t out[2];
    f.pm.getPix(0, 0, 2, out);
    // Each colour is 255 minus black minus its ink, held at 0: blue would be 255 - 255 - 10 = -10
    // here.
    EXPECT_EQ(out[0], (RGB32_t{0, 0, 0, 255}));
    EXPECT_EQ(out[1], (RGB32_t{255, 255, 255, 255}));
    const RGB32_t red[1] = {{0, 0, 255, 255}};
    f.pm.putPix(0, 0, 1, red);
    // black 0, yellow 255, magenta 255, cyan 0
    EXPECT_EQ(std::vector<uint8_t>(f.mem.begin(), f.mem.begin() + 4),
              (std::vector<uint8_t>{0, 255, 255, 0}));
    CMY40_t c[1];
    f.pm.getPix(0, 0, 1, c);
    // The fifth member is alpha, which reads as opaque because this layout stores none.
    EXPECT_EQ(c[0], (CMY40_t{0, 255, 255, 0, 255}));
}

TEST(PixmapTest, WideFormsOnlyForSixteenBitLayouts) {
    Fixture f(PIXMODEL_RGB, 1, 1, 24, 8, 3);
    RGB64_t keep[1] = {{1, 2, 3, 4}};
    // A 16-bit read from an 8-bit layout still answers the count but leaves the caller's buffer
    // alone, so the return value cannot tell that no data came.
    EXPECT_EQ(f.pm.getPix(0, 0, 1, keep), 1);
    EXPECT_EQ(keep[0], (RGB64_t{1, 2, 3, 4}));
    unsigned short w[1] = {7};
    EXPECT_EQ(f.pm.getPix(0, 0, PIXBITS_RED, 1, w), 1);
    EXPECT_EQ(w[0], 7);

    Fixture g(PIXMODEL_RGB, 1, 1, 48, 16, 3);
    const RGB64_t in[1] = {{0x1234, 0x5678, 0x9ABC, 0}};
    EXPECT_EQ(g.pm.putPix(0, 0, 1, in), 1);
    RGB64_t out[1];
    g.pm.getPix(0, 0, 1, out);
    // Alpha was written as 0 but comes back as 0xFFFF, since 48-bit pixels have no place for it.
    EXPECT_EQ(out[0], (RGB64_t{0x1234, 0x5678, 0x9ABC, 0xFFFF}));
    RGB32_t narrow[1];
    g.pm.getPix(0, 0, 1, narrow);
    // Narrowing keeps the high byte of each word: 0x1234 becomes 0x12.
    EXPECT_EQ(narrow[0], (RGB32_t{0x12, 0x56, 0x9A, 255}));
}

TEST(PixmapTest, LuminanceAndGreyLayouts) {
    // 8-bit grey with its ramp palette: written as the luminance byte.
    Fixture f(PIXMODEL_GREY, 1, 1, 8, 8, 1);
    std::vector<RGB32_t> ramp(256);
    for (int i = 0; i < 256; ++i) ramp[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 255};
    f.pm.palette = ramp.data();
    f.pm.info.paletteSize = 256;
    const RGB32_t c[1] = {{10, 200, 30, 255}};
    EXPECT_EQ(f.pm.putPix(0, 0, 1, c), 1);
    // The weights add up to 256 and 128 rounds, so the shift by 8 keeps white at 255. Here 290 +
    // 30000 + 2310 + 128 = 32728, which gives 127.
    EXPECT_EQ(f.mem[0], (29 * 10 + 150 * 200 + 77 * 30 + 128) >> 8);
    RGB32_t back[1];
    f.pm.getPix(0, 0, 1, back);
    EXPECT_EQ(back[0].r, f.mem[0]);

    // One 16-bit grey sample: luminance times 257.
    Fixture g(PIXMODEL_GREY, 1, 1, 16, 16, 1);
    g.pm.putPix(0, 0, 1, c);
    const int lum = (29 * 10 + 150 * 200 + 77 * 30 + 128) >> 8;
    // 127 * 257 is 0x7F7F, so full white would reach 0xFFFF exactly.
    EXPECT_EQ(g.mem[0] | (g.mem[1] << 8), lum * 257);

    // Grey byte and alpha byte.
    Fixture h(PIXMODEL_GREY, 1, 1, 16, 8, 2);
    const RGB32_t half[1] = {{100, 100, 100, 128}};
    h.pm.putPix(0, 0, 1, half);
    EXPECT_EQ(h.mem[0], 100);
    EXPECT_EQ(h.mem[1], 128);
    CMY40_t k[1];
    h.pm.getPix(0, 0, 1, k);
    // Grey turns into black ink alone, 255 - 100 = 155, and alpha passes through.
    EXPECT_EQ(k[0], (CMY40_t{155, 0, 0, 0, 128}));

    // Bytes with bits 2 from RGB: luminance.
    Fixture r(PIXMODEL_RGB, 1, 1, 24, 8, 3);
    r.pm.putPix(0, 0, 1, c);
    unsigned char grey[1];
    r.pm.getPix(0, 0, PIXBITS_GREY, 1, grey);
    EXPECT_EQ(grey[0], lum);
}

TEST(PixmapTest, PaletteLayoutsReadThroughPaletteAndRefuseColourWrites) {
    Fixture f(PIXMODEL_INDEXED, 8, 1, 4, 4, 1);
    std::vector<RGB32_t> pal(16);
    for (int i = 0; i < 16; ++i) pal[i] = {uint8_t(i), uint8_t(i * 2), uint8_t(i * 3), 200};
    f.pm.palette = pal.data();
    f.pm.info.paletteSize = 16;
    // The high nibble holds the left pixel.
    f.mem[0] = 0x1F;  // pixel 0 -> 1, pixel 1 -> 15
    RGB32_t out[2];
    EXPECT_EQ(f.pm.getPix(0, 0, 2, out), 2);
    // The palette entry is returned whole, including its alpha of 200.
    EXPECT_EQ(out[0], pal[1]);
    EXPECT_EQ(out[1], pal[15]);
    // Colour writes to an indexed layout answer 0, unlike the 5-5-5 case, which answers the count.
    EXPECT_EQ(f.pm.putPix(0, 0, 1, out), 0);
    CMY40_t c[1];
    EXPECT_EQ(f.pm.putPix(0, 0, 1, c), 0);

    Fixture m(PIXMODEL_MONO, 20, 1, 1, 1, 1);
    // 20 pixels fill two bytes and the high half of the third. The unused low bits are 0 here, so
    // comparing all three bytes is valid.
    const unsigned char packed[3] = {0xA5, 0x5A, 0xF0};
    EXPECT_EQ(m.pm.putPix(0, 0, PIXBITS_MONO, 20, packed), 20);
    unsigned char got[3] = {};
    EXPECT_EQ(m.pm.getPix(0, 0, PIXBITS_MONO, 20, got), 20);
    EXPECT_EQ(std::memcmp(got, packed, 3), 0);
}

TEST(PixmapTest, BottomUpReadsTopRowFirstAndRunsAreClipped) {
    Fixture f(PIXMODEL_RGB, 2, 2, 32, 8, 4, /*bottomUp=*/true);
    // Memory order: last row first. Row 0 (top) lives at the end of memory.
    f.mem[8] = 0x11;  // first pixel of the top row
    RGB32_t out[2];
    f.pm.getPix(0, 0, 1, out);
    EXPECT_EQ(out[0].b, 0x11);
    EXPECT_EQ(f.pm.getPix(1, 0, 5, out), 1);  // run cut at the right edge
    EXPECT_EQ(f.pm.getPix(0, 2, 1, out), 0);  // below the last row
    EXPECT_EQ(f.pm.getPix(0, 0, 0, out), 0);
    // A negative count is handed back unchanged.
    EXPECT_EQ(f.pm.getPix(0, 0, -3, out), -3);
}

TEST(PixmapTest, ReverseRows) {
    uint8_t row[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Source and destination may be the same row. The first and third samples swap while the
    // fourth stays in place.
    reverseRGBRow(32, row, row, 2);
    EXPECT_EQ(std::vector<uint8_t>(row, row + 8), (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
    uint8_t wide[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t dst[8];
    reverseRGBRow(64, dst, wide, 1);
    // Whole words change places; the two bytes within each word keep their order.
    EXPECT_EQ(std::vector<uint8_t>(dst, dst + 8), (std::vector<uint8_t>{5, 6, 3, 4, 1, 2, 7, 8}));
    uint8_t cmyk[5] = {1, 2, 3, 4, 5};
    reverseCMYKRow(40, cmyk, cmyk, 1);
    // The four ink bytes are fully reversed and the trailing alpha byte stays last.
    EXPECT_EQ(std::vector<uint8_t>(cmyk, cmyk + 5), (std::vector<uint8_t>{4, 3, 2, 1, 5}));
    uint8_t untouched[3] = {1, 2, 3};
    // A depth of 16 bits is left alone.
    reverseRGBRow(16, untouched, untouched, 1);
    EXPECT_EQ(untouched[0], 1);
}

TEST(PixmapTest, FastPathsMatchTheStoredBytes) {
    // A fixed seed keeps the random bytes the same on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    // A width of 37 leaves a remainder for code that works in blocks of 4, 8 or 16 pixels, and its
    // 111 bytes per row are padded to 112.
    Fixture f(PIXMODEL_RGB, 37, 3, 24, 8, 3);
    for (uint8_t& b : f.mem) b = uint8_t(rng());
    std::vector<RGB32_t> out(37);
    for (int y = 0; y < 3; ++y) {
        ASSERT_EQ(f.pm.getPix(0, y, 37, out.data()), 37);
        for (int x = 0; x < 37; ++x) {
            const uint8_t* p = f.pm.row(y) + 3 * x;
            ASSERT_EQ(out[x], (RGB32_t{p[0], p[1], p[2], 255}));
        }
    }
    std::vector<RGB32_t> in(37);
    for (RGB32_t& c : in) c = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
    // Starting at pixel 5 puts the run at byte 15, away from the aligned row start.
    f.pm.putPix(5, 1, 20, in.data());
    for (int i = 0; i < 20; ++i) {
        const uint8_t* p = f.pm.row(1) + 3 * (5 + i);
        // This layout stores no alpha, so the input's own value is filled in to compare the other
        // three samples.
        ASSERT_EQ((RGB32_t{p[0], p[1], p[2], in[i].a}), in[i]);
    }

    Fixture g(PIXMODEL_INDEXED, 37, 1, 8, 8, 1);
    std::vector<RGB32_t> pal(256);
    for (RGB32_t& c : pal) c = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
    g.pm.palette = pal.data();
    g.pm.info.paletteSize = 200;  // indices past the palette read as the grey ramp
    for (uint8_t& b : g.mem) b = uint8_t(rng());
    ASSERT_EQ(g.pm.getPix(0, 0, 37, out.data()), 37);
    for (int x = 0; x < 37; ++x) {
        const uint8_t i = g.mem[size_t(x)];
        // With 200 entries, index 230 reads as {230, 230, 230, 255}, although the vector behind
        // the palette holds 256 colours.
        ASSERT_EQ(out[x], i < 200 ? pal[i] : (RGB32_t{i, i, i, 255}));
    }
}

TEST(PixmapTest, SixteenBitAndSampleForms) {
    // CMYK 80: black, yellow, magenta, cyan, alpha words.
    Fixture f(PIXMODEL_CMYK, 1, 1, 80, 16, 5);
    const CMY80_t ink[1] = {{0x1000, 0x2000, 0x3000, 0x4000, 0x8000}};
    EXPECT_EQ(f.pm.putPix(0, 0, 1, ink), 1);
    RGB64_t rgb[1];
    f.pm.getPix(0, 0, 1, rgb);
    // Same rule as for 8 bits, on a scale of 65535: blue is 65535 - 4096 - 8192 = 53247. Alpha is
    // carried over as stored.
    EXPECT_EQ(rgb[0], (RGB64_t{65535 - 0x1000 - 0x2000, 65535 - 0x1000 - 0x3000,
                               65535 - 0x1000 - 0x4000, 0x8000}));
    unsigned short w[1];
    f.pm.getPix(0, 0, PIXBITS_CYAN, 1, w);
    EXPECT_EQ(w[0], 0x4000);
    f.pm.getPix(0, 0, PIXBITS_ALPHA, 1, w);
    EXPECT_EQ(w[0], 0x8000);
    unsigned char b[1];
    f.pm.getPix(0, 0, PIXBITS_MAGENTA, 1, b);
    // The byte form of a 16-bit sample is its high byte: 0x3000 gives 0x30.
    EXPECT_EQ(b[0], 0x30);
    f.pm.getPix(0, 0, 99, 1, b);  // unlisted selector: black
    EXPECT_EQ(b[0], 0x10);

    // RGB 64 through the word form: one sample replaced, the rest kept.
    Fixture g(PIXMODEL_RGB, 1, 1, 64, 16, 4);
    const RGB64_t px[1] = {{1, 2, 3, 4}};
    g.pm.putPix(0, 0, 1, px);
    const unsigned short red[1] = {0xABCD};
    EXPECT_EQ(g.pm.putPix(0, 0, PIXBITS_RED, 1, red), 1);
    g.pm.getPix(0, 0, 1, rgb);
    EXPECT_EQ(rgb[0], (RGB64_t{1, 2, 0xABCD, 4}));
    CMY80_t back[1];
    g.pm.getPix(0, 0, 1, back);
    EXPECT_EQ(back[0].a, 4);

    // 16-bit grey with alpha: the words themselves; CMYK writes are refused.
    Fixture h(PIXMODEL_GREY, 1, 1, 32, 16, 2);
    const RGB64_t grey[1] = {{0x1111, 0x1111, 0x1111, 0x2222}};
    h.pm.putPix(0, 0, 1, grey);
    h.pm.getPix(0, 0, 1, rgb);
    EXPECT_EQ(rgb[0], (RGB64_t{0x1111, 0x1111, 0x1111, 0x2222}));
    EXPECT_EQ(h.pm.putPix(0, 0, 1, back), 0);
    CMY80_t k[1];
    h.pm.getPix(0, 0, 1, k);
    EXPECT_EQ(k[0], (CMY80_t{0xFFFF - 0x1111, 0, 0, 0, 0x2222}));

    // Bytes into RGB: grey sets every colour sample, alpha only the alpha sample.
    Fixture r(PIXMODEL_RGB, 2, 1, 32, 8, 4);
    const unsigned char g8[2] = {10, 20};
    r.pm.putPix(0, 0, PIXBITS_GREY, 2, g8);
    const unsigned char a8[2] = {30, 40};
    r.pm.putPix(0, 0, PIXBITS_ALPHA, 2, a8);
    EXPECT_EQ(std::vector<uint8_t>(r.mem.begin(), r.mem.begin() + 8),
              (std::vector<uint8_t>{10, 10, 10, 30, 20, 20, 20, 40}));
    // Into CMYK: black = 255 - grey, no colour inks.
    Fixture c(PIXMODEL_CMYK, 1, 1, 32, 8, 4);
    // A leftover yellow value shows that the grey write clears the colour inks as well as setting
    // black to 255 - 10 = 245.
    c.mem[1] = 9;
    c.pm.putPix(0, 0, PIXBITS_GREY, 1, g8);
    EXPECT_EQ(std::vector<uint8_t>(c.mem.begin(), c.mem.begin() + 4),
              (std::vector<uint8_t>{245, 0, 0, 0}));
}

// One channel written through the byte and the word form lands on that sample only, in every
// colour layout; alpha is dropped where the layout has none.
TEST(PixmapTest, SingleChannelWritesTouchTheirSampleOnly) {
    struct Case {
        int model, bpp, bps, spp, bits;
        // Counted in bytes, so 16-bit layouts double the sample's position: magenta, third in the
        // ink order, starts at byte 4.
        int offset;  // byte of the sample in the pixel; -1: no such sample
    };
    const Case cases[] = {
        {PIXMODEL_RGB, 24, 8, 3, PIXBITS_RED, 2},
        {PIXMODEL_RGB, 32, 8, 4, PIXBITS_GREEN, 1},
        {PIXMODEL_RGB, 32, 8, 4, PIXBITS_BLUE, 0},
        {PIXMODEL_RGB, 32, 8, 4, PIXBITS_ALPHA, 3},
        {PIXMODEL_RGB, 24, 8, 3, PIXBITS_ALPHA, -1},
        {PIXMODEL_RGB, 48, 16, 3, PIXBITS_GREEN, 2},
        {PIXMODEL_RGB, 64, 16, 4, PIXBITS_ALPHA, 6},
        {PIXMODEL_CMYK, 32, 8, 4, PIXBITS_CYAN, 3},
        {PIXMODEL_CMYK, 40, 8, 5, PIXBITS_YELLOW, 1},
        {PIXMODEL_CMYK, 40, 8, 5, PIXBITS_ALPHA, 4},
        {PIXMODEL_CMYK, 64, 16, 4, PIXBITS_MAGENTA, 4},
        {PIXMODEL_CMYK, 80, 16, 5, PIXBITS_BLACK, 0},
        {PIXMODEL_CMYK, 64, 16, 4, PIXBITS_ALPHA, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bpp " << c.bpp << " bits " << c.bits);
        const bool wide = c.bps == 16;
        Fixture f(c.model, 1, 1, c.bpp, c.bps, c.spp);
        const int bytes = c.bpp / 8;
        // Each byte gets its own value, 0x11, 0x22 and so on up to 0xAA, none of them equal to a
        // written byte, so a write to the wrong place shows.
        for (int i = 0; i < bytes; ++i) f.mem[size_t(i)] = uint8_t(0x11 * (i + 1));
        std::vector<uint8_t> want(f.mem.begin(), f.mem.begin() + bytes);
        if (wide) {
            const unsigned short v[1] = {0xBEEF};
            // The answer is 1 even when the layout has no such sample and the pixel must stay
            // unchanged.
            EXPECT_EQ(f.pm.putPix(0, 0, c.bits, 1, v), 1);
            // Words are stored low byte first, so 0xBEEF lands as 0xEF, 0xBE.
            if (c.offset >= 0) want[size_t(c.offset)] = 0xEF, want[size_t(c.offset) + 1] = 0xBE;
        } else {
            const unsigned char v[1] = {0xBE};
            EXPECT_EQ(f.pm.putPix(0, 0, c.bits, 1, v), 1);
            if (c.offset >= 0) want[size_t(c.offset)] = 0xBE;
        }
        EXPECT_EQ(std::vector<uint8_t>(f.mem.begin(), f.mem.begin() + bytes), want);
    }
}
