// The pixel sink driven as the image library drives it: descriptions become layers or masks,
// rows land in their planes with their alpha, skipped rows stay transparent, and a layer keeps
// only what lies inside its description's area.
#include <gtest/gtest.h>

#include "app/native/file_io.h"
#include "app/tree/tree_builders.h"
#include "imgcore/core/image_lib.h"

namespace {

PixInfo_t describe(int model, int width, int height, int bitsPerSample, int dpi = 96) {
    PixInfo_t p;
    p.model = model;
    p.width = width;
    p.height = height;
    p.bitsPerSample = bitsPerSample;
    p.xResolution = p.yResolution = dpi;
    return p;
}

ImgInfo_t layerNamed(const char* name, int blend, int opacity, int visible) {
    ImgInfo_t img;
    img.name = name;
    img.blendMode = blend;
    img.opacity = opacity;
    img.visible = visible;
    return img;
}

JQ::FBitmap& layerAt(FBitmapFileIO& record, int32_t i) {
    return *dataGroupOf(*record.tree)->child(i);
}

TEST(FileIOSink, LayersFromDescriptionsWithTheirAttributes) {
    FBitmapFileIO record;
    FileIO sink(record);
    PixInfo_t dst;
    sink.setInfo(0, layerNamed("under", 10, 255, 1), dst, describe(PIXMODEL_GREY, 6, 3, 16, 300),
                 0);
    EXPECT_EQ(dst.model, PIXMODEL_RGB);
    EXPECT_EQ(dst.bitsPerSample, 16);
    EXPECT_EQ(dst.bitsPerPixel, 64);
    EXPECT_EQ(dst.background.col.a, 0);  // transparent pixels keep alpha 0
    EXPECT_EQ(record.info.bitsPerChannel, 16);
    EXPECT_EQ(record.info.resolution, 300);
    EXPECT_EQ(lastReadResolution(), 300);
    sink.setInfo(1, layerNamed("over", 2, 128, 0), dst, describe(PIXMODEL_RGB, 6, 3, 8), 0);
    EXPECT_EQ(record.info.resolution, 300);  // the first image sets the record
    ASSERT_EQ(dataGroupOf(*record.tree)->childCount(), 2);
    EXPECT_STREQ(layerAt(record, 0).name.c_str(), "under");
    EXPECT_EQ(layerAt(record, 0).composeMode, 1);  // blend code 10
    EXPECT_EQ(layerAt(record, 1).composeMode, 6);  // blend code 2
    EXPECT_EQ(layerAt(record, 1).opacity, 128 * 257);
    EXPECT_FALSE(layerAt(record, 1).visible);
    EXPECT_EQ(treeBitDepth(layerAt(record, 1)), 8);  // each layer at its source's depth

    // A mask description gives the last layer a mask; its rows come as bytes.
    sink.setInfo(1, layerNamed("", 0, 255, 1), dst, describe(PIXMODEL_KIND12, 6, 3, 8), 0);
    EXPECT_EQ(dst.samplesPerPixel, 1);
    ASSERT_NE(layerAt(record, 1).mask, nullptr);
    EXPECT_EQ(layerAt(record, 1).mask->getPixel({5, 2}), 0xFFFF);
    const unsigned char maskRow[4] = {0, 1, 128, 255};
    sink.putPix(-1, 2, 8, 4, maskRow, 0);  // starts left of the layer
    EXPECT_EQ(layerAt(record, 1).mask->getPixel({0, 2}), 257);
    EXPECT_EQ(layerAt(record, 1).mask->getPixel({2, 2}), 0xFFFF);
    EXPECT_EQ(dataGroupOf(*record.tree)->childCount(), 2);

    sink.discard(0);
    EXPECT_EQ(record.tree, nullptr);
}

TEST(FileIOSink, RowsByLayoutAndFlags) {
    FBitmapFileIO record;
    FileIO sink(record);
    PixInfo_t dst;
    sink.setInfo(0, layerNamed("ink", 0, 255, 1), dst, describe(PIXMODEL_CMYK, 4, 3, 8), 0);
    EXPECT_EQ(record.info.colorMode, 1);
    EXPECT_EQ(dst.bitsPerPixel, 40);
    JQ::FBitmap& layer = layerAt(record, 0);
    ASSERT_EQ(layer.kind(), JQ::kindCMYK);
    CMY40_t inks[4];
    for (int i = 0; i < 4; ++i)
        inks[i] = {uint8_t(i), uint8_t(10 + i), uint8_t(20 + i), uint8_t(30 + i), uint8_t(60 * i)};
    EXPECT_EQ(sink.putPix(0, 0, 4, inks, 0), 4);
    EXPECT_EQ(layer.plane(0)->getPixel({2, 0}), 32 * 257);  // cyan
    EXPECT_EQ(layer.plane(3)->getPixel({2, 0}), 2 * 257);   // black
    EXPECT_EQ(layer.opequePlane->getPixel({1, 0}), 60 * 257);
    sink.putPix(0, 1, 4, inks, 1);  // flags 1: opaque
    EXPECT_EQ(layer.opequePlane->getPixel({0, 1}), 0xFFFF);
    sink.putPix(0, 2, 4, inks, 2);  // a row with nothing to show is skipped
    EXPECT_EQ(layer.opequePlane->getPixel({3, 2}), 0);
    EXPECT_EQ(layer.plane(0)->getPixel({3, 2}), 0);

    FBitmapFileIO rgbRecord;
    FileIO rgbSink(rgbRecord);
    rgbSink.setInfo(0, layerNamed("", 0, 255, 1), dst, describe(PIXMODEL_RGB, 3, 1, 16), 0);
    RGB64_t px[5] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}, {0, 0, 0, 0}};
    rgbSink.putPix(-1, 0, 5, px, 0);  // clipped on both sides
    JQ::FBitmap& rgb = layerAt(rgbRecord, 0);
    EXPECT_EQ(rgb.plane(0)->getPixel({0, 0}), 7);   // red of the second pixel
    EXPECT_EQ(rgb.plane(2)->getPixel({2, 0}), 13);  // blue of the fourth
    EXPECT_EQ(rgb.opequePlane->getPixel({1, 0}), 12);
}

