// The dithers: the lookup tables, plain mapping, error diffusion and transparent pixels.
#include <gtest/gtest.h>

#include "imgcore/core/dither.h"
#include "imgcore/core/dither_tables.h"
#include "imgcore/core/palette_tables.h"
#include "resample_test_source.h"

namespace {

TEST(DitherTables, WebPaletteCells) {
    RGB32_t web[256];
    fillWebPalette(web);
    for (RGB32_t& e : web) e.a = 255;
    std::vector<uint8_t> table(32768);
    buildNearestTable(web, 216, -1, table.data());
    EXPECT_EQ(table[colourCell(255, 0, 0)], 5);
    EXPECT_EQ(colourCell(250, 3, 3), colourCell(255, 0, 0));
    EXPECT_EQ(widen5(16), 135);
    EXPECT_EQ(widen5(15), 120);
    // Cell 15 (120) is nearer 102 than 153; cell 16 (135) nearer 153.
    EXPECT_EQ(table[colourCell(120, 0, 0)], 2);
    EXPECT_EQ(table[colourCell(135, 0, 0)], 3);
}

TEST(DitherTables, TransparentEntryLeavesTheSearchUnlessItIsEntryZero) {
    const RGB32_t pal[3] = {bgra(0, 0, 0), bgra(255, 255, 255), bgra(255, 0, 0)};
    std::vector<uint8_t> table(32768);
    buildNearestTable(pal, 3, -1, table.data());
    EXPECT_EQ(table[colourCell(255, 0, 0)], 2);
    buildNearestTable(pal, 3, 2, table.data());  // entry 2 now searches as entry 1's colour
    EXPECT_EQ(table[colourCell(255, 0, 0)], 0);
    EXPECT_EQ(table[colourCell(255, 255, 255)], 1);
    buildNearestTable(pal, 3, 0, table.data());
    EXPECT_EQ(table[colourCell(0, 0, 0)], 0);
    buildNearestTable(pal, 0, -1, table.data());  // nothing to search: all zero
    EXPECT_EQ(table[colourCell(255, 255, 255)], 0);
}

TEST(DitherTables, GreyIndexTable) {
    uint8_t t[256];
    buildGreyIndexTable(256, -1, t);
    EXPECT_EQ(t[128], 128);
    buildGreyIndexTable(256, 255, t);
    EXPECT_EQ(t[128], 127);
    EXPECT_EQ(t[255], 254);
    buildGreyIndexTable(1, -1, t);  // at least two greys
    EXPECT_EQ(t[127], 0);
    EXPECT_EQ(t[128], 1);
}

// A dither stage over an image, set up like the engine does.
struct DitherRun {
    MemSource<RGB32_t> src;
    QuantizeInfo_t rec;
    PixCaps_t caps;
    Progress_t progress;
    std::unique_ptr<iFLT> stage;

