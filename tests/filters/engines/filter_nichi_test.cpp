// The two-tone engine on small planar blocks: threshold boundary and clamps, the ordered
// patterns against the grey level table, anchoring to image coordinates and the diffusion
// state belonging to each engine alone.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "filters/engines/filter_nichi.h"

namespace {

// Three equally sized planes that own their samples, with the pointer array a FilterBlock takes.
// The engine writes through those pointers, so the results are read back from planes.
struct NichiImage {
    int32_t width, lines;
    std::array<std::vector<uint16_t>, 3> planes;
    // These point into this object's own vectors. A copy gets new vectors but the old pointers, so
    // use a copy only through planes, never through block(). Moving keeps the vectors' buffers,
    // and the pointers with them.
    std::array<uint16_t*, 3> pointers{};

    NichiImage(int32_t w, int32_t h, uint16_t value = 0) : width(w), lines(h) {
        for (size_t p = 0; p < 3; ++p) {
            planes[p].assign(static_cast<size_t>(w) * h, value);
            pointers[p] = planes[p].data();
        }
    }
    // x0 and y0 only tell the engine where the block lies in the image. The pointers still start
    // at the first sample, so the same memory can stand for different places.
    FilterBlock block(int32_t x0 = 0, int32_t y0 = 0) {
        return FilterBlock{x0, y0, width, lines, width, pointers};
    }
};

}  // namespace

TEST(FilterNichi, ThresholdBoundaryAndClamps) {
    struct Case {
        int32_t threshold;
        uint16_t grey;
        uint16_t expected;
    };
    // All planes hold the same grey and the luma weights 76 + 151 + 29 sum to 256, so the luma
    // equals the grey. White needs a luma strictly above threshold * 257: with 254 the limit is
    // 65278, so 65279 is the first white value.
    const Case cases[] = {
        {128, 32896, 0},    {128, 32897, 0xFFFF},  // 128 * 257 stays black
        {0, 257, 0},        {0, 258, 0xFFFF},      // 0 acts as 1
        {255, 65278, 0},    {255, 65279, 0xFFFF},  // 255 acts as 254
        {-50, 300, 0xFFFF}, {9999, 65535, 0xFFFF},
    };
    for (const Case& c : cases) {
        NichiImage image(2, 1, c.grey);
        FilterNichi engine(c.threshold, kTwoToneThreshold);
        engine.processBlock(image.block());
        for (const auto& plane : image.planes)
            EXPECT_EQ(plane[0], c.expected) << c.threshold << " " << c.grey;
    }
}

TEST(FilterNichi, ThresholdMatchesWeightedLumaOnRandomColours) {
    std::mt19937 random(7);
    NichiImage image(37, 5);
    for (auto& plane : image.planes)
        for (auto& v : plane) v = static_cast<uint16_t>(random());
    // processBlock overwrites its input, so the colours needed for the expected luma are kept
    // here.
    const NichiImage before = image;
    FilterNichi engine(100, kTwoToneThreshold);
    engine.processBlock(image.block());
    for (size_t i = 0; i < image.planes[0].size(); ++i) {
        // The sum is at most 65535 * 256, which fits in 32 bits, and the shift brings it back to
        // 0..65535.
        const uint32_t luma =
            (76u * before.planes[0][i] + 151u * before.planes[1][i] + 29u * before.planes[2][i]) >>
            8;
        const uint16_t expected = (luma & 0xFFFF) > 100u * 257 ? 0xFFFF : 0;
        for (const auto& plane : image.planes) ASSERT_EQ(plane[i], expected) << i;
    }
}

TEST(FilterNichi, PatternsTurnWhiteOnAndBlackOff) {
    for (int32_t method = 2; method <= 7; ++method) {
        NichiImage white(8, 8, 0xFFFF), black(8, 8, 0);
        FilterNichi engine(128, method);
        // Starting at (3, 5) puts the block's first pixel off the pattern's origin; pure white and
        // pure black must come out solid at any offset.
        engine.processBlock(white.block(3, 5));
        engine.processBlock(black.block(3, 5));
        for (size_t i = 0; i < 64; ++i) {
            EXPECT_EQ(white.planes[1][i], 0xFFFF) << method;
            EXPECT_EQ(black.planes[1][i], 0) << method;
        }
    }
}

