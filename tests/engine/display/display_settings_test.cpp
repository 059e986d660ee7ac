#include "engine/display/display_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/color/display/display_registry.h"

namespace JQ {
namespace {

struct CountingView : DisplayView {
    int told = 0;
    void displayChanged() override { ++told; }
};

// The settings are process-wide: one test walks their life in order.
TEST(DisplaySettings, GammaSwitchesToGammaTablesAndNotifiesOnce) {
    CountingView view;
    addDisplayView(&view);
    EXPECT_EQ(displayColorMode(), displayModeTable);
    ensureDisplayTables();
    EXPECT_EQ(convertToDisplayRGB(0x00FFFFFF, 1), 0x00FFFFFFu);
    EXPECT_EQ(convertToDisplayRGB(0xAB123456, 0), 0xAB123456u);

    // Until a gamma is set, mode 1 draws through the default curve (computed outside: 128 ->
    // 148). The gamma it starts with, set as a stored choice, draws through the gamma tables like
    // any other gamma (128 -> 130), and the same gamma again changes nothing.
    EXPECT_EQ(displayTable8()[128], 148);
    setDisplayGamma(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(view.told, 0);
    setDisplayGamma(2.2f);
    EXPECT_TRUE(displayGammaTablesInUse());
    EXPECT_EQ(view.told, 1);
    EXPECT_EQ(displayTable8()[128], 130);
    setDisplayGamma(2.2f);
    EXPECT_EQ(view.told, 1);
    // Back to the start: the default curve, drawn again once asked for.
    resetDisplayGamma();
    EXPECT_FALSE(displayGammaTablesInUse());
    EXPECT_EQ(view.told, 2);
    ensureDisplayTables();
    EXPECT_EQ(displayTable8()[128], 148);
    resetDisplayGamma();
    EXPECT_EQ(view.told, 2);
    view.told = 0;

    setDisplayGamma(1.8f);
    EXPECT_TRUE(displayGammaTablesInUse());
    EXPECT_EQ(view.told, 1);
    // Gamma 1.8 curve (computed outside): 128 -> 147.
    EXPECT_EQ(displayTable8()[128], 147);
    EXPECT_EQ(convertToDisplayRGB(0x00800000, 1), 0x00930000u);
    EXPECT_EQ(displayColorMode(), displayModeTable);

    setDisplayColorMode(displayModeTable);  // unchanged: no notification
    setDisplayDither(false);
    setDisplayAltConversion(false);
    EXPECT_EQ(view.told, 1);
    setDisplayDither(true);
    setDisplayAltConversion(true);
    EXPECT_EQ(view.told, 3);
    setDisplayDither(false);
    setDisplayAltConversion(false);

    // Gamma 1 leaves tiles unchanged in mode 1.
    setDisplayGamma(1.0f);
    EXPECT_FALSE(displayCorrectionActive());
    PixBlk8 tiles[3];
    tiles[0].writableData()[5] = 77;
    correctRgbTiles8(tiles, displayModeTable);
    EXPECT_EQ(tiles[0].getByte(5, 0), 77);

    // With a curve, the pair table corrects both bytes of a word like the 8-bit table.
    setDisplayGamma(1.8f);
    PixBlk8 rgb[3];
    uint8_t* r = rgb[0].writableData();
    for (int i = 0; i < kTileSamples; ++i) r[i] = static_cast<uint8_t>(i * 7);
    rgb[1].setUniform(0x8080);
    correctRgbTiles8(rgb, displayModeCurrent);
    for (int i : {0, 1, 2, 3, 100, 4095})
        EXPECT_EQ(rgb[0].getByte(i % 64, i / 64), displayTable8()[static_cast<uint8_t>(i * 7)]);
    EXPECT_EQ(rgb[1].getByte(9, 9), 147);

    // Uniform sources stay uniform through the 16-bit curve; blocks use the 8-bit one.
    PixBlk16 src[3] = {PixBlk16(0x8000), PixBlk16(0), PixBlk16(0xFFFF)};
    PixBlk8 dst[3];
    convertRgbTiles16To8Corrected(src, dst, displayModeTable);
    EXPECT_FALSE(dst[0].hasBlock());
    EXPECT_EQ(dst[0].getByte(0, 0), displayTable16()[0x8000] >> 8);
    EXPECT_EQ(dst[2].getByte(0, 0), 255);
    src[1].setSample(3, 4, 0x80FF);
    convertRgbTiles16To8Corrected(src, dst, displayModeTable);
    EXPECT_EQ(dst[1].getByte(3, 4), 147);
    EXPECT_EQ(dst[0].getByte(0, 0), 147);  // uniform 0x8000 read as a block: table8[0x80]

    // Mode 0 is the plain conversion: the high byte.
    convertRgbTiles16To8Corrected(src, dst, displayModeNone);
    EXPECT_EQ(dst[1].getByte(3, 4), 0x80);

    removeDisplayView(&view);
}

TEST(DisplayTables, GammaThresholdIs000304) {
    std::vector<uint8_t> t8(256);
    std::vector<uint16_t> t16(65536);
    buildGammaTables(1.0f, t8.data(), t16.data());
    // 199/65535 lies below 0.00304 (linear piece: 12.92 b); 200/65535 above it takes the power
    // piece: 2585, where sRGB's threshold 0.0031308 would give the linear 2584.
    EXPECT_EQ(t16[199], 2571);
    EXPECT_EQ(t16[200], 2585);
    EXPECT_EQ(t16[0], 0);
    EXPECT_EQ(t16[65535], 65535);
    // A gamma of 0 or less meets infinity and NaN on the way: the levels clamp.
    for (float g : {0.0f, -1.0f}) {
        buildGammaTables(g, t8.data(), t16.data());
        for (int j : {0, 1, 200, 65535}) EXPECT_LE(t16[j], 65535) << g;
    }
}

TEST(DisplayTables, ContrastCurveLiesOnOrAboveIdentity) {
    std::vector<uint8_t> t(256, 0xAA);
    buildContrastTable(0.05f, t.data());
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[255], 255);
    for (int i = 0; i < 256; ++i) EXPECT_GE(t[i], i) << i;
}

TEST(DisplayTables, GammaValueOfTheRampDialog) {
    EXPECT_EQ(displayGammaValue(2.0f, 64), 127);  // 255 * sqrt(64 / 255)
    for (float g : {0.5f, 1.0f, 2.2f, 9.0f}) {
        EXPECT_EQ(displayGammaValue(g, 0), 0);
        EXPECT_EQ(displayGammaValue(g, 255), 255);
    }
    for (float g : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()})
        for (int v : {1, 128, 255}) {
            const int got = displayGammaValue(g, static_cast<uint8_t>(v));
            EXPECT_TRUE(got >= 0 && got <= 255) << g << " " << v;
        }
}

TEST(DisplayDither, SixteenToEightByBayer) {
    // 0x1205 rounds up only where the Bayer threshold is 0 (its low byte 5 > 16 * B elsewhere
    // fails); 0 and 0xFFFF stay at the ends.
    std::vector<uint16_t> src(16, 0x1205);
    std::vector<uint8_t> dst(16);
    convertPlane16To8Dithered(src.data(), dst.data(), 4, 4);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(dst[i], i == 0 ? 0x13 : 0x12) << i;
    for (uint16_t v : {uint16_t{0}, uint16_t{0xFFFF}}) {
        std::fill(src.begin(), src.end(), v);
        convertPlane16To8Dithered(src.data(), dst.data(), 4, 4);
        for (uint8_t d : dst) EXPECT_EQ(d, v >> 8);
    }

    // A uniform 0x8080 tile becomes a block of 0x81 where B < 8 and 0x80 elsewhere.
    const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    PixBlk8 out;
    convertTile16To8Dithered(PixBlk16(0x8080), out);
    ASSERT_TRUE(out.hasBlock());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(out.getByte(x, y), bayer[y % 4][x % 4] < 8 ? 0x81 : 0x80) << x << "," << y;
}

TEST(DisplayDither, ThirtyTwoLevels) {
    const int thresholds[4][4] = {{0, 4, 1, 5}, {6, 2, 7, 3}, {1, 5, 0, 4}, {7, 3, 6, 2}};
    for (int v : {0, 255}) {
        std::vector<uint8_t> p(16, static_cast<uint8_t>(v));
        ditherPlaneTo5Bits(p.data(), 4, 4);
        for (uint8_t s : p) EXPECT_EQ(s, v);
    }
    std::vector<uint8_t> p(16, 7);
    ditherPlaneTo5Bits(p.data(), 4, 4);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], thresholds[i / 4][i % 4] == 7 ? 7 : 15) << i;

    PixBlk8 tile(0xFFFF);
    ditherTileTo5Bits(tile);
    EXPECT_EQ(tile.getByte(13, 17), 255);
}

TEST(DisplayChecker, GreySquaresCarryWhiteLinesOnOddRows) {
    const RgbTiles& checker = displayColorTables();
    struct Case {
        int x, y;
        uint16_t want;
    } const cases[] = {{0, 0, 0xCC00}, {7, 6, 0xCC00}, {0, 1, 0xFFFF},   {8, 0, 0xFFFF},
                       {8, 8, 0xCC00}, {9, 9, 0xFFFF}, {63, 62, 0xCC00}, {56, 0, 0xFFFF}};
    for (const Case& c : cases)
        for (const PixBlk16* t : {&checker.r, &checker.g, &checker.b})
            EXPECT_EQ(t->getPix(c.x, c.y), c.want) << c.x << "," << c.y;
    EXPECT_EQ(&displayColorTables(), &checker);
}

}  // namespace
}  // namespace JQ