    DitherRun(int w, int h, std::vector<RGB32_t> px, int hasAlpha = 0)
        : src(w, h, std::move(px), hasAlpha) {}
    void make(int mode, COLOR_t background = COLOR_t()) {
        stage = makeDitherFilter(caps, src.info, src.link(), progress, mode, &rec, background);
    }
    std::vector<unsigned char> bytes(int y, int count, int* flags = nullptr) {
        std::vector<unsigned char> out(static_cast<size_t>(count) + 4, 0xAA);
        int f = 0;
        EXPECT_GT(stage->getPix(0, y, 4, count, out.data(), &f), 0);
        if (flags) *flags = f;
        return out;
    }
};

std::vector<RGB32_t> greys(int n, int v) {
    return std::vector<RGB32_t>(static_cast<size_t>(n), bgra(v, v, v));
}

void setMonoRecord(QuantizeInfo_t& rec) {
    rec.method = QUANT_MONO;
    rec.colours = 2;
    rec.greyscale = 1;
    rec.count = 2;
    rec.entries[0] = bgra(0, 0, 0);
    rec.entries[1] = bgra(255, 255, 255);
}

TEST(Dither, MonoDiffusionOfGrey100) {
    DitherRun d(2, 2, greys(4, 100));
    setMonoRecord(d.rec);
    d.make(2);
    EXPECT_EQ(d.stage->outInfo().model, PIXMODEL_MONO);
    EXPECT_EQ(d.stage->outInfo().bitsPerPixel, 1);
    // Row 0: 100 is dark (error 100), the second pixel sees 150 and is light.
    EXPECT_EQ(d.bytes(0, 2)[0], 0x80);
    // Row 1 starts with 100 + 25 - 27 - ... worked by hand: 85 (dark), then 140 (light).
    EXPECT_EQ(d.bytes(1, 2)[0], 0x80);
}

TEST(Dither, MonoPackedRowsAndRgbForm) {
    std::vector<RGB32_t> px = greys(9, 200);
    px[0] = px[8] = bgra(10, 10, 10);
    DitherRun d(9, 1, px);
    setMonoRecord(d.rec);
    d.make(0);
    const std::vector<unsigned char> b = d.bytes(0, 9);
    EXPECT_EQ(b[0], 0x80);
    EXPECT_EQ(b[1], 0x80);
    EXPECT_EQ(b[2], 0xAA);  // nothing written past (9 + 7) / 8 bytes
    RGB32_t rgb[9];
    int f = 0;
    ASSERT_EQ(d.stage->getPix(0, 0, 9, rgb, &f), 9);
    EXPECT_EQ(rgb[0], (RGB32_t{0, 0, 0, 255}));
    EXPECT_EQ(rgb[1], (RGB32_t{255, 255, 255, 255}));
    EXPECT_EQ(f, ROW_OPAQUE);
}

// A grey palette of two colours without the mono method delivers one index per pixel, since
// the stage's output is 8-bit indexed.
TEST(Dither, TwoGreyColoursGiveOneIndexPerPixel) {
    DitherRun d(3, 1, {bgra(0, 0, 0), bgra(255, 255, 255), bgra(100, 100, 100)});
    setMonoRecord(d.rec);
    d.rec.method = QUANT_GREY;
    d.make(0);
    EXPECT_EQ(d.stage->outInfo().model, PIXMODEL_INDEXED);
    const std::vector<unsigned char> b = d.bytes(0, 3);
    EXPECT_EQ(std::vector<unsigned char>(b.begin(), b.begin() + 4),
              (std::vector<unsigned char>{0, 1, 0, 0xAA}));
}

TEST(Dither, RgbDiffusionRunsSerpentine) {
    DitherRun d(3, 2, greys(6, 128));
    d.rec.count = 2;
    d.rec.entries[0] = bgra(0, 0, 0);
    d.rec.entries[1] = bgra(255, 255, 255);
    d.make(2);
    EXPECT_EQ(d.stage->outInfo().model, PIXMODEL_INDEXED);
    EXPECT_EQ(d.stage->outInfo().bitsPerPixel, 8);
    std::vector<unsigned char> r0 = d.bytes(0, 3), r1 = d.bytes(1, 3);
    // Worked by hand: row 0 left to right 1, 0, 1; row 1 right to left gives 0, 1, 0.
    EXPECT_EQ(std::vector<unsigned char>(r0.begin(), r0.begin() + 3),
              (std::vector<unsigned char>{1, 0, 1}));
    EXPECT_EQ(std::vector<unsigned char>(r1.begin(), r1.begin() + 3),
              (std::vector<unsigned char>{0, 1, 0}));
}

TEST(Dither, GreyDiffusionOnARamp) {
    DitherRun d(4, 1, greys(4, 100));
    d.rec.greyscale = 1;
    d.rec.method = QUANT_GREY;
    d.rec.count = 3;
    d.rec.entries[0] = bgra(0, 0, 0);
    d.rec.entries[1] = bgra(127, 127, 127);
    d.rec.entries[2] = bgra(255, 255, 255);
    d.make(2);
    // 100 -> index 1 (error -27); 100 - 14 = 86 -> 1 (error -41); 100 - 21 = 79 -> 1
    // (error -48); 100 - 24 = 76 -> 1.
    const std::vector<unsigned char> b = d.bytes(0, 4);
    EXPECT_EQ(std::vector<unsigned char>(b.begin(), b.begin() + 4),
              (std::vector<unsigned char>{1, 1, 1, 1}));
    RGB32_t rgb[4];
    DitherRun n(2, 1, {bgra(0, 0, 0), bgra(200, 200, 200)});
    n.rec = d.rec;
    n.make(0);
    ASSERT_EQ(n.stage->getPix(0, 0, 2, rgb, nullptr), 2);
    EXPECT_EQ(rgb[1], bgra(255, 255, 255));
}

TEST(Dither, TransparentPixels) {
    // Palette: black, white, and the transparent entry (the background) at index 2.
    std::vector<RGB32_t> px = {bgra(255, 255, 255), bgra(0, 0, 0, 0), bgra(255, 255, 255)};
    for (int mode : {0, 2}) {
        DitherRun d(3, 1, px, 1);
        d.rec.count = 3;
        d.rec.entries[0] = bgra(0, 0, 0);
        d.rec.entries[1] = bgra(255, 255, 255);
        d.rec.entries[2] = bgra(0, 0, 0);
        d.rec.transparentIndex = 2;
        d.make(mode, COLOR_t(RGB32_t{0, 0, 0, 255}, CMY32_t{}));
        const std::vector<unsigned char> b = d.bytes(0, 3);
        EXPECT_EQ(b[1], 2) << mode;
        RGB32_t rgb[3];
        ASSERT_EQ(d.stage->getPix(0, 0, 3, rgb, nullptr), 3);
        EXPECT_EQ(rgb[1], (RGB32_t{0xFF, 0xFF, 0xFF, 0})) << mode;
    }
    // The background's error still travels: white (255) on black background, mono diffusion.
    DitherRun m(3, 1, {bgra(0, 0, 0, 0), bgra(100, 100, 100), bgra(100, 100, 100)}, 1);
    setMonoRecord(m.rec);
    m.make(2, COLOR_t(RGB32_t{255, 255, 255, 255}, CMY32_t{}));
    // Background 255: light, error 0; then 100 dark (error 100); then 150 light.
    EXPECT_EQ(m.bytes(0, 3)[0], 0x40);
}

// Two entries share a cell of the 15-bit table, whose colour (96, 96, 96) is nearer the first.
// A picture of palette colours only gives each pixel its own entry, plain or diffused, with
// and without a transparent entry; one colour the palette lacks brings back the table's mapping.
TEST(Dither, APictureOfPaletteColoursKeepsItsOwnEntries) {
    const RGB32_t a = bgra(100, 100, 100), b = bgra(103, 101, 102), far = bgra(10, 200, 30);
    const RGB32_t clear = bgra(0, 0, 0, 0);
    struct Case {
        int mode;
        std::vector<RGB32_t> pixels;
        int hasAlpha;
        std::vector<unsigned char> row0, row1;
    };
    const Case cases[] = {
        {0, {a, b, far, b, b, a, b, far}, 0, {0, 1, 2, 1}, {1, 0, 1, 2}},
        {2, {a, b, far, b, b, a, b, far}, 0, {0, 1, 2, 1}, {1, 0, 1, 2}},
        {2, {a, b, clear, b, b, clear, b, far}, 1, {0, 1, 3, 1}, {1, 3, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        DitherRun d(4, 2, c.pixels, c.hasAlpha);
        d.rec.count = 3;
        d.rec.entries[0] = a;
        d.rec.entries[1] = b;
        d.rec.entries[2] = far;
        if (c.hasAlpha) {
            d.rec.entries[3] = bgra(255, 255, 255);
            d.rec.count = 4;
            d.rec.transparentIndex = 3;
        }
        d.make(c.mode);
        const std::vector<unsigned char> r0 = d.bytes(0, 4), r1 = d.bytes(1, 4);
        EXPECT_EQ(std::vector<unsigned char>(r0.begin(), r0.begin() + 4), c.row0);
        EXPECT_EQ(std::vector<unsigned char>(r1.begin(), r1.begin() + 4), c.row1);
    }
    DitherRun photo(2, 1, {b, bgra(50, 60, 70)});
    photo.rec.count = 3;
    photo.rec.entries[0] = a;
    photo.rec.entries[1] = b;
    photo.rec.entries[2] = far;
    photo.make(0);
    EXPECT_EQ(photo.bytes(0, 2)[0], 0) << "the table's entry for the cell";
}

TEST(Dither, LongRequestIsCutToTheRow) {
    DitherRun d(2, 1, greys(2, 255));
    d.rec.count = 1;
    d.rec.entries[0] = bgra(255, 255, 255);
    d.make(2);
    std::vector<unsigned char> out(8, 0xAA);
    EXPECT_EQ(d.stage->getPix(0, 0, 4, 8, out.data(), nullptr), 2);
    EXPECT_EQ(out[2], 0xAA);
}

}  // namespace

namespace {

// Source -> resizer -> dither, as the engine chains them for a save to an indexed file.
TEST(Dither, BehindAResizer) {
    MemSource<RGB32_t> src(4, 4, std::vector<RGB32_t>(16, bgra(250, 3, 3)));
    PixCaps_t caps;
    Progress_t progress;
    auto resize = makeResizeFilter(caps, sizedInfo(2, 2), src.link(), progress);
    QuantizeInfo_t rec;
    rec.method = QUANT_WEB;
    rec.colours = 216;
    makeQuantizeFilter(caps, resize->outInfo(), PixLink_t{resize->outInfo(), resize.get()},
                       progress, QUANT_WEB, COLOR_t(), &rec)
        ->run(PixLink_t{}, PATH_RGB32);
    auto dither =
        makeDitherFilter(caps, resize->outInfo(), PixLink_t{resize->outInfo(), resize.get()},
                         progress, 2, &rec, COLOR_t());
    for (int y = 0; y < 2; ++y) {
        unsigned char idx[2] = {0, 0};
        ASSERT_EQ(dither->getPix(0, y, 4, 2, idx, nullptr), 2);
        EXPECT_EQ(idx[0], 5);
        EXPECT_EQ(idx[1], 5);
    }
}

}  // namespace
