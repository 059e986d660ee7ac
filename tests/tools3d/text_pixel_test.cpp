// The 3D text renderer's pixel pipeline: depth modes, coverage compositing, texel fetches,
// lighting and the target's preparation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/bitmap/runtime/jq_err.h"
#include "tests/tools3d/mapping_fixtures.h"
#include "tools3d/text/tool3d_string.h"

namespace {

// A 4 x 4 target facing the eye, lit so a channel of 0 or 255 comes out unchanged.
struct PixelRig {
    Tool3DString r;
    PixelRig() {
        r.prepareTarget(4);
        // No coloured light and full ambient leave the surface colour as it is, so the tests can
        // expect plain channel values.
        r.light.color = {0, 0, 0};
        r.light.ambient = {1, 1, 1};
        // The plane -z + focal = 0: every pixel of the front lies at depth focal.
        r.plane[0] = 0;
        r.plane[1] = 0;
        r.plane[2] = -1;
        r.plane[3] = r.focal;
        r.frontPass = 1;
    }
    // 16-bit channels: 0xFF00 comes out as 255.
    void base(uint16_t red, uint16_t green, uint16_t blue) {
        r.baseColor[0] = red;
        r.baseColor[1] = green;
        r.baseColor[2] = blue;
    }
    // Rows are stored from the bottom up, so y is turned over here. Colour bytes lie in the order
    // blue, green, red.
    int cover(int x, int y) { return r.coverageRow(r.rows - 1 - y)[x]; }
    int red(int x, int y) { return r.colorRow(r.rows - 1 - y)[x * 3 + 2]; }
    int blue(int x, int y) { return r.colorRow(r.rows - 1 - y)[x * 3]; }
};

TEST(TextPixel, CoverageCompositesNearestFirst) {
    {
        PixelRig p;
        p.base(0xFF00, 0, 0);
        p.r.pixel(1, 1, 65535);
        EXPECT_EQ(p.cover(1, 1), 255) << "a full front pixel";
        EXPECT_EQ(p.red(1, 1), 255);
        // y = 1 in a target of 4 rows is stored row 4 - 1 - 1 = 2.
        EXPECT_EQ(p.r.minRow, 2);
        EXPECT_EQ(p.r.maxRow, 2);
    }
    {
        PixelRig p;
        p.base(0xFF00, 0, 0);
        p.r.pixel(2, 0, 32768);
        EXPECT_EQ(p.cover(2, 0), 128) << "t = 32768 x 255 / 65535 + 1";
        p.base(0, 0, 0xFF00);
        // A second half cover at the same depth adds to the first, 128 + 128 held at 255. Layering
        // by transparency would stop at about 191.
        p.r.pixel(2, 0, 32768);
        EXPECT_EQ(p.cover(2, 0), 255);
        EXPECT_NEAR(p.red(2, 0), 127, 1) << "128/255 of the way from red to blue";
        EXPECT_NEAR(p.blue(2, 0), 128, 1);
    }
    {
        PixelRig p;
        p.base(0xFF00, 0, 0);
        p.r.pixel(0, 0, 65535);
        // From here the pixel belongs to a wall, with a depth range just behind the front.
        p.r.frontPass = 0;
        p.r.zMin = 3001;
        p.r.zMax = 3010;
        p.base(0, 0, 0xFF00);
        p.r.pixel(0, 0, 65535);
        EXPECT_EQ(p.cover(0, 0), 255) << "a wall behind a full front pixel is dropped";
        EXPECT_EQ(p.red(0, 0), 255);
    }
    {
        PixelRig p;
        p.base(0xFF00, 0, 0);
        // 25443 is 99 x 257, so 25443 x 255 / 65535 is 99, and 1 more gives 100.
        p.r.pixel(3, 3, 25443);
        ASSERT_EQ(p.cover(3, 3), 100);
        p.r.frontPass = 0;
        p.r.zMin = 3001;
        p.r.zMax = 3010;
        p.r.pixel(3, 3, 65535);
        EXPECT_EQ(p.cover(3, 3), 255) << "a wall behind coverage 100 adds at most 155";
    }
    {
        PixelRig p;
        // One step too far to the left, to the right and in y; the row range keeps its starting
        // value because nothing was drawn.
        p.r.pixel(-1, 0, 65535);
        p.r.pixel(4, 0, 65535);
        p.r.pixel(0, 4, 65535);
        EXPECT_EQ(p.r.minRow, 100000) << "pixels outside the target are ignored";
    }
}

TEST(TextPixel, TexelFetchesWrapByTheSideLessOne) {
    Tool3DString r;
    r.baseColor[0] = 0x1100;
    r.baseColor[1] = 0x2200;
    r.baseColor[2] = 0x3300;
    // The red value tells column and row: 10 is column 1, row 0.
    const TexturePicture pic = mapping_test::makePicture(3, 2, [](int32_t x, int32_t y) {
        return std::array<uint8_t, 4>{static_cast<uint8_t>(x * 10 + y), 0, 0, 255};
    });
    r.texturePicture = pic;
    // Points into the picture's own storage, so the picture has to live as long as the fetches.
    r.texturePixels = pic->data();
    r.textureWidth = 3;
    r.textureHeight = 2;
    struct Case {
        int tile, i, j, want;
        const char* why;
    };
    // The tiling period is the side less one: 2 columns and 1 row here, so column 2 reads column
    // 0, column -1 reads column 1 and row 1 reads row 0.
    const Case cases[] = {
        {0, 1, 0, 10, "inside"},
        {0, -1, 0, 0x11, "left of the picture: base"},
        {0, 2, 0, 0x11, "the last column is never read"},
        {0, 0, 1, 0x11, "the last row is never read"},
        {1, 2, 0, 0, "tiled: the last column reads column 0"},
        {1, -1, 0, 10, "tiled: -1 reads column 1"},
        {1, 0, 1, 0, "tiled: the last row reads row 0"},
    };
    for (const Case& c : cases) {
        r.tileMode = c.tile;
        uint8_t t[4];
        r.fetchTexel(c.i, c.j, t);
        EXPECT_EQ(t[0], c.want) << c.why;
        EXPECT_EQ(t[3], 255) << c.why;
    }
    r.tileMode = 0;
    // The side less one is now 0, which leaves no texel to read.
    r.textureWidth = r.textureHeight = 1;
    uint8_t one[4];
    r.fetchTexel(0, 0, one);
    EXPECT_EQ(one[0], 0x11) << "a 1 x 1 picture shows only the base colour";
    uint8_t s[3];
    // Converting such a float to an integer is undefined in C++, so it has to be caught before the
    // texel index is formed. Infinity is tried below with tiling on.
    EXPECT_EQ(r.sample(std::numeric_limits<float>::quiet_NaN(), 0, s), 255);
    EXPECT_EQ(s[2], 0x33) << "a position that is not finite gives the base texel";
    r.tileMode = 1;
    r.textureWidth = 3;
    r.textureHeight = 2;
    EXPECT_EQ(r.sample(INFINITY, 0, s), 255);
    EXPECT_EQ(s[0], 0x11);
}

TEST(TextPixel, LightingSaturatesAndLaysThinSamplesOverTheBase) {
    Tool3DString r;
    r.light.color = {1, 1, 1};
    r.light.ambient = {0.3f, 0.3f, 0.3f};
    r.diffuse = 1.0f;
    uint8_t white[3] = {255, 255, 255};
    r.lightSample(white, 255);
    EXPECT_EQ(white[0], 255) << "light at the viewer: c = 1.25, saturates";
    // A transparent sample is the base colour: (0.3 x 0 + 0.3) x 200 / 255 + 0.1 with c = 0.
    r.diffuse = -1.0f;
    r.baseColor[0] = 200 << 8;
    uint8_t clear[3] = {0, 0, 0};
    // Alpha 0 makes the black sample irrelevant. The result is 60 + 25.5, cut to 85.
    r.lightSample(clear, 0);
    EXPECT_EQ(clear[0], static_cast<int>((0.3 * 200 / 255 + 0.1) * 255));
}

TEST(TextPixel, TargetsGrowAndRefuseWhatCannotBeHad) {
    Tool3DString r;
    r.prepareTarget(5);
    EXPECT_EQ(r.colorStride, 16) << "5 x 3 rounded up to 4";
    EXPECT_EQ(r.coverageSize, 25);
    r.prepareTarget(3);
    // 25 is the 5 x 5 of the first call; the smaller target does not reduce it.
    EXPECT_EQ(r.targetCapacity, 25) << "blocks are kept";
    // Sizes are worked out in 64 bits: this one is far beyond any allocation.
    EXPECT_THROW(
        {
            try {
                r.prepareTarget(2000000000);
            } catch (JQ::Err e) {
                EXPECT_EQ(e, JQ::errMemory);
                // Thrown on so that EXPECT_THROW sees it after the code has been checked.
                throw;
            }
        },
        JQ::Err);
    // A smaller target must work again after the exception, so the failed call may not leave the
    // buffers unusable.
    r.prepareTarget(4);
    r.pixel(1, 1, 65535);
    EXPECT_EQ(r.coverageRow(2)[1], 255) << "the renderer runs on after a refused target";
}

TEST(TextPixel, PremultiplyScalesByCoverage) {
    Tool3DString r;
    r.prepareTarget(2);
    // Set by hand to span both rows, as nothing was drawn through pixel().
    r.minRow = 0;
    r.maxRow = 1;
    const uint8_t cover[4] = {255, 128, 127, 0};
    for (int k = 0; k < 4; ++k) {
        r.coverageRow(k / 2)[k % 2] = cover[k];
        for (int c = 0; c < 3; ++c) r.colorRow(k / 2)[(k % 2) * 3 + c] = 200;
    }
    r.premultiply();
    EXPECT_EQ(r.colorRow(0)[0], 200);
    // From 128 up the factor is coverage + 1, below that the coverage itself, over 256. So 255
    // keeps 200 unchanged, 128 gives 100, 127 gives 99 and 0 clears the colour.
    EXPECT_EQ(r.colorRow(0)[3], 200 * 129 / 256);
    EXPECT_EQ(r.colorRow(1)[0], 200 * 127 / 256);
    EXPECT_EQ(r.colorRow(1)[3], 0);
}

}  // namespace
