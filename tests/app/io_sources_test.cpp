// The document as pixel source, the icon and scanner sinks and the filter block, driven as the
// image library drives them.
#include <gtest/gtest.h>

#include <vector>

#include "app/io/device_sinks.h"
#include "app/io/doc_io.h"
#include "app/io/filter_io.h"
#include "app/tree/tree_builders.h"
#include "app_test_support.h"
#include "engine/tree/root/fbitmap_root.h"

namespace {

// One dpi value serves both axes; members not assigned here keep whatever PixInfo_t starts with.
PixInfo_t scanned(int width, int height, int bitsPerSample, int dpi) {
    PixInfo_t p;
    p.model = PIXMODEL_RGB;
    p.width = width;
    p.height = height;
    p.bitsPerSample = bitsPerSample;
    p.xResolution = p.yResolution = dpi;
    return p;
}

TEST(DocSource, DescribesTheRecordsImage) {
    FBitmapFileIO record;
    std::unique_ptr<JQ::FBitmapRoot> tree = createStandardTree(21, 13, false, 16, false);
    // The unique_ptr goes on owning the tree; the record is only lent the raw pointer, so the tree
    // must outlive the calls made on the source.
    record.tree = tree.get();
    record.info.resolution = 200;
    record.info.paperColor = ColorSpec::rgb(0x1000, 0x2000, 0x3000);
    DocIO source(record);
    PixInfo_t info;
    ASSERT_EQ(source.getInfo(0, 0, info), 1);
    EXPECT_EQ(info.width, 21);
    EXPECT_EQ(info.height, 13);
    EXPECT_EQ(info.model, PIXMODEL_RGB);
    // Four samples of 8 bits make 32; in CMYK mode below, four inks and alpha make 5 x 8 = 40.
    EXPECT_EQ(info.bitsPerPixel, 32);
    EXPECT_EQ(info.samplesPerPixel, 4);
    EXPECT_EQ(info.xResolution, 200);
    EXPECT_EQ(info.yResolution, 200);
    EXPECT_EQ(info.hasAlpha, 1);
    // RGB64_t lists blue first, so the paper's red 0x1000 comes third. Its alpha is 0.
    EXPECT_EQ(info.background.col, (RGB64_t{0x3000, 0x2000, 0x1000, 0}));
    // Only the record's mode changes, not the tree, and the source already exists: getInfo has to
    // read the mode anew at each call.
    record.info.colorMode = 1;
    source.getInfo(0, 0, info);
    EXPECT_EQ(info.model, PIXMODEL_CMYK);
    EXPECT_EQ(info.bitsPerPixel, 40);
    EXPECT_EQ(info.samplesPerPixel, 5);
    PixCaps_t caps;
    source.getCaps(caps);
    EXPECT_EQ(caps.maxWidth, 15000);
    EXPECT_EQ(caps.maxLayers, 2);
    // Three bits are tested at once: 0x800 and 0x20 must be set and 0x2000 clear.
    EXPECT_EQ(caps.flags & 0x2820, 0x820);  // CMYK and masks, not kind 14
    PixInfo_t dst;
    EXPECT_EQ(source.setInfo(0, ImgInfo_t(), dst, info, 0), 0);
}

TEST(DocSource, RowsOfTheFirstLayerWithOpacityOffsetAndEdges) {
    FBitmapFileIO record;
    std::unique_ptr<JQ::FBitmapRoot> tree = apptest::noiseDocument(8, 3, 16, true);
    record.tree = tree.get();
    JQ::FBitmap& layer = apptest::firstLayer(*tree);
    DocIO source(record);
    // 16-bit rows from one pixel left of the layer to one past it: outside samples are 0.
    std::vector<RGB64_t> wide(10);
    // Ten pixels from x = -1 cover -1 to 8, while the layer has columns 0 to 7. The full count is
    // returned even though the first and last pixels lie outside, and layer column x lands in
    // wide[x + 1].
    EXPECT_EQ(source.getPix(-1, 1, 10, wide.data(), nullptr), 10);
    EXPECT_EQ(wide[0], RGB64_t{});
    EXPECT_EQ(wide[9], RGB64_t{});
    for (int32_t x = 0; x < 8; ++x) {
        const RGB64_t& p = wide[size_t(x + 1)];
        EXPECT_EQ(p.r, layer.plane(0)->getPixel({x, 1}));
        EXPECT_EQ(p.g, layer.plane(1)->getPixel({x, 1}));
        EXPECT_EQ(p.b, layer.plane(2)->getPixel({x, 1}));
        // The left half of the layer is transparent, yet its colours were compared above like the
        // others: the source hands them out unchanged beside alpha 0.
        EXPECT_EQ(p.a, x < 4 ? 0 : 0xFFFF);
    }
    // 8-bit rows take the high bytes; the layer's offset moves what is read.
    layer.setOffset({2, 0}, false);
    std::vector<RGB32_t> narrow(8);
    source.getPix(0, 1, 8, narrow.data(), nullptr);
    // The offset is added to the position asked for: pixel 2 reads column 2 + 2 = 4, the first
    // opaque one. Pixel 7 would need column 9, which does not exist.
    EXPECT_EQ(narrow[2].r, layer.plane(0)->getPixel({4, 1}) >> 8);
    EXPECT_EQ(narrow[2].a, 0xFF);
    EXPECT_EQ(narrow[7], RGB32_t{});  // past the right edge after the shift
}

TEST(DocSource, CmykLayersGiveInksOrTheirRgbConversion) {
    FBitmapFileIO record;
    std::unique_ptr<JQ::FBitmapRoot> tree = createStandardTree(4, 2, false, 8, true);
    record.tree = tree.get();
    JQ::FBitmap& layer = *dataGroupOf(*tree)->child(0);
    const uint16_t inks[4] = {0x2020, 0x4040, 0x8080, 0x1010};
    for (int32_t k = 0; k < 4; ++k) layer.plane(k)->setPixel({1, 0}, inks[k], false);
    DocIO source(record);
    std::vector<CMY40_t> cmy(4);
    // Starts at a value other than 0, so the check below proves that getPix wrote it.
    int flags = 7;
    source.getPix(0, 0, 4, cmy.data(), &flags);
    EXPECT_EQ(flags, 0);
    // CMY40_t runs black, yellow, magenta, cyan, alpha, the reverse of the plane order, and each
    // ink keeps its high byte: 0x2020 in plane 0 becomes the 0x20 in fourth place.
    EXPECT_EQ(cmy[1], (CMY40_t{0x10, 0x80, 0x40, 0x20, 0xFF}));
    std::vector<RGB64_t> rgb(4);
    source.getPix(0, 0, 4, rgb.data(), nullptr);
    // Without colour-matching tables the plain complement rule converts:
    // r = (65535 - c)(65535 - k) / 65535.
    auto plain = [](uint32_t ink, uint32_t k) {
        // The largest product, 65535 x 65535, still fits in 32 unsigned bits. For cyan 0x2020 and
        // black 0x1010 it gives 57311 x 61423 / 65535 = 53715.
        return uint16_t((65535 - ink) * (65535 - k) / 65535);
    };
    // Blue first again: blue comes from yellow, green from magenta and red from cyan.
    const RGB64_t want{plain(inks[2], inks[3]), plain(inks[1], inks[3]), plain(inks[0], inks[3]),
                       0xFFFF};
    // The helper cuts off the fraction, so a difference of 1 is allowed for a conversion that
    // rounds.
    EXPECT_NEAR(rgb[1].r, want.r, 1);
    EXPECT_NEAR(rgb[1].g, want.g, 1);
    EXPECT_NEAR(rgb[1].b, want.b, 1);
    EXPECT_EQ(rgb[1].a, 0xFFFF);
}

TEST(IconSink, TakesOneEightBitLayerAtThirtyTwoSquare) {
    FBitmapFileIO record;
    IconIO sink(record);
    PixCaps_t caps;
    sink.getCaps(caps);
    EXPECT_EQ(caps.maxBitsPerSample, 8);
    EXPECT_EQ(caps.maxLayers, 1);
    EXPECT_EQ(caps.maxImages, 1);
    ImgInfo_t img;
    struct Case {
        RECT proposed, want;
    } cases[] = {{{0, 0, 48, 48}, {0, 0, 32, 32}},
                 {{3, 4, 35, 36}, {3, 4, 35, 36}},  // already a 32 x 32 square
                 {{0, 0, 32, 16}, {0, 0, 32, 32}}};
    // Each case is copied because dstArea rewrites the proposed rectangle in place.
    for (Case c : cases) {
        RECT src{};
        sink.dstArea(0, img, c.proposed, src);
        EXPECT_EQ(c.proposed, c.want);
    }
}

TEST(ScannerSink, EveryImageGetsItsOwnTreeAndTheCorrectionFlag) {
    FBitmapFileIO record;
    TwainIO sink(record);
    PixInfo_t dst;
    std::vector<const JQ::FBitmap*> trees;
    for (int page = 0; page < 3; ++page) {
        // Width, resolution and, on the last page, depth differ from page to page, so values left
        // over from an earlier page would show.
        sink.setInfo(page, ImgInfo_t(), dst, scanned(10 + page, 5, page == 2 ? 16 : 8, 300 + page),
                     0);
        ASSERT_NE(record.tree, nullptr);
        EXPECT_EQ(record.tree->width, 10 + page);
        EXPECT_EQ(classifyTree(*record.tree), kLayoutDocument);
        ASSERT_EQ(dataGroupOf(*record.tree)->childCount(), 1);
        JQ::FBitmap& layer = *dataGroupOf(*record.tree)->child(0);
        EXPECT_NE(layer.opequePlane, nullptr);
        EXPECT_EQ(treeBitDepth(layer), page == 2 ? 16 : 8);
        EXPECT_EQ(lastReadResolution(), 300 + page);
        // Taking the tree empties the record for the next page; from here the raw pointers own the
        // trees until the loop below deletes them.
        trees.push_back(record.takeTree().release());
    }
    // dst still describes the last page, whose 16-bit samples make 4 x 16 = 64 bits.
    EXPECT_EQ(dst.bitsPerPixel, 64);
    EXPECT_EQ(dst.model, PIXMODEL_RGB);
    for (const JQ::FBitmap* t : trees) delete t;
    // Without colour matching the rows land as sent.
    setScannerColorMatch(false);
    sink.setInfo(0, ImgInfo_t(), dst, scanned(2, 1, 8, 72), 0);
    const RGB32_t row[2] = {{10, 20, 30, 255}, {40, 50, 60, 255}};
    sink.putPix(0, 0, 2, row, 0);
    JQ::FBitmap& layer = *dataGroupOf(*record.tree)->child(0);
    // Red is the third byte of a pixel, so the second pixel's red is 60. Multiplying by 257 widens
    // a byte to 16 bits so that 255 becomes exactly 65535.
    EXPECT_EQ(layer.plane(0)->getPixel({1, 0}), 60 * 257);
    EXPECT_EQ(layer.plane(2)->getPixel({1, 0}), 40 * 257);
    sink.discard(0);
    EXPECT_EQ(record.tree, nullptr);
}

TEST(FilterBlock, RowsAddressPlanesRowAfterRow) {
    // 3 x 2 block of four planes: sample of plane k at (x, y) = 100 * y + 10 * k + x.
    std::vector<uint16_t> samples(4 * 3 * 2);
    // A row takes 4 x 3 = 12 samples, one run of three per plane, so plane k at (x, y) sits at 12y
    // + 3k + x.
    for (int y = 0; y < 2; ++y)
        for (int k = 0; k < 4; ++k)
            for (int x = 0; x < 3; ++x)
                samples[size_t(4 * 3 * y + 3 * k + x)] = uint16_t(100 * y + 10 * k + x);
    samples[size_t(4 * 3 * 1 + 3 * 3 + 2)] = 0;  // plane 3 (mask) 0 at (2, 1)
    FBitmapFilterIO block{3, 2, 3, samples.data()};
    FilterIO io(block);
    PixInfo_t info;
    io.getInfo(0, 0, info);
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.xResolution, 72);
    EXPECT_EQ(info.background.col, (RGB64_t{0, 0xFFFF, 0, 0xFFFF}));
    EXPECT_EQ(info.background.ink, (CMY64_t{0, 0xFFFF, 0, 0xFFFF}));
    std::vector<RGB64_t> row(3);
    io.getPix(0, 1, 3, row.data(), nullptr);
    // Blue is plane 2, 100 + 20 + 1 = 121, followed by green 111 and red 101. The mask sample
    // there is 131 but the alpha comes out full, not scaled.
    EXPECT_EQ(row[1], (RGB64_t{121, 111, 101, 0xFFFF}));
    EXPECT_EQ(row[2].a, 0);
    std::vector<CMY80_t> none(3);
    EXPECT_EQ(io.getPix(0, 0, 3, none.data(), nullptr), 3);

    // Alpha is 0 in all three pixels, yet with flags 0 their colours are still written.
    const RGB32_t put[3] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    io.putPix(0, 0, 3, put, 0);
    EXPECT_EQ(samples[0], 3 * 257);      // red of (0, 0)
    EXPECT_EQ(samples[3 + 1], 5 * 257);  // green of (1, 0)
    EXPECT_EQ(samples[6 + 2], 7 * 257);  // blue of (2, 0)
    EXPECT_EQ(samples[9], 30);           // the mask plane is left alone
    io.putPix(0, 1, 3, put, 2);          // a row with nothing to show is skipped
    // Sample 12 is the red of (0, 1), which keeps its starting value 100.
    EXPECT_EQ(samples[12], 100);
    PixInfo_t dst;
    EXPECT_EQ(io.setInfo(0, ImgInfo_t(), dst, info, 0), 0);
}

}  // namespace
