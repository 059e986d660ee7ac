// The flare plot against a reference written from its rule: screen blend, the mix by the ratio
// of old opacity to coverage, the opacity growth, and the pixels it must not touch.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "filters/light/flare_plot.h"
#include "filters/light/region_test_image.h"

namespace {

// Gives a / b as a 16-bit fraction, with 0xFFFF for one or more; a zero b also lands in the first
// case, so nothing divides by 0. Below 0x8000 the product a * 65535 stays under 2^31. From 0x8000
// up, 0xFFFF0000 / b lies between 65536 and 131070, so the cast drops exactly 65536 and adding a
// puts that share back: a = 0x4000, b = 0x8000 gives 16384 + 16383 = 32767.
uint16_t plotRatio(uint32_t a, uint32_t b) {
    if (b <= a) return 0xFFFF;
    if (b < 0x8000) return static_cast<uint16_t>(a * 65535u / b);
    const auto reciprocal = static_cast<uint16_t>(0xFFFF0000u / b);
    return static_cast<uint16_t>(a + ((a * reciprocal) >> 16));
}

// The order of the tests matters: equal opacity and coverage return the screen value even when
// both are 0, so d = 0x4000 then gives 0x4001, neither e nor d.
uint16_t plotReference(uint16_t e, float h, uint16_t d, uint16_t a) {
    const auto m = static_cast<int64_t>(h * 65535.0f);
    const auto eh = static_cast<int64_t>(static_cast<float>(e) * h);
    const int64_t t = 65535 - ((65535 - eh) * (65535 - int64_t{d})) / 65536;
    if (a == m) return static_cast<uint16_t>(t);
    if (a == 0) return e;
    if (m == 0) return d;
    const uint16_t r =
        a < m ? plotRatio(a, static_cast<uint32_t>(m)) : plotRatio(static_cast<uint32_t>(m), a);
    // Adding the top bit turns 0xFFFF into 65536, so a full ratio reaches t exactly after the
    // division.
    const int64_t weight = r + (r >> 15);
    const int64_t base = a < m ? e : d;
    return static_cast<uint16_t>(base + weight * (t - base) / 65536);
}

}  // namespace

TEST(FlarePlot, ChannelCasesByOpacityAgainstCoverage) {
    struct Case {
        uint16_t e;
        float h;
        uint16_t d, a;
        int32_t want;
        const char* why;
    };
    const Case cases[] = {
        {0xFFFF, 1.0f, 0, 0xFFFF, 0xFFFF, "full coverage on opaque: screen of white"},
        {0, 1.0f, 0, 0xFFFF, 1, "screen of black on black keeps 65535 - 65535 * 65535 / 65536"},
        {0x1234, 0.5f, 0x4000, 0, 0x1234, "transparent pixel takes the colour itself"},
        {0x1234, 0.0f, 0x4000, 0x8000, 0x4000, "no coverage keeps the value"},
        {0x8000, 1.0f, 0x8000, 0xFFFF, 0xC000, "equal: the screen value 65535 - 0x7FFF^2 / 65536"},
    };
    for (const Case& c : cases) {
        const auto m = static_cast<uint16_t>(c.h * 65535.0f);
        EXPECT_EQ(flarePlotChannel(c.e, c.h, c.d, c.a, m), c.want) << c.why;
    }
    // Products of 2^31 and more: every branch against the reference.
    std::mt19937 rng(7);
    // Random draws would seldom hit a = 0 or full coverage, so every fifth round forces the first
    // and every seventh the second.
    for (int32_t i = 0; i < 20000; ++i) {
        const auto e = static_cast<uint16_t>(rng()), d = static_cast<uint16_t>(rng());
        const uint16_t a = i % 5 == 0 ? 0 : static_cast<uint16_t>(rng());
        const float h = i % 7 == 0 ? 1.0f : static_cast<float>(rng() % 65536) / 65535.0f;
        const auto m = static_cast<uint16_t>(h * 65535.0f);
        ASSERT_EQ(flarePlotChannel(e, h, d, a, m), plotReference(e, h, d, a))
            << e << " " << h << " " << d << " " << a;
    }
}

TEST(FlarePlot, OpacityGrowsByTheUncoveredShare) {
    for (auto [a, m] : {std::pair<uint16_t, uint16_t>{0, 0xFFFF},
                        {0, 0x8000},
                        {0x8000, 0x8000},
                        {0xFFFF, 0x1234},
                        {0x1000, 0}}) {
        // With a = 0 and m = 0xFFFF, k is 65534 and its top bit adds the missing 1, so full
        // coverage turns a transparent pixel fully opaque.
        const uint32_t k = uint32_t{m} * (65535u - a) / 65536u;
        EXPECT_EQ(flarePlotOpacity(a, m), a + k + (k >> 15)) << a << " " << m;
    }
}

TEST(FlarePlot, PaintsOnlyInsideTheRegion) {
    regiontest::RegionTestImage image(4, 3);
    image.randomise(3);
    const EffectRegion planes = image.planes();
    // The first four points lie one step past each edge; the fifth, 1 << 40, would become column 0
    // if x were cut to 32 bits.
    const auto before = image.result;
    for (auto [x, y] :
         {std::pair<int64_t, int64_t>{-1, 0}, {4, 1}, {0, -1}, {2, 3}, {1LL << 40, 0}})
        flarePlot(planes, x, y, {0xFFFF, 0, 0}, 1.0f);
    EXPECT_EQ(image.result, before);
    flarePlot(planes, 3, 2, {0xFFFF, 0, 0}, std::nanf(""));
    EXPECT_EQ(image.result, before) << "a coverage that is not a number paints nothing";
    // The old opacity and value must be read before the plot overwrites them, as the reference
    // needs both.
    const uint16_t a = image.resOpacity(3, 2), d = image.res(1, 3, 2);
    flarePlot(planes, 3, 2, {0xFFFF, 0x2000, 0}, 0.25f);
    const auto m = static_cast<uint16_t>(0.25f * 65535.0f);
    EXPECT_EQ(image.res(1, 3, 2), plotReference(0x2000, 0.25f, d, a));
    EXPECT_EQ(image.resOpacity(3, 2), flarePlotOpacity(a, m));
}