// Grey 8-bit 100 is level 16 - 6 = 10: a pixel is on where the pattern entry exceeds 10.
TEST(FilterNichi, PatternIsAnchoredToImageCoordinates) {
    const uint8_t dots[4][4] = {{5, 9, 13, 7}, {16, 1, 3, 11}, {12, 4, 2, 15}, {8, 14, 10, 6}};
    const uint16_t grey16 = 100 << 8;
    NichiImage whole(12, 4, grey16);
    FilterNichi engine(128, 4);
    engine.processBlock(whole.block(0, 0));
    // The same region in three blocks of width 4 starting at x = 0, 4, 8.
    for (int32_t part = 0; part < 3; ++part) {
        NichiImage piece(4, 4, grey16);
        // The pieces start at x = 1, 5 and 9 in row 2, so a pattern restarted at each block would
        // give different dots. For part 1, the first pixel is image (5, 2): entry dots[2][1] = 4
        // is not above 10, so it is black. Two pixels on, dots[2][3] = 15 gives white.
        engine.processBlock(piece.block(part * 4 + 1, 2));
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x) {
                const int32_t ix = part * 4 + 1 + x, iy = 2 + y;
                const uint16_t expected = dots[iy % 4][ix % 4] > 10 ? 0xFFFF : 0;
                EXPECT_EQ(piece.planes[0][y * 4 + x], expected) << ix << "," << iy;
            }
    }
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 12; ++x)
            EXPECT_EQ(whole.planes[2][y * 12 + x], dots[y][x % 4] > 10 ? 0xFFFF : 0);
}

TEST(FilterNichi, UnknownMethodAndOtherPlaneCountsLeaveTheBlock) {
    NichiImage image(4, 2, 30000);
    // These lie just below and just above the method range. One image serves both passes because
    // neither may change it.
    for (int32_t method : {-1, 8}) {
        FilterNichi engine(128, method);
        engine.processBlock(image.block());
        for (const auto& plane : image.planes)
            for (uint16_t v : plane) EXPECT_EQ(v, 30000) << method;
    }
    std::vector<uint16_t> single(4, 30000);
    std::array<uint16_t*, 1> one{single.data()};
    // With a single plane there is no RGB to weigh, so even a valid pattern method must leave the
    // samples alone.
    FilterNichi pattern(128, 3);
    pattern.processBlock(FilterBlock{0, 0, 4, 1, 4, one});
    for (uint16_t v : single) EXPECT_EQ(v, 30000);
}

// Each engine carries its own diffusion errors: interleaving two runs block by block gives the
// same pixels as running them one after the other.
TEST(FilterNichi, DiffusionRunsDoNotShareState) {
    auto randomImage = [](unsigned seed) {
        std::mt19937 random(seed);
        NichiImage image(19, 32);
        for (auto& plane : image.planes)
            for (auto& v : plane) v = static_cast<uint16_t>(random());
        return image;
    };
    // Equal seeds give equal pixels, so a1 and a2 start identical, as do b1 and b2.
    NichiImage a1 = randomImage(1), b1 = randomImage(2), a2 = randomImage(1), b2 = randomImage(2);
    {
        FilterNichi engineA(128, kTwoToneDiffusion), engineB(128, kTwoToneDiffusion);
        engineA.processBlock(a1.block());
        engineB.processBlock(b1.block());
        // The second call feeds the first call's output back in as rows 32 to 63. The separate
        // runs below do the same, so the inputs still match, and errors shared between engines
        // could show up as differing pixels.
        engineA.processBlock(a1.block(0, 32));
        engineB.processBlock(b1.block(0, 32));
    }
    {
        FilterNichi engineA(128, kTwoToneDiffusion);
        engineA.processBlock(a2.block());
        engineA.processBlock(a2.block(0, 32));
    }
    {
        FilterNichi engineB(128, kTwoToneDiffusion);
        engineB.processBlock(b2.block());
        engineB.processBlock(b2.block(0, 32));
    }
    EXPECT_EQ(a1.planes, a2.planes);
    EXPECT_EQ(b1.planes, b2.planes);
    // Equality alone would also hold if the engine did nothing; this shows that the samples really
    // became two-tone.
    for (uint16_t v : a1.planes[0]) EXPECT_TRUE(v == 0 || v == 0xFFFF);
}
