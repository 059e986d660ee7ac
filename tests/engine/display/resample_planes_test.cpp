// Flat-plane resampling: expected planes come from the box and interpolation rules written out
// here for the cases at hand (two-pixel floor averages, corner-aligned corners, the identity).
#include "engine/display/zoom/resample_planes.h"

#include <gtest/gtest.h>

#include <functional>

namespace JQ {
namespace {

using SampleAt = std::function<uint16_t(int32_t x, int32_t y)>;

ValueGrid gridOf(int32_t w, int32_t h, const SampleAt& sample) {
    ValueGrid grid(w, h);
    uint16_t* values = grid.ensure();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) values[y * w + x] = sample(x, y);
    return grid;
}

RgbGrids patternOf(int32_t w, int32_t h) {
    RgbGrids g;
    g.red = gridOf(w, h, [](int32_t x, int32_t y) { return uint16_t(x * 6000 + y * 13); });
    g.green = gridOf(w, h, [](int32_t x, int32_t y) { return uint16_t((x * 7 + y * 11) * 491); });
    g.blue = gridOf(w, h, [](int32_t x, int32_t y) { return uint16_t(65535 - x * y * 97); });
    g.columns = w;
    g.rows = h;
    return g;
}

const ValueGrid& planeOf(const RgbGrids& g, int c) {
    return c == 0 ? g.red : (c == 1 ? g.green : g.blue);
}

TEST(ResamplePlanes, HalvingAveragesEachBlockDownThenAcross) {
    const RgbGrids source = patternOf(10, 10);
    RgbGrids target;
    ValueGrid alpha;
    resamplePlanes(target, alpha, source, ValueGrid(10, 10, 40000), 5, 5, true);
    EXPECT_FALSE(alpha.hasValues());
    EXPECT_EQ(alpha.value, 40000);
    ASSERT_EQ(target.columns, 5);
    for (int c = 0; c < 3; ++c) {
        const ValueGrid& in = planeOf(source, c);
        const ValueGrid& out = planeOf(target, c);
        ASSERT_EQ(out.width, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                // Each box of two halves: (16 v0 + 16 v1) x (4096 / 32) >> 12.
                const int left = (in.at(2 * x, 2 * y) + in.at(2 * x, 2 * y + 1)) >> 1;
                const int right = (in.at(2 * x + 1, 2 * y) + in.at(2 * x + 1, 2 * y + 1)) >> 1;
                ASSERT_EQ(out.at(x, y), (left + right) >> 1) << c << " " << x << "," << y;
            }
    }
}

TEST(ResamplePlanes, SmoothEnlargementKeepsTheCorners) {
    const RgbGrids source = patternOf(3, 3);
    const ValueGrid sourceAlpha = gridOf(
        3, 3, [](int32_t x, int32_t y) { return uint16_t(x == 1 && y == 1 ? 20000 : 65535); });
    RgbGrids target;
    ValueGrid alpha;
    resamplePlanes(target, alpha, source, sourceAlpha, 9, 9, true);
    for (auto [sx, sy, tx, ty] :
         {std::array{0, 0, 0, 0}, {2, 0, 8, 0}, {0, 2, 0, 8}, {2, 2, 8, 8}}) {
        EXPECT_EQ(alpha.at(tx, ty), 65535);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(planeOf(target, c).at(tx, ty), planeOf(source, c).at(sx, sy))
                << c << " corner " << sx << "," << sy;
    }
    // The centre lands exactly on the source centre.
    EXPECT_EQ(alpha.at(4, 4), 20000);
}

TEST(ResamplePlanes, FlatColourStaysFlatUnderVaryingAlpha) {
    RgbGrids source;
    source.red = ValueGrid(10, 10, 1000);
    source.green = ValueGrid(10, 10, 2000);
    source.blue = ValueGrid(10, 10, 3000);
    source.columns = source.rows = 10;
    const ValueGrid sourceAlpha =
        gridOf(10, 10, [](int32_t x, int32_t y) { return uint16_t(x * 6553 + y * 10); });
    RgbGrids target;
    ValueGrid alpha;
    resamplePlanes(target, alpha, source, sourceAlpha, 5, 5, true);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FALSE(planeOf(target, c).hasValues());
        EXPECT_EQ(planeOf(target, c).value, 1000 * (c + 1));
    }
    ASSERT_TRUE(alpha.hasValues());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const int left = (sourceAlpha.at(2 * x, 2 * y) + sourceAlpha.at(2 * x, 2 * y + 1)) >> 1;
            const int right =
                (sourceAlpha.at(2 * x + 1, 2 * y) + sourceAlpha.at(2 * x + 1, 2 * y + 1)) >> 1;
            EXPECT_EQ(alpha.at(x, y), (left + right) >> 1) << x << "," << y;
        }
}