// A layered source describes each layer at the canvas size with the layer's own rectangle as
// its area, and fills around a layer without transparency opaquely (white): only the area may
// reach the layer, so what lies below stays visible.
TEST(FileIOSink, LayerKeepsOnlyItsArea) {
    const struct {
        RECT area;
        RECT kept;  // columns and rows that must hold the rows' pixels; the rest transparent
        const char* why;
    } cases[] = {
        {{0, 0, 3, 2}, {0, 0, 3, 2}, "a small layer at the origin"},
        {{2, 1, 5, 3}, {2, 1, 5, 3}, "a small layer inside the canvas"},
        {{-2, -1, 2, 9}, {0, 0, 2, 4}, "an area reaching past the canvas is cut at its edges"},
        {{0, 0, 6, 4}, {0, 0, 6, 4}, "an area covering the canvas keeps everything"},
        {{0, 0, 0, 0}, {0, 0, 6, 4}, "no area given: the whole image"},
        {{7, 5, 9, 8}, {0, 0, 0, 0}, "an area beside the canvas: nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FBitmapFileIO record;
        FileIO sink(record);
        PixInfo_t dst;
        PixInfo_t src = describe(PIXMODEL_RGB, 6, 4, 8);
        src.area = c.area;
        sink.setInfo(0, layerNamed("over", 1, 255, 1), dst, src, 0);
        const RGB32_t white[6] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255},
                                  {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
        for (int y = 0; y < 4; ++y) sink.putPix(0, y, 6, white, 0);
        JQ::FBitmap& layer = layerAt(record, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool inside =
                    x >= c.kept.left && x < c.kept.right && y >= c.kept.top && y < c.kept.bottom;
                EXPECT_EQ(layer.opequePlane->getPixel({x, y}), inside ? 0xFFFF : 0)
                    << "at " << x << "," << y;
            }
    }
}

}  // namespace
