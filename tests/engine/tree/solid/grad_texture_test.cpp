/*
 * Gradient and texture nodes are tested here through the channel list they take from a content
 * plane. Updating a gradient's list first rebuilds the plane's own list if that is stale, then
 * copies it; without a plane the list is emptied. Ownership differs between the two: a gradient
 * deletes its bound plane when another replaces it or when the gradient is destroyed, while the
 * texture here points at a local object. Saved bytes are compared with little-endian sequences
 * written out by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/tree/solid/fbitmap_grad.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "engine/tree/solid/fbitmap_texture.h"
#include "engine/tree/solid/solid_test_support.h"

using namespace JQ;
using namespace solidtest;

namespace {

// A content node whose own channel list is rebuilt on demand (RGB primaries with flag 6), and
// which says how often that happened and when it was destroyed.
class RecordingPlane : public FBitmapSimpleColor {
  public:
    // The counter belongs to the test, so it can still be read once the plane is gone, and it must
    // outlive the plane. Null means the destruction is not counted.
    explicit RecordingPlane(int* destroyed = nullptr) : destroyed_(destroyed) {}
    ~RecordingPlane() override {
        if (destroyed_) ++*destroyed_;
    }
    // This override leaves channelsStale as it is, so a test that finds the mark cleared
    // afterwards knows the caller did it.
    void updateChannelList() override {
        ++rebuilds;
        channelColors.setRGB();
        channelColors.flag = 6;
    }
    int rebuilds = 0;

  private:
    int* destroyed_;
};

// The cast relies on createEmpty returning a gradient, which the
// CreateEmptyIsAFreshUnboundGradient test confirms with a dynamic_cast.
std::unique_ptr<FBitmapGrad> newGrad() {
    FBitmapGrad model;
    return std::unique_ptr<FBitmapGrad>(static_cast<FBitmapGrad*>(model.createEmpty(10, 10, 0)));
}

}  // namespace

TEST(GradTexture, KindsAndDefaultValues) {
    FBitmapGrad grad;
    FBitmapTexture texture;
    EXPECT_EQ(grad.kind(), 11);
    EXPECT_EQ(texture.kind(), 3);
    EXPECT_EQ(grad.defaultValue(), 0);
    EXPECT_EQ(texture.defaultValue(), 0);
}

TEST(GradTexture, CreateEmptyIsAFreshUnboundGradient) {
    FBitmapGrad source;
    // Plane, shape, flags and ramp state all get values other than the defaults, so that anything
    // leaking into the new node would show.
    source.bindTarget(new FBitmapSimpleColor(uint16_t{1}));
    source.shape = FBitmapGrad::shapeCircular;
    source.gradFlags = 3;
    source.rampState = {1, 2, 3, 4};
    std::unique_ptr<FBitmap> made(source.createEmpty(120, 80, 7));
    auto* grad = dynamic_cast<FBitmapGrad*>(made.get());
    ASSERT_NE(grad, nullptr);
    // Extent holds width, height, tag and the unbounded mark, in that order.
    EXPECT_EQ(extentOf(*grad), (Extent{120, 80, 7, 0}));
    EXPECT_EQ(grad->contentPlane, nullptr);
    EXPECT_EQ(grad->hasTarget, 0);
    EXPECT_EQ(grad->shape, 0);
    EXPECT_EQ(grad->gradFlags, 0);
    EXPECT_EQ(grad->rampState, (std::array<int32_t, 4>{}));
    EXPECT_EQ(grad->channelColors.size(), 0);
    EXPECT_EQ(grad->planeCount(), 0);

    grad->bindTarget(new FBitmapSimpleColor(uint16_t{2}));
    EXPECT_EQ(grad->planeCount(), 1);
    EXPECT_EQ(grad->hasTarget, 1);
}

TEST(GradTexture, BindTargetResetsStateAndDeletesTheReplacedPlane) {
    int destroyed = 0;
    auto grad = newGrad();
    auto* first = new RecordingPlane(&destroyed);
    grad->bindTarget(first);
    grad->shape = FBitmapGrad::shapeAngular;
    grad->gradFlags = 2;
    grad->rampStale = 0;

    // Deleting the old plane without comparing pointers would leave the gradient holding a dead
    // one here. The reset of shape, flags and ramp still happens for the same plane.
    grad->bindTarget(first);  // the same plane again stays
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(grad->shape, 0);
    EXPECT_EQ(grad->gradFlags, 0);
    EXPECT_EQ(grad->rampStale, 1);

    grad->bindTarget(new RecordingPlane(&destroyed));
    EXPECT_EQ(destroyed, 1);
    // Destroying the gradient also deletes the plane still bound to it, which brings the count to
    // 2.
    grad.reset();
    EXPECT_EQ(destroyed, 2);
}

TEST(GradTexture, SavePixelsWritesShapeFlagsAndMarker) {
    struct Case {
        int32_t shape, flags, level;
        std::vector<uint8_t> want;
    };
    // Shape and flags are written as they stand, even 7 and -1. Level 1 ends with 99999998 and a
    // zero, 16 bytes in all; levels 0 and 2 end with 99999999 after 12 bytes.
    const std::vector<Case> cases = {
        {3, 1, 2, leBytes({i32(3), i32(1), i32(99999999)})},
        {3, 1, 1, leBytes({i32(3), i32(1), i32(99999998), i32(0)})},
        {7, -1, 0, leBytes({i32(7), i32(-1), i32(99999999)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("shape " + std::to_string(c.shape) + " level " + std::to_string(c.level));
        auto grad = newGrad();
        grad->bindTarget(new FBitmapSimpleColor(uint16_t{0xFFFF}));
        // Shape and flags have to be set after bindTarget, which resets both to 0.
        grad->shape = c.shape;
        grad->gradFlags = c.flags;
        EXPECT_EQ(written(c.level, [&](ARCBase& arc) { grad->savePixels(arc, nullptr); }), c.want);
    }
}

TEST(GradTexture, ChannelListWithoutContentPlaneIsEmptied) {
    FBitmapGrad grad;
    grad.channelColors.setRGB();
    grad.channelColors.append(FColorValue(uint16_t{5}));  // one in the overflow
    grad.channelColors.flag = 9;
    grad.updateChannelList();
    EXPECT_EQ(grad.channelColors.size(), 0);
    EXPECT_EQ(grad.channelColors.colorKind(), 0);
    // Emptying removes the entries and the colour kind but keeps the flag word.
    EXPECT_EQ(grad.channelColors.flag, 9);
}

TEST(GradTexture, ChannelListFollowsTheContentPlane) {
    FBitmapGrad grad;
    auto* plane = new RecordingPlane;
    plane->channelsStale = 1;
    grad.bindTarget(plane);
    grad.channelsStale = 1;
    // Four ink entries are left in place beforehand, so the count of 3 below proves that the list
    // is replaced and not appended to.
    grad.channelColors.setPrimaries(FColorValue::modelCmyk);
    grad.updateChannelList();
    // The stale plane rebuilt its own list once; the gradient copied it with the flag word.
    EXPECT_EQ(plane->rebuilds, 1);
    EXPECT_EQ(plane->channelsStale, 0);
    // The update clears the mark on the plane but not on the node it was called for.
    EXPECT_EQ(grad.channelsStale, 1);
    ASSERT_EQ(grad.channelColors.size(), 3);
    EXPECT_EQ(grad.channelColors.at(0).rgb, FColor16(0xFFFF, 0, 0, 0xFFFF));
    EXPECT_EQ(grad.channelColors.at(1).rgb, FColor16(0, 0xFFFF, 0, 0xFFFF));
    EXPECT_EQ(grad.channelColors.at(2).rgb, FColor16(0, 0, 0xFFFF, 0xFFFF));
    EXPECT_EQ(grad.channelColors.flag, 6);

    // A plane that is up to date is not rebuilt; its list (names too) is taken as it is.
    plane->channelColors.at(1).name = "green ink";
    // A rebuild would restore the plain RGB list with flag 6, so the edited name and the 2 survive
    // just because none takes place.
    plane->channelColors.flag = 2;
    grad.updateChannelList();
    EXPECT_EQ(plane->rebuilds, 1);
    EXPECT_EQ(grad.channelColors.at(1).name, String("green ink"));
    EXPECT_EQ(grad.channelColors.flag, 2);
}

TEST(GradTexture, ContentPlaneThatIsTheNodeOnlyEmptiesTheList) {
    auto grad = newGrad();
    grad->channelColors.setRGB();
    grad->channelColors.flag = 4;
    grad->channelsStale = 1;  // would ask the node to rebuild itself
    grad->bindTarget(grad.get());
    grad->updateChannelList();
    EXPECT_EQ(grad->channelColors.size(), 0);
    EXPECT_EQ(grad->channelColors.flag, 4);
    EXPECT_EQ(grad->planeCount(), 1);
    grad->bindTarget(nullptr);  // the node never deletes itself
}

TEST(GradTexture, TextureTakesThePatternPlaneChannels) {
    FBitmapSimpleColor pattern;
    pattern.setCmyk(FCmyk16(1, 2, 3, 4, 0xFFFF));
    pattern.channelsStale = 0;
    FBitmapTexture texture;
    // Cleared by hand so that the 1 expected after setPlane can come from that call alone.
    texture.channelsStale = 0;
    texture.setPlane(0, &pattern);
    EXPECT_EQ(texture.channelsStale, 1);
    texture.updateChannelList();
    ASSERT_EQ(texture.channelColors.size(), 4);
    EXPECT_EQ(texture.channelColors.flag, 1);
    // The list holds the pure inks of the model, here full black, and not the pattern's own
    // amounts 1, 2, 3 and 4.
    EXPECT_EQ(texture.channelColors.at(3).cmyk, FCmyk16(0, 0, 0, 0xFFFF, 0xFFFF));

    texture.setPlane(0, nullptr);
    texture.updateChannelList();
    EXPECT_EQ(texture.channelColors.size(), 0);

    std::unique_ptr<FBitmap> made(texture.createEmpty(64, 32, 1));
    EXPECT_EQ(made->kind(), 3);
    EXPECT_EQ(extentOf(*made), (Extent{64, 32, 1, 0}));
    EXPECT_EQ(static_cast<FBitmapTexture*>(made.get())->contentPlane, nullptr);
}
