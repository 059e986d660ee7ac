/*
 * Checks the two ways of reading a composite without its colour tiles: colorAt for one point,
 * which returns the opacity and writes the colour through its last argument, and the grey tile,
 * reached through readTile16 of a group or by calling compositeGreyTile on a plane. The tree
 * services have to be installed before a group is read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/tree/ops/composite_reads.h"
#include "engine/tree/ops/tree_ops_support.h"
#include "engine/tree/scans/tree_services.h"

using namespace JQ;
using namespace treeopstest;

namespace {

TEST(ColorAt, NegativePointsOfAnUnboundedNodeReadTheirOwnPixel) {
    installTreeServices();
    TestGroup group(0, 0);
    group.unbounded = 1;
    auto plane = plane16(128, 128, 1000);
    plane->setPixel({91, 123}, 40000, false);  // the point (-37, -5) of the folder
    // The offset is added to a plane position to get the folder's point: 91 - 128 = -37 and 123 -
    // 128 = -5. The neighbours in the table would show a reading that is off by one.
    plane->offset = {-128, -128};
    group.appendChild(owned(std::move(plane)), false);
    struct Case {
        IntPoint p;
        uint16_t grey;
    };
    const Case cases[] = {
        {{-37, -5}, 40000}, {{-36, -5}, 1000}, {{-37, -6}, 1000}, {{-128, -128}, 1000}};
    for (const Case& c : cases) {
        FColorValue colour;
        EXPECT_EQ(colorAt(group, c.p, colour), 0xFFFF) << c.p.x << "," << c.p.y;
        EXPECT_EQ(colour.rgb, (FColor16{c.grey, c.grey, c.grey, 0xFFFF})) << c.p.x << "," << c.p.y;
    }
    FColorValue nothing(uint16_t{5});
    EXPECT_EQ(colorAt(group, {3, 3}, nothing), 0) << "nothing lies there";
    EXPECT_EQ(nothing.grey, 5) << "out is left alone where the opacity is 0";
}

TEST(ColorAt, OutsideABoundedLayerAnswersZeroAndBlack) {
    installTreeServices();
    auto layer = colorLayer(50, 50, 1, 2, 3);
    FColorValue colour(uint16_t{1234});
    EXPECT_EQ(colorAt(*layer, {50, 0}, colour), 0);
    EXPECT_EQ(colour.model, FColorValue::modelRgb);
    EXPECT_EQ(colour.rgb, (FColor16{0, 0, 0, 0xFFFF}));
    // The layer opacity comes back as the return value and isn't multiplied into the colour, which
    // stays (1, 2, 3).
    layer->opacity = 0x4000;
    EXPECT_EQ(colorAt(*layer, {49, 49}, colour), 0x4000);
    EXPECT_EQ(colour.rgb, (FColor16{1, 2, 3, 0xFFFF}));
}

TEST(CompositeGreyTile, ChannelsBecomeGreyTimesTheOpacity) {
    installTreeServices();
    struct Case {
        uint16_t r, g, b, opacity;
    };
    const Case cases[] = {
        {60000, 30000, 9000, 0xFFFF}, {60000, 30000, 9000, 0x8000}, {0, 65535, 0, 0x1234}};
    for (const Case& c : cases) {
        TestGroup group(64, 64);
        auto layer = colorLayer(64, 64, c.r, c.g, c.b);
        layer->opacity = c.opacity;
        group.appendChild(owned(std::move(layer)), false);
        PixBlk16 grey;
        group.readTile16(grey, {0, 0});  // the base operation, through the installed service
        // The weights add up to 256, so the shift by 8 keeps white at 65535; pure green gives 151
        // * 65535 >> 8 = 38655.
        const uint16_t g = static_cast<uint16_t>((76 * c.r + 151 * c.g + 29 * c.b) >> 8);
        EXPECT_EQ(grey.getPix(7, 9), c.opacity == 0xFFFF ? g : product(g, c.opacity)) << c.r;
    }
    // A plane without an opacity plane gives its own samples.
    auto plane = plane16(64, 64, 777);
    PixBlk16 own;
    compositeGreyTile(*plane, own, {0, 0});
    EXPECT_TRUE(own.isUniform(777));
}

}  // namespace
