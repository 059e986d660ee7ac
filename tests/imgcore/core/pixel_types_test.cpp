/*
 * Pins down the plain value types that pixel code passes around, and the answers of the
 * interface's base class. Capabilities combine by intersection, colours widen from bytes to 16-bit
 * samples, and record equality skips certain fields. The last test calls the base interface
 * directly to fix what an implementation inherits when it overrides nothing.
 */
#include "imgcore/core/pixel_types.h"

#include <gtest/gtest.h>

#include <cstring>

#include "imgcore/core/pixio.h"

TEST(PixelTypesTest, CapsIntersection) {
    PixCaps_t def;
    PixCaps_t wide;
    wide.maxWidth = wide.maxHeight = 65536;
    wide.maxBitsPerSample = 16;
    wide.flags = capsModelBit(1) | capsModelBit(2) | capsModelBit(3) | capsModelBit(4) |
                 capsModelBit(6) | CAPS_COMPOSITE;
    // The smaller limit wins, so 30000 and 8 come from the defaults; model 6 drops out because the
    // defaults lack its bit.
    const PixCaps_t r = def & wide;
    EXPECT_EQ(r.maxWidth, 30000);
    EXPECT_EQ(r.maxHeight, 30000);
    EXPECT_EQ(r.maxBitsPerSample, 8);
    EXPECT_EQ(r.flags, capsModelBit(1) | capsModelBit(2) | capsModelBit(3) | capsModelBit(4) |
                           CAPS_CLIP_LAYERS);
    EXPECT_EQ(r.fmtCaps(6), 0);
    EXPECT_EQ(wide.fmtCaps(6), 1);
    PixCaps_t all;
    // With every bit set, a zero answer comes from the model number itself: 0, 9 and 16 are
    // refused while 15 passes.
    all.flags = -1;
    EXPECT_EQ(all.fmtCaps(9), 0);
    EXPECT_EQ(all.fmtCaps(0), 0);
    EXPECT_EQ(all.fmtCaps(16), 0);
    EXPECT_EQ(all.fmtCaps(15), 1);
}

TEST(PixelTypesTest, Colours) {
    const COLOR_t white;
    EXPECT_EQ(white.rgb(), 0x00FFFFFFu);
    EXPECT_EQ(white.col.a, 0xFFFF);
    // Red sits in the low byte of the packed word, and a byte widens by 257, so 255 becomes
    // 0xFFFF.
    const COLOR_t red(0x000000FFu, 0u, 255);
    EXPECT_EQ(red.col.r, 0xFFFF);
    EXPECT_EQ(red.col.g, 0);
    EXPECT_EQ(red.col.b, 0);
    EXPECT_EQ(red.col.a, 0xFFFF);
    EXPECT_EQ(red.rgb(), 0x000000FFu);
    EXPECT_EQ(red.symbolCol(2), red);
    const COLOR_t black = red.symbolCol(0);
    EXPECT_EQ(black.col, (RGB64_t{0, 0, 0, 0xFFFF}));
    EXPECT_EQ(black.ink, (CMY64_t{0xFFFF, 0, 0, 0}));
    EXPECT_EQ(red.symbolCol(1), COLOR_t());
    const COLOR_t cmyk(0u, 0x11223344u, 0);
    // In the packed ink word black is the low byte and cyan the high one: 0x44 times 257 is
    // 0x4444.
    EXPECT_EQ(cmyk.ink.k, 0x4444);
    EXPECT_EQ(cmyk.ink.c, 0x1111);
    EXPECT_EQ(cmyk.cmyk(), 0x11223344u);
    const COLOR_t from32(RGB32_t{1, 2, 3, 4}, CMY32_t{5, 6, 7, 8});
    EXPECT_EQ(from32.col, (RGB64_t{257, 514, 771, 1028}));
    EXPECT_EQ(from32.ink.c, 8 * 257);
    uint32_t word;
    const RGB32_t px{0x11, 0x22, 0x33, 0x44};
    std::memcpy(&word, &px, 4);
    EXPECT_EQ(word, 0x44332211u);  // 0xAARRGGBB
}

TEST(PixelTypesTest, RecordsAndEquality) {
    layout_t l{{{10, 0}, {0, 5}, {3, 7}, {8, 2}}};
    EXPECT_EQ(l.width(), 10);
    EXPECT_EQ(l.height(), 7);

    PixInfo_t a, b;
    EXPECT_EQ(a.planes, 1);
    EXPECT_EQ(a.opacity, 255);
    EXPECT_EQ(a.foreground.ink.k, 0xFFFF);
    EXPECT_EQ(a.foreground.col.a, 0);
    // Background and palette pointer take no part in equality, while the area does.
    b.background = COLOR_t(0x123456u, 0u, 9);
    b.palette = reinterpret_cast<QuantizeInfo_t*>(&b);
    EXPECT_TRUE(a == b);
    b.area.right = 1;
    EXPECT_TRUE(a != b);

    ImgInfo_t i(30, 20), j(30, 20);
    EXPECT_EQ(i.totalRows, 20);
    EXPECT_EQ(i.area, (RECT{0, 0, 30, 20}));
    j.opacity = 3;
    EXPECT_TRUE(i == j);
    j.layerCount = 2;
    EXPECT_FALSE(i == j);

    FileInfo_t f, g;
    std::strcpy(f.path, "/a.bmp");
    std::strcpy(g.path, "/a.bmp");
    // Access time is ignored, but the path is compared with its case.
    g.timeAccess = 5;
    EXPECT_TRUE(f == g);
    std::strcpy(g.path, "/A.bmp");
    EXPECT_FALSE(f == g);

    ImgFileInfo_t x;
    EXPECT_EQ(x.passes, 1);
    EXPECT_EQ(x.imageCount, 1);
    EXPECT_EQ(x.imgInfo.totalRows, 0);
}

TEST(PixelTypesTest, BareInterfaceRefusesEverything) {
    iPIXIO io;
    RGB32_t px{1, 2, 3, 4};
    unsigned char b = 7;
    unsigned short w = 7;
    int flags = 0;
    // Pixel calls answer -1, even for a count of 0, and leave the caller's pixel as it was.
    EXPECT_EQ(io.getPix(0, 0, 0, &px, &flags), -1);
    EXPECT_EQ(io.getPix(0, 0, 1, &px, &flags), -1);
    EXPECT_EQ(io.getPix(0, 0, 2, 0, &b, &flags), -1);
    EXPECT_EQ(io.getPix(0, 0, 2, 0, &w, &flags), -1);
    EXPECT_EQ(io.putPix(0, 0, 0, &px, 0), -1);
    EXPECT_EQ(px, (RGB32_t{1, 2, 3, 4}));
    PixInfo_t info;
    EXPECT_EQ(io.getInfo(0, 0, info), 0);
    ImgInfo_t img;
    EXPECT_EQ(io.getImgInfo(0, img), 1);
    EXPECT_EQ(io.setInfo(0, img, info, info, 1), 0);
    EXPECT_EQ(io.begin(), 1);
}
