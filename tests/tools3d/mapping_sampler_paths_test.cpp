// The sampler's direct path for texels inside the picture against the texel-by-texel fetches
// it stands in for: random positions in and around pictures of several sizes, tiled or not,
// give the same colour, alpha and edge state; inside, a fetch is the picture's own pixel.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "tests/tools3d/mapping_fixtures.h"
#include "tools3d/render/tool3d_mapping.h"

namespace {

std::array<uint8_t, 4> samplerPathsTexel(int x, int y) {
    return {static_cast<uint8_t>(x * 37 + y), static_cast<uint8_t>(y * 11 + 3),
            static_cast<uint8_t>(x ^ y), static_cast<uint8_t>((x * 7 + y * 13) % 3 ? 255 : x * 9)};
}

TEST(MappingSamplerPaths, DirectReadsMatchTheFetchesTheyStandIn) {
    std::mt19937 random(20261215);
    const struct { int w, h; } pictures[] = {{1, 1}, {2, 2}, {3, 7}, {9, 5}, {40, 33}};
    for (const auto& pic : pictures)
        for (int primitive : {0, 1})
            for (bool tiled : {false, true}) {
                Tool3DMapping r;
                r.setUp(primitive, {64, 64}, Vector3(0, 0, 0), 3, tiled,
                        JQ::FColor16(0x4000, 0x8000, 0xC000, 0xFFFF), Light3D{}, pic.w, pic.h,
                        mapping_test::makePicture(pic.w, pic.h, samplerPathsTexel));
                r.colorMode = 0;
                std::uniform_real_distribution<float> along(-2.0f * pic.w, 3.0f * pic.w);
                std::uniform_real_distribution<float> down(-2.0f * pic.h, 3.0f * pic.h);
                for (int i = 0; i < 400; ++i) {
                    // Every other position inside, where the direct path runs.
                    const float x = i % 2 ? along(random) : along(random) / 5.0f + pic.w / 2.0f;
                    const float y = i % 2 ? down(random) : down(random) / 5.0f + pic.h / 2.0f;
                    uint8_t got[3] = {}, want[3] = {};
                    const int32_t gotAlpha = r.sampleBilinear(x, y, got);
                    const int32_t gotEdge = r.edgeState;
                    const int32_t x0 = Tool3DMapping::floorToInt(x);
                    const int32_t y0 = Tool3DMapping::floorToInt(y);
                    const Texel t[4] = {r.fetchTexel(x0, y0), r.fetchTexel(x0 + 1, y0),
                                        r.fetchTexel(x0, y0 + 1), r.fetchTexel(x0 + 1, y0 + 1)};
                    const int32_t wantAlpha = blendTexels(t, x - static_cast<float>(x0),
                                                          y - static_cast<float>(y0), want);
                    ASSERT_EQ(gotAlpha, wantAlpha) << pic.w << "x" << pic.h << " " << x << "," << y;
                    ASSERT_EQ(gotEdge, r.edgeState) << x << "," << y;
                    for (int c = 0; c < 3; ++c) ASSERT_EQ(got[c], want[c]) << x << "," << y;
                }
                // Inside, short of the last row and column, a fetch is the pixel itself.
                for (int y = 0; y + 1 < pic.h; ++y)
                    for (int x = 0; x + 1 < pic.w; ++x) {
                        const Texel t = r.fetchTexel(x, y);
                        const auto want = samplerPathsTexel(x, y);
                        EXPECT_EQ(r.edgeState, 0);
                        EXPECT_TRUE(t.r == want[0] && t.g == want[1] && t.b == want[2] &&
                                    t.a == want[3])
                            << x << "," << y;
                    }
            }
}

}  // namespace
