// renderTile at 100 % and zoomed out, on documents whose samples follow a formula.
#include "engine/tree/render/render_tile.h"

#include <gtest/gtest.h>

#include "engine/bitmap/tiles/tile_list.h"
#include "tests/engine/tree/render/render_scene.h"

namespace {

using namespace JQ;
using namespace rendertest;

struct Rendered {
    RgbTiles rgb;
    PixBlk16 coverage;
};

// The screen position is in zoomed-out pixels: at count 3, screen column 64 starts at document
// column 192. A count of 0 goes with a free scale.
Rendered render(FBitmap& node, IntPoint screen, int32_t count, float scale = 1.0f) {
    Rendered r;
    r.rgb.reset(1, 2, 3);
    renderTile(node, r.rgb, r.coverage, screen, count, scale);
    return r;
}

uint16_t channel(const Rendered& r, int ch, int x, int y) {
    const PixBlk16* t[3] = {&r.rgb.r, &r.rgb.g, &r.rgb.b};
    return t[ch]->getPix(x, y);
}

TEST(RenderTile, CountThreeDecimates) {
    // Screen pixel (x, y) is document pixel (3x, 3y), over two screen tiles in each axis.
    Scene s(400, 300);
    s.add(formulaLayer(400, 300, pattern));
    for (IntPoint tile : {IntPoint{0, 0}, IntPoint{64, 0}, IntPoint{0, 64}, IntPoint{64, 64}}) {
        const Rendered r = render(s.root, tile, 3);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // The farthest column read is 3 * 127 = 381, inside the 400, so only rows run out:
                // in the lower tiles local row 35 reads 297 and row 36 would read 300.
                const int dx = 3 * (tile.x + x), dy = 3 * (tile.y + y);
                const bool inside = dx < 400 && dy < 300;
                ASSERT_EQ(r.coverage.getPix(x, y), inside ? 0xFFFF : 0) << dx << "," << dy;
                // Past the document edge only the coverage is defined by this test, not the
                // colour.
                if (!inside) continue;
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_EQ(channel(r, ch, x, y), pattern(dx, dy, ch) * 257)
                        << dx << "," << dy << " ch " << ch;
            }
        }
    }
}

TEST(RenderTile, CountThreeComposesAnOffsetLayerOnTop) {
    Scene s(200, 200);
    s.add(formulaLayer(200, 200, pattern));
    const auto flat = [](int32_t, int32_t, int32_t ch) {
        return static_cast<uint8_t>(40 * ch + 9);
    };
    // Covers document columns 7..37 and rows 5..24. Of these the count 3 grid meets columns 9..36
    // and rows 6..24, which are screen columns 3..12 and rows 2..8.
    s.add(formulaLayer(31, 20, flat), {7, 5});
    const Rendered r = render(s.root, {0, 0}, 3);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int dx = 3 * x, dy = 3 * y;
            const bool top = dx >= 7 && dx < 38 && dy >= 5 && dy < 25;
            const uint8_t want = top ? flat(0, 0, 1) : pattern(dx, dy, 1);
            ASSERT_EQ(channel(r, 1, x, y), want * 257) << dx << "," << dy;
        }
    }
}

TEST(RenderTile, CountTwoAveragesFourTaps) {
    // 64 screen pixels at count 2 span exactly 128, so the document fills the tile and coverage is
    // full everywhere.
    Scene s(128, 128);
    s.add(formulaLayer(128, 128, pattern));
    const Rendered r = render(s.root, {0, 0}, 2);
    EXPECT_TRUE(r.coverage.isUniform(0xFFFF));
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int dx = 2 * x, dy = 2 * y;
            const int sum = pattern(dx, dy, 2) + pattern(dx + 1, dy, 2) + pattern(dx, dy + 1, 2) +
                            pattern(dx + 1, dy + 1, 2);
            // The mean is rounded down in 8 bits before widening: taps 1, 2, 2, 2 sum to 7 and
            // give 1 * 257 = 257, where averaging the widened samples would give 449.
            ASSERT_EQ(channel(r, 2, x, y), (sum >> 2) * 257) << x << "," << y;
        }
    }
}