TEST(ResamplePlanes, SameSizeGivesThePlanesBack) {
    constexpr int w = 7, h = 5;
    const RgbGrids source = patternOf(w, h);
    RgbGrids target;
    ValueGrid alpha;
    resamplePlanes(target, alpha, source, ValueGrid(w, h, 65535), w, h, true);
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(planeOf(target, c).at(x, y), planeOf(source, c).at(x, y));

    // Varying alpha (faint pixels included, the last row and column among them): the alpha
    // comes back; a colour is lost where a faint alpha differs from the one below it (past the
    // last row: 0), then from the one to its right (past the last column: 0).
    const ValueGrid sourceAlpha = gridOf(w, h, [](int32_t x, int32_t y) {
        static const uint16_t levels[] = {0, 100, 4095, 4096, 65535, 100};
        return levels[(x + 2 * y) % 6];
    });
    resamplePlanes(target, alpha, source, sourceAlpha, w, h, false);
    RgbGrids smooth;
    ValueGrid smoothAlpha;
    resamplePlanes(smooth, smoothAlpha, source, sourceAlpha, w, h, true);
    auto a = [&](int x, int y) -> int { return x < w && y < h ? sourceAlpha.at(x, y) : 0; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(smoothAlpha.at(x, y), a(x, y));
            ASSERT_EQ(alpha.at(x, y), a(x, y));
            const bool lostDown = a(x, y) < 4096 && a(x, y) != a(x, y + 1);
            const bool lostAcross = a(x, y) < 4096 && a(x, y) != a(x + 1, y);
            for (int c = 0; c < 3; ++c) {
                const int colour = a(x, y) == 0 ? 0 : planeOf(source, c).at(x, y);
                ASSERT_EQ(planeOf(smooth, c).at(x, y), lostDown || lostAcross ? 0 : colour)
                    << c << " " << x << "," << y;
                // Without smoothing the copies keep every colour under a non-zero alpha.
                ASSERT_EQ(planeOf(target, c).at(x, y), colour) << c << " " << x << "," << y;
            }
        }
}

TEST(ResamplePlanes, MismatchedAlphaLeavesTheTargetEmpty) {
    const RgbGrids source = patternOf(4, 4);
    RgbGrids target;
    target.red = ValueGrid(2, 2, 9);
    ValueGrid alpha(2, 2, 9);
    resamplePlanes(target, alpha, source, ValueGrid(4, 3, 65535), 8, 8, true);
    EXPECT_EQ(target.columns, 8);
    EXPECT_FALSE(target.red.hasValues());
    EXPECT_EQ(target.red.value, 0);
    EXPECT_EQ(alpha.width, 8);
    EXPECT_EQ(alpha.value, 0);
}

// Odd sizes through every pairing of the passes: the reads of the pixel and row just past the
// source stay inside the buffers (the sanitizer build checks each access).
TEST(ResamplePlanes, OddSizesReadInsideTheBuffers) {
    const RgbGrids source = patternOf(13, 9);
    const ValueGrid sourceAlpha =
        gridOf(13, 9, [](int32_t x, int32_t y) { return uint16_t((x * y * 4567) & 0xFFFF); });
    for (auto [a, b] : {std::array{5, 20}, {20, 5}, {13, 9}, {1, 1}, {40, 31}, {3, 9}}) {
        for (bool smooth : {false, true}) {
            RgbGrids target;
            ValueGrid alpha;
            resamplePlanes(target, alpha, source, sourceAlpha, a, b, smooth);
            EXPECT_EQ(alpha.width, a);
            EXPECT_EQ(target.blue.height, b);
        }
    }
}

}  // namespace
}  // namespace JQ
