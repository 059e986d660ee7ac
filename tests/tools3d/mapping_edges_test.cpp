// The renderer's edges: tiny and odd pictures stay inside the picture, transparent texels show
// the fill colour, a stop ends drawing, an empty output or a turned-away disc draws nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "tests/tools3d/mapping_fixtures.h"
#include "tools3d/mapping/mapping_scene.h"
#include "tools3d/render/tool3d_mapping.h"

namespace {

// Renders small scenes through one shared path and judges them by the pixels' alpha bytes, the row
// range the renderer reports and a few worked colours. Each scene is prepared first, then the
// colour and progress modes are set, the row range is preset to impossible values and the buffer
// is cleared, all before render() runs. The presets let a test tell "nothing drawn" from a real
// range. The last test skips rendering and calls the sampler directly.
void renderWith(Tool3DMapping& r, const Tool3DMappingData& s, int side, int mode) {
    prepareScene(r, s, JQ::FColor16(0x4000, 0x8000, 0xC000, 0xFFFF), {side, side});
    r.colorMode = s.textureSource;
    r.progressMode = mode;
    r.minRow = 100000;
    r.maxRow = -100000;
    r.clearBuffer();
    r.render();
}

// Alpha is the fourth byte of each pixel, so the scan starts at 3 and steps by 4. Partly covered
// pixels count too.
int coveredPixels(const Tool3DMapping& r) {
    int n = 0;
    for (size_t i = 3; i < r.pixelBuffer.size(); i += 4) n += r.pixelBuffer[i] != 0;
    return n;
}

TEST(MappingEdges, TinyAndOddPicturesAndFractionalRepeatsStayInsideThePicture) {
    const struct { int w, h; } pictures[] = {{1, 1}, {1, 50}, {50, 1}, {2, 2}, {3, 7}};
    for (const auto& pic : pictures) {
        // Crosses every primitive number with repeat settings from 0 to 20, tiled and untiled, so
        // that texture positions land on and past the borders of one-texel pictures.
        for (int primitive = 0; primitive < 8; ++primitive)
            for (int tiles : {0, 1, 3, 20})
                for (int tiled : {0, 1}) {
                    Tool3DMappingData s;
                    s.primitive = primitive;
                    s.textureSource = 0;
                    s.tilePicture = tiled;
                    s.mappingType = tiles;
                    s.horizontalAngle = 30;
                    s.verticalAngle = -20;
                    s.texturePixels = mapping_test::makePicture(pic.w, pic.h, [](int x, int y) {
                        // Alpha grows by 5 per column and is 0 in column 0, so a picture one texel
                        // wide is wholly transparent. Coverage is still expected below, because
                        // the fill colour shows through.
                        return std::array<uint8_t, 4>{static_cast<uint8_t>(x),
                                                      static_cast<uint8_t>(y), 7,
                                                      static_cast<uint8_t>(x * 5)};
                    });
                    s.textureWidth = pic.w;
                    s.textureHeight = pic.h;
                    Tool3DMapping r;
                    renderWith(r, s, 24, Tool3DMapping::kFinal);
                    EXPECT_GT(coveredPixels(r), 0) << primitive << " " << pic.w << "x" << pic.h;
                }
    }
}

TEST(MappingEdges, TransparentTexelsShowTheFillColour) {
    Tool3DMappingData s;
    s.primitive = 6;
    s.textureSource = 0;
    s.texturePixels = mapping_test::makePicture(8, 8, [](int, int) {
        return std::array<uint8_t, 4>{200, 10, 10, 0};
    });
    s.textureWidth = s.textureHeight = 8;
    Tool3DMapping r;
    renderWith(r, s, 40, Tool3DMapping::kFinal);
    // The plate faces the eye (normal (0, 0, -1)); the drawing colour's high bytes (0x40, 0x80,
    // 0xC0) lit by the default light: d = 1.25 x cos 45, no highlight.
    const uint8_t* p = &r.pixelBuffer[(static_cast<size_t>(20) * r.width + 20) * 4];
    // Worked through for red: d = 0.884, so (0.884 + 0.3) x 64 + 25.5 = 101.27, truncated to 101.
    // Green gives 177 and blue 252, all below the cap, so no channel is hidden by clipping.
    const double d = 1.25 * std::cos(M_PI / 4);
    int want[3];
    const int fill[3] = {0x40, 0x80, 0xC0};
    for (int c = 0; c < 3; ++c)
        want[c] = static_cast<int>(std::min((d + 0.3) * fill[c] / 255 + 0.1, 1.0) * 255);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], want[c], 1);
    EXPECT_EQ(p[3], 255);
}

