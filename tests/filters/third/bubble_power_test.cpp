// The lane form of the bubble's specular power against the plain one-value loop, bit for bit.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

#include "filters/third/engines/bubble_power.h"

namespace {

// The plain form: multiply up to e times, stopping once the product falls below 1e-8.
float plainBubblePower(float s, int32_t e) {
    float p = 1.0f;
    for (int32_t k = 0; k < e; ++k) {
        p *= s;
        if (p < 1e-8f) break;
    }
    return p;
}

}  // namespace

TEST(BubblePowerLanes, MatchesThePlainLoopBitForBit) {
    std::mt19937 random(20261214);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Lanes near 1 run the whole exponent, small ones stop early, 0 and -0 stop at once and
    // values just above 1 grow; every block mixes them so lanes stop at different steps.
    const float fixed[] = {0.0f, -0.0f, 1.0f, 1.0000001f, 0.99999994f, 1e-8f, 0.5f, 0.9f};
    for (int32_t e : {0, 1, 2, 15, 24, 40, 200}) {
        for (int round = 0; round < 500; ++round) {
            BubblePowerLanes s{};
            for (size_t l = 0; l < kBubblePowerLanes; ++l) {
                const float u = unit(random);
                s[l] = round % 3 == 0   ? fixed[(l + static_cast<size_t>(round)) % std::size(fixed)]
                       : round % 3 == 1 ? 1.0f - u * u * 0.05f
                                        : u;
            }
            BubblePowerLanes p{};
            bubblePowerLanes(s, e, p);
            for (size_t l = 0; l < kBubblePowerLanes; ++l)
                ASSERT_EQ(std::bit_cast<uint32_t>(p[l]),
                          std::bit_cast<uint32_t>(plainBubblePower(s[l], e)))
                    << "s " << s[l] << " e " << e << " lane " << l;
        }
    }
}