TEST(RenderTile, CountTwoAveragesOnlyCoveredTaps) {
    // The top layer is transparent on odd columns: each block's colour is the mean of its two
    // even-column taps, and its coverage that of the upper-left tap (full), so the top layer's
    // colour covers the grey below exactly.
    Scene s(128, 128);
    const auto grey = [](int32_t, int32_t, int32_t) { return uint8_t{99}; };
    s.add(formulaLayer(128, 128, grey));
    FBitmap* top = s.add(formulaLayer(128, 128, pattern));
    // Clears the opacity of odd columns only, so the two right-hand taps of each 2 x 2 block are
    // uncovered while their colour samples stay in place.
    for (int y = 0; y < 128; ++y)
        for (int x = 1; x < 128; x += 2) top->opequePlane->setPixel({x, y}, 0, false);
    const Rendered r = render(s.root, {0, 0}, 2);
    EXPECT_TRUE(r.coverage.isUniform(0xFFFF));
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Only column 2x counts, on its two rows. A mean over all four taps, or any of the
            // grey 99 showing through a half-covered block, would miss this value.
            const int want = (pattern(2 * x, 2 * y, 0) + pattern(2 * x, 2 * y + 1, 0)) / 2;
            ASSERT_EQ(channel(r, 0, x, y), want * 257) << x << "," << y;
        }
    }
}

TEST(RenderTile, FreeScaleSamplesTheNearestPixel) {
    Scene s(300, 300);
    s.add(formulaLayer(300, 300, pattern));
    const float scale = 0.4f;
    // Document pixels per screen pixel in 16.16 fixed point, about 2.5 here. Screen column 65 then
    // lands on 162.5 and reads column 162, since the shift drops the fraction.
    const int64_t d = static_cast<int64_t>(65536.0f / scale);
    const Rendered r = render(s.root, {64, 0}, 0, scale);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const auto dx = static_cast<int32_t>(((64 + x) * d) >> 16);
            const auto dy = static_cast<int32_t>((y * d) >> 16);
            // With the tile starting at screen column 64, local columns from 56 on reach document
            // column 300 and are skipped; all rows stay inside.
            if (dx >= 300 || dy >= 300) continue;
            ASSERT_EQ(channel(r, 0, x, y), pattern(dx, dy, 0) * 257) << dx << "," << dy;
        }
    }
}

TEST(RenderTile, HalfCoveredLayerAtCountFourKeepsItsCoverage) {
    Scene s(256, 256);
    s.add(formulaLayer(256, 256, pattern, 128));
    const Rendered r = render(s.root, {0, 0}, 4);
    // The taps of a block share one opacity, so reducing them must leave 128 * 257 = 32896
    // unchanged.
    EXPECT_TRUE(r.coverage.isUniform(128 * 257));
}

TEST(RenderTile, TileOutsideTheDocumentIsEmpty) {
    Scene s(100, 100);
    s.add(formulaLayer(100, 100, pattern));
    // Screen column 128 at count 2 is document column 256, and screen row 64 at scale 0.5 is
    // document row 128; both lie beyond the 100-pixel document.
    EXPECT_TRUE(render(s.root, {128, 0}, 2).coverage.isUniform(0));
    EXPECT_TRUE(render(s.root, {0, 64}, 0, 0.5f).coverage.isUniform(0));
}

TEST(RenderTile, GreyPlaneSharesOneBlockAtFullSize) {
    std::unique_ptr<FBitmap> plane(FBitmap::createPlane(64, 64, 0, 16, nullptr));
    // Scene does this in its constructor; this test renders a bare plane without a Scene, so it
    // has to make the call itself.
    installTreeServices();
    for (int y = 0; y < 64; ++y)
        plane->fillRow({0, y}, 64, PixVec(static_cast<uint16_t>(y * 1000)), false);
    const Rendered r = render(*plane, {0, 0}, 1);
    // Checked before the pointers are compared, because equal pointers show sharing only when
    // there is a block to share.
    ASSERT_TRUE(r.rgb.r.hasBlock());
    EXPECT_EQ(r.rgb.r.data, r.rgb.g.data);
    EXPECT_EQ(r.rgb.r.data, r.rgb.b.data);
    EXPECT_EQ(r.rgb.r.getPix(5, 9), 9000);
}

}  // namespace