TEST(MappingEdges, AStopDuringAPreviewLeavesLaterRowsUntouched) {
    for (int primitive : {0, 1, 5}) {
        Tool3DMappingData s;
        s.primitive = primitive;
        makeColorPicture(s);
        // The same scene drawn to the end gives the pixel count that the stopped drawing must fall
        // short of.
        Tool3DMapping full;
        renderWith(full, s, 60, Tool3DMapping::kFinal);
        Tool3DMapping r;
        int pumps = 0;
        // The stop comes from inside the renderer's own callback. The lambda holds r by reference,
        // and r must outlive the render call.
        r.messagePump = [&] {
            if (++pumps == 25) r.progressMode = Tool3DMapping::kStop;
        };
        renderWith(r, s, 60, Tool3DMapping::kPreview);
        EXPECT_EQ(pumps, 25) << primitive;  // no pumping once stopped
        EXPECT_GT(coveredPixels(r), 0);
        EXPECT_LT(coveredPixels(r), coveredPixels(full)) << primitive;
        const size_t rowBytes = static_cast<size_t>(r.width) * 4;
        // Rows below the last reported one must still hold cleared bytes. The max with 0 keeps the
        // start row valid if maxRow is still at its negative preset.
        for (int y = std::max(r.maxRow, 0) + 1; y < r.height; ++y)
            for (size_t i = 0; i < rowBytes; ++i)
                ASSERT_EQ(r.pixelBuffer[static_cast<size_t>(y) * rowBytes + i], 0) << primitive;
    }
}

TEST(MappingEdges, NothingToDrawLeavesThePresets) {
    Tool3DMappingData s;
    makeColorPicture(s);
    for (int primitive = 0; primitive < 8; ++primitive) {
        s.primitive = primitive;
        Tool3DMapping r;
        // A side of 0 gives an empty output, so neither end of the row range may move from its
        // preset.
        renderWith(r, s, 0, Tool3DMapping::kFinal);
        EXPECT_EQ(r.minRow, 100000);
        EXPECT_EQ(r.maxRow, -100000);
    }
    // The disc turned half round faces away.
    Tool3DMapping r;
    r.setUp(5, {50, 50}, Vector3(0, 180, 0), 4, true, JQ::FColor16(0), Light3D{}, 10, 10,
            mapping_test::plainPicture(10, 10));
    r.progressMode = Tool3DMapping::kFinal;
    r.clearBuffer();
    r.render();
    EXPECT_EQ(coveredPixels(r), 0);
    // This test does not preset maxRow for the disc, so the check also needs the renderer to hold
    // -100000 before drawing.
    EXPECT_EQ(r.maxRow, -100000);
}

TEST(MappingEdges, PlainColourSamplesTheColourEverywhere) {
    Tool3DMapping r;
    r.setUp(6, {40, 40}, Vector3(0, 0, 0), 4, false, JQ::FColor16(0), Light3D{}, 10, 10,
            mapping_test::makePicture(10, 10, [](int, int) {
                return std::array<uint8_t, 4>{11, 22, 33, 255};
            }));
    r.colorMode = 1;
    // The positions lie before, inside, at the last texel of and far beyond the 10 x 10 picture.
    // In colour mode 1 each must give the same opaque colour.
    for (float x : {-5.0f, 0.0f, 4.5f, 9.0f, 1e9f}) {
        uint8_t c[3];
        EXPECT_EQ(r.sampleBilinear(x, x, c), 255);
        EXPECT_EQ(c[1], 22);
    }
}

}  // namespace
