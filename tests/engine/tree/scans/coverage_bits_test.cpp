/*
 * Checks readCoverageBits, which turns one 64 x 64 tile of a plane into a one-bit outline: a bit
 * is set where the sample reaches the threshold and a 4-neighbour does not. Each result is
 * compared with a per-pixel predicate that works in plane coordinates, so neighbours in adjacent
 * tiles and beyond the plane's edge count too. Uniform, cut, mixed and outside tiles are covered,
 * as is reading the opacity plane in place of the samples.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/tree/scans/coverage_bits.h"
#include "engine/tree/scans/scans_test_support.h"

using namespace JQ;

namespace {

using CoveredFn = std::function<bool(int32_t x, int32_t y)>;

// Reference outline, pixel by pixel: covered with at least one uncovered 4-neighbour.
void expectOutline(const PixBlk1& got, IntPoint origin, const CoveredFn& covered) {
    // The counter rises only on a mismatch, and reporting stops after five so that one wrong tile
    // does not flood the log.
    int mismatches = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int32_t px = origin.x + x, py = origin.y + y;
            const bool want = covered(px, py) && (!covered(px - 1, py) || !covered(px + 1, py) ||
                                                  !covered(px, py - 1) || !covered(px, py + 1));
            if ((got.getPixel(x, y) != 0) != want && ++mismatches <= 5)
                ADD_FAILURE() << "bit " << x << "," << y << " want " << want;
        }
}

// Positions outside the plane count as uncovered, which makes the plane's border part of the
// outline. The plane is captured by reference and must outlive the returned function.
CoveredFn samplesAtLeast(FBitmap& p, uint16_t threshold) {
    return [&p, threshold](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < p.width && y < p.height && p.getPixel({x, y}) >= threshold;
    };
}

}  // namespace

TEST(CoverageBits, FullTilesGiveRingsOnlyWhereCoverageEnds) {
    auto p = scanstest::filledPlane(192, 192, 0xFFFF);
    // The tile starts non-empty, so a call that leaves it untouched would fail the checks below.
    PixBlk1 out(0xFFFF);
    readCoverageBits(*p, out, {64, 64}, false, 0x8000);  // surrounded by full tiles
    EXPECT_FALSE(out.hasBits());
    EXPECT_EQ(out.value, 0);

    auto lone = scanstest::filledPlane(64, 64, 0xFFFF);  // nothing around: the border ring
    readCoverageBits(*lone, out, {0, 0}, false, 0x8000);
    expectOutline(out, {0, 0}, samplesAtLeast(*lone, 0x8000));
    // Column 0 has an uncovered neighbour at x = -1; column 1 has four covered neighbours and
    // stays clear.
    EXPECT_NE(out.getPixel(0, 30), 0);
    EXPECT_EQ(out.getPixel(1, 30), 0);

    auto cut = scanstest::filledPlane(100, 100, 0xFFFF);  // a tile reaching past the plane's edge
    // Coverage ends at column 99, so in the tile at x = 64 the right-hand outline falls on local
    // column 99 - 64 = 35.
    for (IntPoint o : {IntPoint{0, 0}, IntPoint{64, 0}, IntPoint{64, 64}, IntPoint{0, 64}}) {
        readCoverageBits(*cut, out, o, false, 0x8000);
        expectOutline(out, o, samplesAtLeast(*cut, 0x8000));
    }
    readCoverageBits(*cut, out, {128, 0}, false, 0x8000);  // beyond the plane
    EXPECT_FALSE(out.hasBits());
    EXPECT_EQ(out.value, 0);
}

TEST(CoverageBits, MixedTilesMatchPixelReference) {
    std::mt19937 rng(5);
    auto p = scanstest::filledPlane(192, 160, 0);
    // Blobs of several levels across tile edges, so neighbours matter.
    for (int blob = 0; blob < 40; ++blob) {
        const int32_t cx = static_cast<int32_t>(rng() % 192),
                      cy = static_cast<int32_t>(rng() % 160);
        const int32_t r = 1 + static_cast<int32_t>(rng() % 12);
        const uint16_t v = static_cast<uint16_t>(rng());
        for (int32_t y = cy - r; y <= cy + r; ++y)
            for (int32_t x = cx - r; x <= cx + r; ++x)
                if (x >= 0 && y >= 0 && x < 192 && y < 160) p->setPixel({x, y}, v, false);
    }
    for (uint16_t threshold : {uint16_t{1}, uint16_t{0x8000}, uint16_t{0xF000}})
        for (int32_t ty = -1; ty <= 3; ++ty)
            for (int32_t tx = -1; tx <= 3; ++tx) {
                const IntPoint o{tx * 64, ty * 64};
                SCOPED_TRACE(testing::Message() << o.x << "," << o.y << " at " << threshold);
                PixBlk1 out;
                readCoverageBits(*p, out, o, false, threshold);
                expectOutline(out, o, samplesAtLeast(*p, threshold));
            }
}

TEST(CoverageBits, OwnOpacityReadsTheOpacityPlane) {
    auto p = scanstest::filledPlane(128, 128, 0xFFFF);  // samples full everywhere
    p->newOpeque(0, 16);
    FBitmap& opacity = *p->opequePlane;
    // The box spans columns 50 to 69 and rows 40 to 89, crossing the tile edge at 64 both ways.
    // Pixel (50, 45) is on its left side, yet interior in the full samples, so the two reads must
    // disagree there.
    for (int32_t y = 40; y < 90; ++y)
        for (int32_t x = 50; x < 70; ++x) opacity.setPixel({x, y}, 0xFFFF, false);
    PixBlk1 out;
    readCoverageBits(*p, out, {0, 0}, true, 0x8000);
    expectOutline(out, {0, 0}, samplesAtLeast(opacity, 0x8000));
    EXPECT_NE(out.getPixel(50, 45), 0);
    readCoverageBits(*p, out, {0, 0}, false, 0x8000);  // the samples: a full 128 x 128 plane
    expectOutline(out, {0, 0}, samplesAtLeast(*p, 0x8000));
    EXPECT_EQ(out.getPixel(50, 45), 0);
}
