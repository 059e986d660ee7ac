// The program's own picture goes through the native stream and comes back with the label
// colours of the button faces: normal faces in row 0, darker pressed faces in row 1.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/display/resource_images.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"

namespace JQ {
namespace {

struct Rgb8 {
    int r, g, b;
    bool operator==(const Rgb8&) const = default;
};

Rgb8 pixelOf(FBitmap& rgb, int32_t x, int32_t y) {
    uint16_t r = 0, g = 0, b = 0;
    uint16_t* const rows[3] = {&r, &g, &b};
    rgb.getRowChecked({x, y}, 1, rows);
    return {r >> 8, g >> 8, b >> 8};
}

class BuiltInPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        installTreeServices();
        installStorageServices();
        installResourceImages();
    }
    void TearDown() override {
        clearResourceImages();
        setNativeImageReader(nullptr);
    }
};

TEST_F(BuiltInPicture, LoadsAsADocumentOfTheFaceGrid) {
    std::unique_ptr<FBitmap> tree(loadResourceImage(kBuiltInImageId, false, false, false));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->kind(), kindRoot);
    EXPECT_EQ(tree->width, 272);
    EXPECT_EQ(tree->height, 68);
}

TEST_F(BuiltInPicture, FacesShowTheLabelColours) {
    // The label colours of the columns, as the custom tool panels choose them.
    const Rgb8 labels[8] = {{0xE6, 0xE6, 0xE6}, {0xE8, 0x68, 0x68}, {0xE8, 0x9A, 0x68},
                            {0xE8, 0xDC, 0x68}, {0x68, 0xC5, 0x68}, {0x75, 0xDB, 0xDB},
                            {0x68, 0x72, 0xE8}, {0xBA, 0x68, 0xE8}};
    std::unique_ptr<FBitmap> rgb(loadResourceImage(kBuiltInImageId, false, true, false));
    ASSERT_NE(rgb, nullptr);
    ASSERT_EQ(rgb->kind(), kindRGB);
    for (int k = 0; k < 8; ++k) {
        const Rgb8 c = labels[k];
        const int x = 34 * k;
        SCOPED_TRACE(k);
        EXPECT_EQ(pixelOf(*rgb, x + 17, 17), c);
        EXPECT_EQ(pixelOf(*rgb, x + 10, 20), c);
        const Rgb8 pressed = pixelOf(*rgb, x + 17, 34 + 17);
        EXPECT_LT(pressed.r + pressed.g + pressed.b, c.r + c.g + c.b);
        // A frame in the label colour around every face, normal and pressed (the grey column's
        // dark): a button's icon covers the rest.
        const Rgb8 frame = k == 0 ? Rgb8{64, 64, 64} : c;
        for (int y : {0, 33, 34, 67}) EXPECT_EQ(pixelOf(*rgb, x + 17, y), frame);
        EXPECT_EQ(pixelOf(*rgb, x + 33, 17), frame);
        // The normal face is lit from the top left, the pressed one from the bottom right.
        const Rgb8 top = pixelOf(*rgb, x + 17, 1), bottom = pixelOf(*rgb, x + 17, 32);
        EXPECT_GT(top.r + top.g + top.b, bottom.r + bottom.g + bottom.b);
        const Rgb8 ptop = pixelOf(*rgb, x + 17, 35), pbottom = pixelOf(*rgb, x + 17, 66);
        EXPECT_LT(ptop.r + ptop.g + ptop.b, pbottom.r + pbottom.g + pbottom.b);
    }
}

TEST_F(BuiltInPicture, DamagedStreamLoadsAsNothing) {
    setResourceImage(kBuiltInImageId, {'n', 'o', 't', ' ', 'z', 'j', 'x'});
    EXPECT_EQ(loadResourceImage(kBuiltInImageId, false, false, false), nullptr);
}

}  // namespace
}  // namespace JQ
