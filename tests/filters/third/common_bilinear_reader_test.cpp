// The bilinear reader of the sampling loops against the whole-region engine's own
// getPixBilinear on random buffers with transparent patches: the same opacity and colour for
// points inside, on the edges, beyond them and not numbers, with the usual limits (the work
// rectangle's far edges) and with limits wider and narrower than the rectangle.
#include "filters/third/base/common_bilinear_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "tests/filters/engines/whole_region_test_buffers.h"

namespace {

// Buffers of 96 x 64 samples whose first sample is image (32, 8); work rectangle (40, 12)-(110,
// 50). Random colours; opacity random with a quarter of the pixels transparent and a fully
// transparent block.
void runReaderProbe(std::mt19937& random, const std::function<void(WholeRegionProbe&)>& body) {
    WholeRegionBuffers b(96, 64, 32, 8, 3);
    std::uniform_int_distribution<int32_t> value(0, 0xFFFF);
    for (size_t i = 0; i < b.samples(); ++i) {
        for (auto& s : b.source) s[i] = uint16_t(value(random));
        const int32_t o = value(random);
        b.opacity[i] = o < 0x4000 ? 0 : uint16_t(o);
    }
    for (int32_t y = 20; y < 30; ++y)
        for (int32_t x = 20; x < 40; ++x) b.opacity[size_t(y) * size_t(b.stride) + size_t(x)] = 0;
    BoundRect work;
    work.set(40, 12, 110, 50, true);
    WholeRegionProbe probe;
    probe.body = body;
    b.run(probe, work);
}

TEST(CommonBilinearReader, MatchesTheEnginesOwnSample) {
    std::mt19937 random(33);
    struct Limits {
        int32_t width, height;
    };
    // The work rectangle's far edges plus one (how the engines set them), wider, narrower.
    for (const Limits limits : {Limits{111, 51}, Limits{130, 70}, Limits{60, 30}, Limits{1, 1}}) {
        runReaderProbe(random, [&](WholeRegionProbe& f) {
            f.sampleWidth = limits.width;
            f.sampleHeight = limits.height;
            const CommonBilinearReader reader(f);
            ASSERT_EQ(reader.channels(), 3u);
            JQ::PixVec want;
            want.append(3, 0);
            uint16_t got[3] = {0, 0, 0};
            std::vector<std::pair<float, float>> points;
            std::uniform_real_distribution<float> px(-4.0f, 140.0f), py(-4.0f, 80.0f);
            std::uniform_int_distribution<int32_t> ix(-2, 135), iy(-2, 75);
            for (int i = 0; i < 20000; ++i) points.push_back({px(random), py(random)});
            for (int i = 0; i < 4000; ++i) points.push_back({float(ix(random)), float(iy(random))});
            const float nan = std::numeric_limits<float>::quiet_NaN();
            const float inf = std::numeric_limits<float>::infinity();
            for (const float special : {nan, inf, -inf, 40.0f, 110.0f, 110.5f, 39.99f, 1e30f}) {
                points.push_back({special, 30.0f});
                points.push_back({70.0f, special});
                points.push_back({special, special});
            }
            for (const auto& [x, y] : points) {
                const uint16_t wantOpacity = f.getPixBilinear(x, y, want);
                const uint16_t gotOpacity = reader.sample(x, y, got);
                ASSERT_EQ(gotOpacity, wantOpacity) << x << ", " << y;
                for (int32_t c = 0; c < 3; ++c)
                    ASSERT_EQ(got[c], want.get(c)) << x << ", " << y << " channel " << c;
            }
        });
    }
}

}  // namespace
