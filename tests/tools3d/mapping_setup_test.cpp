// The set-up's sizes, repeats, offsets and clamps, the scene from the settings and equality.
#include <gtest/gtest.h>

#include <functional>

#include "tests/tools3d/mapping_fixtures.h"
#include "tools3d/mapping/mapping_scene.h"
#include "tools3d/render/tool3d_mapping.h"

namespace {

using mapping_test::plainPicture;

// Rotation, light and base colour are fixed and tiling is on, so a result depends only on the
// primitive, tile count, picture size and requested size. The pixels are made to match tw x th.
void setUpPlain(Tool3DMapping& r, int32_t primitive, int32_t tiles, int32_t tw, int32_t th,
                IntPoint size = {400, 400}) {
    r.setUp(primitive, size, Vector3(0, 0, 0), tiles, true, JQ::FColor16(0, 0, 0, 0xFFFF),
            Light3D{}, tw, th, plainPicture(tw, th));
}

struct SizeCase {
    int32_t primitive;
    int32_t width, height;
};

// The request is a starting size and not a limit: primitive 3 grows to 406, while the plate,
// primitive 6, takes 0.95 x 400 = 380. The sphere and the disc, 0 and 5, keep 400.
TEST(MappingSetUp, OutputSizesOfA400SquareRequestFollowTheMeshes) {
    const SizeCase cases[] = {{0, 400, 400}, {1, 300, 300}, {2, 338, 384}, {3, 406, 406},
                              {4, 288, 380}, {5, 400, 400}, {6, 380, 380}, {7, 360, 360}};
    for (const SizeCase& c : cases) {
        Tool3DMapping r;
        setUpPlain(r, c.primitive, 4, 10, 10);
        EXPECT_EQ(r.outWidth, c.width) << "primitive " << c.primitive;
        EXPECT_EQ(r.outHeight, c.height) << "primitive " << c.primitive;
        EXPECT_EQ(r.width, r.outWidth);
        // The centre follows the output size and not the request: primitive 2 has it at (169,
        // 192), not (200, 200).
        EXPECT_FLOAT_EQ(r.centerX, c.width * 0.5f);
        EXPECT_FLOAT_EQ(r.centerY, c.height * 0.5f);
    }
}

struct RepeatCase {
    int32_t primitive, tiles, tw, th;
    float repeatU, repeatV, offsetU, offsetV;
};

// The wider side of the picture keeps the base repeat and the other grows with the proportion: 7
// tiles of 200 x 100 on the sphere give u 7 and v 7 x 200 / 100 = 14. Off the sphere the tile
// count is not the repeat itself: 4 tiles give 1.6 on primitive 6 and 4.8 on primitive 1.
TEST(MappingSetUp, RepeatsKeepThePicturesProportionsAndTheSphereCentresATile) {
    const RepeatCase cases[] = {
        {0, 4, 10, 10, 4, 4, 0.125f, 0.125f},
        {6, 4, 10, 10, 1.6f, 1.6f, 0, 0},
        {2, 4, 10, 10, 1.6f, 1.6f, 0, 0},
        {3, 4, 10, 10, 1.6f, 1.6f, 0, 0},
        {1, 4, 10, 10, 4.8f, 4.8f, 0, 0},
        {0, 7, 200, 100, 7, 14, 0.0714286f, 0.0357143f},
        // Taller than wide: v keeps the count, u grows with the proportion.
        {6, 1, 50, 100, 2, 1, 0, 0},
    };
    for (const RepeatCase& c : cases) {
        Tool3DMapping r;
        setUpPlain(r, c.primitive, c.tiles, c.tw, c.th);
        EXPECT_NEAR(r.repeatU, c.repeatU, 1e-5) << "primitive " << c.primitive;
        EXPECT_NEAR(r.repeatV, c.repeatV, 1e-5) << "primitive " << c.primitive;
        // The sphere's offset is half a tile in each direction: 0.5 / 4 = 0.125, and for the
        // oblong picture 0.5 / 7 = 0.0714286 and 0.5 / 14 = 0.0357143.
        if (c.primitive == 0) {
            EXPECT_NEAR(r.offsetU, c.offsetU, 1e-6);
            EXPECT_NEAR(r.offsetV, c.offsetV, 1e-6);
        }
    }
}

// The sphere holds 2 to 20 tiles and primitive 3 holds 1 to 96. A negative count on the disc comes
// up to 1.
TEST(MappingSetUp, TileCountsAreClampedPerPrimitive) {
    const struct {
        int32_t primitive, tiles, want;
    } cases[] = {{0, 1, 2}, {0, 25, 20}, {3, 0, 1}, {3, 200, 96}, {5, -4, 1}};
    for (const auto& c : cases) {
        Tool3DMapping r;
        setUpPlain(r, c.primitive, c.tiles, 10, 10);
        EXPECT_EQ(r.tileCount, c.want) << c.primitive << " " << c.tiles;
    }
}

// A zero picture width and null pixels are tried in turn. Either way the output stays at the
// requested 123 x 77 for each of the eight primitives, and the mesh size is left alone.
TEST(MappingSetUp, WithoutAPictureNothingIsSized) {
    for (int32_t primitive = 0; primitive < 8; ++primitive) {
        Tool3DMapping r;
        const float sizeBefore = r.size;
        r.setUp(primitive, {123, 77}, Vector3(10, 20, 0), 4, true, JQ::FColor16(0), Light3D{}, 0,
                10, plainPicture(10, 10));
        EXPECT_EQ(r.outWidth, 123);
        EXPECT_EQ(r.outHeight, 77);
        EXPECT_EQ(r.size, sizeBefore);
        r.setUp(primitive, {123, 77}, Vector3(10, 20, 0), 4, true, JQ::FColor16(0), Light3D{}, 10,
                10, nullptr);
        EXPECT_EQ(r.outWidth, 123);
    }
}

TEST(MappingSetUp, TheDiscKeepsTheRequestAndThePreviousSizes) {
    Tool3DMapping r;
    // The plate goes first to give eyeDistance and halfSizeX values of its own. The disc then
    // leaves them in place, so a renderer used again carries sizes over from the primitive before.
    setUpPlain(r, 6, 4, 10, 10);
    const float eye = r.eyeDistance, half = r.halfSizeX;
    setUpPlain(r, 5, 4, 10, 10, {250, 200});
    EXPECT_EQ(r.outWidth, 250);
    EXPECT_EQ(r.outHeight, 200);
    EXPECT_EQ(r.eyeDistance, eye);
    EXPECT_EQ(r.halfSizeX, half);
}

TEST(MappingSetUp, LightDirectionIsTheNormalisedPositionOrZeroAtTheOrigin) {
    Tool3DMapping r;
    Light3D light;
    light.position = Vector3(0, 0, 0);
    // A direction that is not zero, so the zeros below show that setUp works it out from the
    // position and ignores the one passed in. Doing so at the origin must not divide by a zero
    // length.
    light.direction = Vector3(-1, 1, 1);
    r.setUp(0, {10, 10}, Vector3(0, 0, 0), 4, true, JQ::FColor16(0), light, 0, 0, nullptr);
    EXPECT_EQ(r.light.direction.x, 0.0f);
    EXPECT_EQ(r.light.direction.y, 0.0f);
    EXPECT_EQ(r.light.direction.z, 0.0f);
    // The length of (3, 0, 4) is 5, giving 0.6 and 0.8. The light is set even though no picture is
    // passed.
    light.position = Vector3(3, 0, 4);
    r.setUp(0, {10, 10}, Vector3(0, 0, 0), 4, true, JQ::FColor16(0), light, 0, 0, nullptr);
    EXPECT_FLOAT_EQ(r.light.direction.x, 0.6f);
    EXPECT_FLOAT_EQ(r.light.direction.z, 0.8f);
}

// setUp is not called here, because its arguments would replace values such as the tile count and
// the tile mode.
TEST(MappingSetUp, TheConstructorHasTheDocumentedStartingValues) {
    Tool3DMapping r;
    EXPECT_EQ(r.outWidth, 400);
    EXPECT_EQ(r.tileCount, 4);
    EXPECT_TRUE(r.tileMode);
    EXPECT_EQ(r.baseColor8[3], 255);
    EXPECT_EQ(r.sphereRadius, 32.0f);
    EXPECT_EQ(r.specularPower, 24.0f);
    EXPECT_EQ(r.surfaceColor[0], 1.0f);
    EXPECT_EQ(r.light.ambient.r, 0.3f);
}

TEST(MappingScene, DefaultSettingsGiveTheDefaultLight) {
    Tool3DMapping r;
    Tool3DMappingData s;
    makeColorPicture(s);
    prepareScene(r, s, JQ::FColor16(1, 2, 3, 0x8000), {400, 400});
    // The light stands 1000 from the origin: 500 x 500 twice plus 707.1 x 707.1 is about 1000000.
    // Its height towards z is 1000 x sin 45 for the default depth of 45.
    EXPECT_NEAR(r.light.position.x, -500.0, 0.05);
    EXPECT_NEAR(r.light.position.y, 500.0, 0.05);
    EXPECT_NEAR(r.light.position.z, 707.1, 0.05);
    // White light at the default strength of 50 gives exactly 1, so 50 is the neutral setting.
    EXPECT_FLOAT_EQ(r.light.color.r, 1.0f);
    EXPECT_FLOAT_EQ(r.light.color.b, 1.0f);
    // The plain colour is the base colour, with the drawing colour's alpha word.
    EXPECT_EQ(r.baseColor, JQ::FColor16(0xFFFF, 0, 0, 0x8000));
    EXPECT_EQ(r.baseColor8[0], 255);
    // A primitive outside the eight draws the sphere; the angles are tilt and turn.
    s.primitive = 9;
    s.verticalAngle = 20;
    s.horizontalAngle = -15;
    // With source 0 the base colour is the whole drawing colour. With the default source above,
    // only its alpha word was used.
    s.textureSource = 0;
    prepareScene(r, s, JQ::FColor16(1, 2, 3, 0x8000), {400, 400});
    EXPECT_EQ(r.primitive, 0);
    EXPECT_EQ(r.tiltAngle, 20.0f);
    EXPECT_EQ(r.turnAngle, -15.0f);
    EXPECT_EQ(r.baseColor, JQ::FColor16(1, 2, 3, 0x8000));
}

TEST(MappingSettings, EqualityIgnoresTheDocumentFrameTheAlphaWordAndTheBuffer) {
    Tool3DMappingData a, b;
    b.showDocumentSize = 1;
    b.lightColor.alpha = 7;
    b.texturePixels = plainPicture(2, 2);
    EXPECT_TRUE(a == b);
    // One change for each compared field, each away from its default, so a field dropped from the
    // comparison fails here. Depth 45.5 would also pass for 45 if the reals were compared as
    // integers.
    const std::function<void(Tool3DMappingData&)> changes[] = {
        [](auto& d) { d.primitive = 1; },       [](auto& d) { d.forwardBack = 51; },
        [](auto& d) { d.horizontalAngle = 1; }, [](auto& d) { d.verticalAngle = 1; },
        [](auto& d) { d.mappingType = 5; },     [](auto& d) { d.lightPosition = -44.5; },
        [](auto& d) { d.lightDepth = 45.5; },   [](auto& d) { d.lightStrength = 49; },
        [](auto& d) { d.lightColor.red = 1; },  [](auto& d) { d.lightColor.blue = 1; },
        [](auto& d) { d.tilePicture = 1; },     [](auto& d) { d.textureSource = 0; },
        [](auto& d) { d.texturePath = "A"; },   [](auto& d) { d.textureColor[2] = 1; },
        [](auto& d) { d.textureWidth = 10; },   [](auto& d) { d.textureHeight = 10; },
    };
    int i = 0;
    for (const auto& change : changes) {
        // A fresh copy each round, so one change cannot hide behind an earlier one.
        Tool3DMappingData c;
        change(c);
        EXPECT_FALSE(a == c) << "change " << i++;
    }
}

TEST(MappingSettings, DefaultsAndTheColourPicture) {
    Tool3DMappingData d;
    EXPECT_EQ(d.lightColor, JQ::FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF));
    d.textureColor[0] = 0x1234;
    d.textureColor[1] = 0xAB00;
    d.textureColor[2] = 0x00FF;
    makeColorPicture(d);
    // 10 x 10 pixels of 4 bytes; the last pixel starts at 99 x 4 = 396. Each channel is the high
    // byte of its 16-bit word, cut and not rounded: 0x00FF gives 0x00.
    ASSERT_EQ(d.texturePixels->size(), 400u);
    EXPECT_EQ(d.textureWidth, 10);
    EXPECT_EQ((*d.texturePixels)[396], 0x12);
    EXPECT_EQ((*d.texturePixels)[397], 0xAB);
    EXPECT_EQ((*d.texturePixels)[398], 0x00);
    EXPECT_EQ((*d.texturePixels)[399], 255);
    // Values beyond the integer range stop at its ends, where a plain cast would be undefined.
    // Inside the range the fraction is cut towards zero, so -45.9 gives -45 and not -46.
    EXPECT_EQ(lightAngleInteger(1e300), 2147483647);
    EXPECT_EQ(lightAngleInteger(-1e300), -2147483647 - 1);
    EXPECT_EQ(lightAngleInteger(-45.9), -45);
}

}  // namespace
