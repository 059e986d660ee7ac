// The final picture: the band of drawn rows centred in the document, cropped to the object.
#include <gtest/gtest.h>

#include <vector>

#include "engine/tree/multi/fbitmap_rgb.h"
#include "tools3d/mapping/mapping_scene.h"

namespace {

TEST(MappingFinal, SphereOnAWideDocumentIsCentredAndCroppedAsWorkedOut) {
    // Side trunc(1000 x 0.8 x 0.5 + 200) = 600; diameter 0.85 x 600 = 510; silhouette radius
    // 255 / sin 60 = 294.4: rows and columns 6..594 (589), band offset ((1000 - 600) / 2,
    // (500 - 589) / 2) = (200, -44), crop corner (6, 0): the layer sits at (206, -44).
    Tool3DMappingData s;
    makeColorPicture(s);
    Tool3DMapping r;
    const auto layer = renderFinalPicture(r, s, JQ::FColor16(0), 1000, 500);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(r.outWidth, 600);
    EXPECT_EQ(r.minRow, 6);
    EXPECT_EQ(r.maxRow, 594);
    EXPECT_EQ(layer->width, 589);
    EXPECT_EQ(layer->height, 589);
    EXPECT_EQ(layer->offset.x, 206);
    EXPECT_EQ(layer->offset.y, -44);
    ASSERT_NE(layer->opequePlane, nullptr);
    // The middle row as the frame buffer holds it, widened to 16 bits.
    std::vector<uint16_t> red(589), green(589), blue(589), alpha(589);
    uint16_t* rows[3] = {red.data(), green.data(), blue.data()};
    layer->getRow({0, 294}, 589, rows);
    uint16_t* a[1] = {alpha.data()};
    layer->opequePlane->getRow({0, 294}, 589, a);
    for (int x = 0; x < 589; x += 7) {
        const uint8_t* p =
            &r.pixelBuffer[(static_cast<size_t>(300) * 600 + 6 + static_cast<size_t>(x)) * 4];
        EXPECT_EQ(red[static_cast<size_t>(x)], p[0] * 257);
        EXPECT_EQ(blue[static_cast<size_t>(x)], p[2] * 257);
        EXPECT_EQ(alpha[static_cast<size_t>(x)], p[3] * 257);
    }
    EXPECT_EQ(alpha[0], 99 * 257);  // the ramp: trunc(255 x (255 - 294 sin 60))
}

TEST(MappingFinal, ADocumentTooSmallForAPixelGivesNoLayer) {
    Tool3DMappingData s;
    makeColorPicture(s);
    for (int primitive : {0, 1, 5, 6}) {
        s.primitive = primitive;
        Tool3DMapping r;
        EXPECT_EQ(renderFinalPicture(r, s, JQ::FColor16(0), 1, 1), nullptr) << primitive;
        EXPECT_EQ(renderFinalPicture(r, s, JQ::FColor16(0), 0, 0), nullptr) << primitive;
    }
}

TEST(MappingFinal, APlateKeepsItsPlaceInTheBand) {
    Tool3DMappingData s;
    s.primitive = 6;
    s.forwardBack = 100;
    makeColorPicture(s);
    Tool3DMapping r;
    const auto layer = renderFinalPicture(r, s, JQ::FColor16(0), 200, 100);
    ASSERT_NE(layer, nullptr);
    // Side 200; plate 0.95 x 200 = 190, t = 94.5: the output is 190 x 190 and the plate fills
    // it, so the band is 190 rows at ((200 - 190) / 2, (100 - 190) / 2) = (5, -45).
    EXPECT_EQ(r.outWidth, 190);
    EXPECT_EQ(layer->width, 190);
    EXPECT_EQ(layer->height, 190);
    EXPECT_EQ(layer->offset.x, 5);
    EXPECT_EQ(layer->offset.y, -45);
}

}  // namespace
