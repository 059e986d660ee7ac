// The preview's passes, a stopped pass, the composition, Defaults and the dials.
#include <gtest/gtest.h>

#include "tools3d/mapping/mapping_preview.h"

namespace {

// The settings need a picture before they can be drawn, because the renderer's set-up sizes
// nothing without pixels.
Tool3DMappingData previewSettings() {
    Tool3DMappingData s;
    makeColorPicture(s);
    return s;
}

TEST(MappingPreview, FourPassesThenNothingUntilTheSettingsChange) {
    Tool3DMapping r;
    r.messagePump = [] {};
    Tool3DMappingData current = previewSettings(), last;
    // No request has primitive -1, so the copy differs from the settings and the first request
    // renders instead of returning kUnchanged.
    last.primitive = -1;
    MappingPreviewImage image{379, 379, {}};
    int shown = 0;
    MappingPreview preview;
    EXPECT_EQ(preview.request(r, current, last, JQ::FColor16(0), image, [&] { ++shown; }),
              MappingPreview::Outcome::kDone);
    // The callback runs once for each pass. The count must still be 4 after the second request,
    // which finds the copy equal and draws nothing.
    EXPECT_EQ(shown, 4);
    EXPECT_TRUE(last == current);
    EXPECT_EQ(preview.request(r, current, last, JQ::FColor16(0), image, [&] { ++shown; }),
              MappingPreview::Outcome::kUnchanged);
    EXPECT_EQ(shown, 4);
    // The sphere's disc is centred: its leftmost and rightmost lit columns mirror each other.
    int leftmost = image.width, rightmost = -1;
    const int y = image.height / 2;
    // The default picture is plain red, so the red byte alone tells a lit column from the black
    // background.
    for (int x = 0; x < image.width; ++x)
        if (image.rgb[(static_cast<size_t>(y) * image.width + x) * 3] != 0) {
            leftmost = std::min(leftmost, x);
            rightmost = std::max(rightmost, x);
        }
    ASSERT_GE(rightmost, 0);
    // Columns run 0..378, so a leftmost of 10 calls for a rightmost of 368, give or take one.
    EXPECT_NEAR(leftmost, image.width - 1 - rightmost, 1);
    EXPECT_EQ(image.rgb[0], 0);
}

TEST(MappingPreview, AStoppedPassLeavesTheCopySpoiledSoTheNextRequestRenders) {
    Tool3DMapping r;
    Tool3DMappingData current = previewSettings(), last;
    last.primitive = -1;
    MappingPreviewImage image{64, 64, {}};
    MappingPreview preview;
    int pumps = 0;
    // A value changed and set back while the pass runs: the handler's request stops the pass.
    r.messagePump = [&] {
        // Acts on the third call only, so the nested request comes once, while the pass is under
        // way.
        if (++pumps != 3) return;
        current.forwardBack = 70;
        EXPECT_EQ(preview.request(r, current, last, JQ::FColor16(0), image, {}),
                  MappingPreview::Outcome::kStopRequested);
        // Back to the starting value: comparing settings alone would now find no change, so the
        // stopped pass itself must leave the copy different.
        current.forwardBack = 50;
    };
    EXPECT_EQ(preview.request(r, current, last, JQ::FColor16(0), image, {}),
              MappingPreview::Outcome::kStopped);
    EXPECT_FALSE(preview.busy());
    EXPECT_FALSE(last == current);
    r.messagePump = [] {};
    EXPECT_EQ(preview.request(r, current, last, JQ::FColor16(0), image, {}),
              MappingPreview::Outcome::kDone);
}

TEST(MappingPreview, APassIsComposedInBlocksPremultipliedOverBlack) {
    Tool3DMapping r;
    r.setSize(2, 1);
    // Two pixels of four bytes, matching the 2 x 1 size set above: one opaque and one at alpha
    // 128.
    r.pixelBuffer = {200, 100, 50, 255, 200, 100, 50, 128};
    MappingPreviewImage image{6, 4, {}};
    composePreviewPass(r, 2, image);
    // Blocks of 2 x 2 at ((6 - 4) / 2, (4 - 2) / 2) = (1, 1); 200 x (128 + 1) >> 8 = 100.
    auto at = [&](int x, int y) { return &image.rgb[(static_cast<size_t>(y) * 6 + x) * 3]; };
    // The blocks cover columns 1..4 and rows 1..2, and the border around them stays black. Alpha
    // 255 keeps a colour whole, as 200 x 256 >> 8 = 200; at 128, green 100 gives 100 x 129 >> 8 =
    // 50.
    EXPECT_EQ(at(0, 1)[0], 0);
    EXPECT_EQ(at(1, 1)[0], 200);
    EXPECT_EQ(at(2, 2)[2], 50);
    EXPECT_EQ(at(3, 1)[0], 100);
    EXPECT_EQ(at(4, 2)[1], 50);
    EXPECT_EQ(at(5, 1)[0], 0);
    EXPECT_EQ(at(1, 0)[0], 0);
    EXPECT_EQ(at(1, 3)[0], 0);
}

TEST(MappingPreview, DefaultsKeepThePrimitiveAndThePicture) {
    Tool3DMappingData s = previewSettings();
    s.primitive = 1;
    s.textureColor[0] = 1;
    s.textureColor[1] = 2;
    s.textureColor[2] = 3;
    s.texturePath = "p.png";
    s.forwardBack = 9;
    s.lightDepth = 3;
    s.tilePicture = 1;
    // Holds the same shared buffer, so the later comparison proves the picture was kept and not
    // rebuilt with equal contents.
    const auto pixels = s.texturePixels;
    // The angles return to those of the kept primitive: -15 and 20 are the row for primitive 1 in
    // the table below.
    resetMappingDefaults(s);
    EXPECT_EQ(s.primitive, 1);
    EXPECT_EQ(s.horizontalAngle, -15);
    EXPECT_EQ(s.verticalAngle, 20);
    EXPECT_EQ(s.textureColor[1], 2);
    EXPECT_EQ(s.textureColor[2], 3);
    EXPECT_EQ(s.texturePath, "p.png");
    EXPECT_EQ(s.texturePixels, pixels);
    EXPECT_EQ(s.forwardBack, 50);
    EXPECT_EQ(s.lightDepth, 45.0);
    EXPECT_EQ(s.tilePicture, 0);
    const int want[8][2] = {{0, 0},   {-15, 20}, {0, 20},  {5, 20},
                            {30, 20}, {30, 20},  {30, 20}, {30, 20}};
    for (int p = 0; p < 8; ++p) {
        // 99 is in no row, so an angle left unset fails the check.
        int h = 99, v = 99;
        defaultViewAngles(p, h, v);
        EXPECT_EQ(h, want[p][0]);
        EXPECT_EQ(v, want[p][1]);
    }
}

// With the centre at (50, 50) and y growing downwards, the position dial reads 0 at the top and
// grows clockwise. Straight down reads -180, not 180.
TEST(MappingPreview, DialsFollowTheMouse) {
    const struct {
        int x, y, want;
    } positions[] = {{50, 10, 0}, {90, 50, 90}, {10, 50, -90}, {50, 90, -180}, {90, 10, 45}};
    for (const auto& c : positions)
        EXPECT_EQ(dialPosition(c.x, c.y, 50, 50), c.want) << c.x << "," << c.y;
    // The depth dial is a quarter turn from 0 at the left to 90 at the top; the mouse below the
    // left end gives 0 and to the right gives 90.
    const struct {
        int x, y, want;
    } depths[] = {{10, 50, 0}, {50, 10, 90}, {10, 10, 45}, {90, 50, 90}, {10, 60, 0}};
    for (const auto& c : depths)
        EXPECT_EQ(dialDepth(c.x, c.y, 50, 50), c.want) << c.x << "," << c.y;
}

}  // namespace
