// The mirage: the record's recoding, the echo weights, and every pixel of random pictures with
// transparency and holes in the selection against a reference written from the averaging rule,
// under each condition.

#include <gtest/gtest.h>

#include <array>

#include "filters/blurs/blur_commands.h"
#include "tests/filters/blurs/effect_test_picture.h"

namespace {

struct MirrageCase {
    int32_t angle, width, dx, dy;  // dx, dy: the full displacement on a 40 x 30 area
};

// One pixel's new colour and opacity, and whether the condition lets it replace the pixel.
bool mirrageReference(const EffectTestPicture& p, int32_t x, int32_t y, int32_t dx, int32_t dy,
                      int32_t count, int32_t density, int32_t condition,
                      std::array<uint16_t, 4>& out) {
    // The product is formed before the division by 9 and the fraction is dropped: count 4 and
    // density 4 give 5 + 50 / 9 = 10.
    const int64_t centre = count + 1 + 2 * (count + 1) * (10 - density - 1) / 9;
    const uint16_t a0 = p.inAlpha(x, y);
    // Opacity and colour have separate divisors. A transparent centre pixel counts in the
    // opacity's divisor but not the colour's: with centre 10 and one opaque echo of weight 4, the
    // colour is the echo's own and the opacity is 4 * 65535 / 14 = 18724.
    int64_t alpha = a0 * centre, alphaWeight = centre, colourWeight = a0 != 0 ? centre : 0;
    std::array<int64_t, 3> sum{};
    for (int32_t c = 0; c < 3; ++c)
        sum[static_cast<size_t>(c)] = a0 != 0 ? centre * p.in(c, x, y) : 0;
    for (int32_t i = 0; i < count; ++i) {
        // The last echo lies at the full displacement and the others at equal parts of it, cut
        // toward zero before x is added: dx -11 with 4 echoes gives -2, -5, -8 and -11.
        const int32_t ex = x + (i + 1) * dx / count, ey = y + (i + 1) * dy / count;
        // This has to come before the mask lookup, which could otherwise index outside the plane
        // or into another row. A skipped echo adds no weight either, so the average isn't pulled
        // down at the edges.
        if (ex < 0 || ey < 0 || ex >= p.width || ey >= p.height) continue;
        if (p.mask[p.at(ex, ey)] == 0) continue;
        const int64_t weight = count - i;
        alpha += p.inAlpha(ex, ey) * weight;
        // A transparent echo adds to neither divisor, unlike a transparent centre.
        if (p.inAlpha(ex, ey) == 0) continue;
        for (int32_t c = 0; c < 3; ++c) sum[static_cast<size_t>(c)] += weight * p.in(c, ex, ey);
        colourWeight += weight;
        alphaWeight += weight;
    }
    for (int32_t c = 0; c < 3; ++c)
        out[static_cast<size_t>(c)] = static_cast<uint16_t>(
            colourWeight == 0 ? 0 : sum[static_cast<size_t>(c)] / colourWeight);
    // alphaWeight is at least the centre weight, so only the colour needs a guard against dividing
    // by 0.
    out[3] = static_cast<uint16_t>(alpha / alphaWeight);
    if (condition == 0) return true;
    // out is already filled at this point, even when the answer is no. A transparent pixel is
    // never replaced under conditions 1 and 2, whatever its echoes hold.
    if (a0 == 0) return false;
    // The factors add up to 256, so a grey keeps its value. The comparisons below are strict:
    // equal lightness leaves the pixel as it was.
    const auto light = [](int64_t r, int64_t g, int64_t b) {
        return (76 * r + 151 * g + 29 * b) / 256;
    };
    const int64_t before = light(p.in(0, x, y), p.in(1, x, y), p.in(2, x, y));
    const int64_t after = light(out[0], out[1], out[2]);
    return condition == 1 ? after > before : after < before;
}

}  // namespace

TEST(Mirrage, RecordIsRecodedAndClamped) {
    auto engine = CFilterMirrage::apply(CFilterMirrage::defaultRecord());
    ASSERT_TRUE(engine);
    // The defaults: 4 echoes weighing 4, 3, 2, 1 around a pixel weighing 10.
    EXPECT_EQ(engine->centreWeight(), 10);
    EXPECT_EQ(engine->echoWeights(), (std::array<int32_t, 10>{4, 3, 2, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(engine->direction, 315);
    EXPECT_EQ(engine->writeMode, kMirrageAlways);
    EXPECT_STREQ(engine->displayName(), "ミラージュ");

    struct Case {
        std::array<int32_t, 5> fields;  // angle, width, density, count, condition
        int32_t direction, width, weightStep, count, writeMode;
    };
    // Width, density and count are held to 1..99, 1..9 and 1..9, and the weight step is 10 less
    // the density: 0 gives 9 and 10 gives 1. Angles lose 90 and are reduced into 0..359, so -1
    // becomes 269.
    const Case cases[] = {
        {{0, 0, 0, 0, 1}, 270, 1, 9, 1, kMirrageWhenBrighter},
        {{-1, 100, 10, 10, 2}, 269, 99, 1, 9, kMirrageWhenDarker},
        {{720, 50, 5, 3, 3}, 270, 50, 5, 3, kMirrageAlways},  // undefined condition: all
        {{90, 50, 5, 3, -1}, 0, 50, 5, 3, kMirrageAlways},
    };
    for (const Case& c : cases) {
        const auto& f = c.fields;
        auto e = CFilterMirrage::apply({{3220, f[0], f[1], f[2], f[3], f[4]}});
        ASSERT_TRUE(e);
        EXPECT_EQ(e->direction, c.direction);
        EXPECT_EQ(e->width, c.width);
        EXPECT_EQ(e->weightStep, c.weightStep);
        EXPECT_EQ(e->count, c.count);
        EXPECT_EQ(e->writeMode, c.writeMode);
    }
    EXPECT_FALSE(CFilterMirrage::apply({{3233, 45, 50, 4, 4, 0}}));
}

TEST(Mirrage, EveryPixelMatchesTheAverageUnderEachCondition) {
    // Width is a percentage of the 40-pixel side: 30 gives 12 pixels, which at angle 45 is 8.49
    // each way, so 8. At angle 0 the short component stays 0; the camera shake's step to 1 doesn't
    // apply here.
    const MirrageCase cases[] = {{45, 10, 2, 2},     {45, 30, 8, 8},    {0, 10, 3, 0},
                                 {200, 30, -11, -4}, {300, 30, 6, -10}, {300, 10, 2, -3}};
    for (const MirrageCase& c : cases) {
        for (int32_t condition : {0, 1, 2}) {
            for (auto [density, count] : {std::pair{4, 4}, std::pair{9, 1}, std::pair{1, 9}}) {
                EffectTestPicture p(40, 30);
                p.randomise(static_cast<uint32_t>(c.angle + condition * 31 + count));
                p.punchMask(static_cast<uint32_t>(count));
                auto engine =
                    CFilterMirrage::apply({{3220, c.angle, c.width, density, count, condition}});
                CountingProgress progress;
                engine->renderRegion(p.region(), progress);
                EXPECT_EQ(progress.total, 30);
                EXPECT_EQ(progress.steps, 30);
                std::array<uint16_t, 4> want{};
                for (int32_t y = 0; y < p.height; ++y)
                    for (int32_t x = 0; x < p.width; ++x) {
                        // For an unselected pixel the reference doesn't run and want still holds
                        // an earlier pixel's values, so it may be used only when replaced is true.
                        const bool selected = p.mask[p.at(x, y)] != 0;
                        const bool replaced =
                            selected &&
                            mirrageReference(p, x, y, c.dx, c.dy, count, density, condition, want);
                        for (int32_t k = 0; k < 3; ++k)
                            ASSERT_EQ(p.out(k, x, y),
                                      replaced ? want[static_cast<size_t>(k)] : p.in(k, x, y))
                                << c.angle << " condition " << condition << " at " << x << "," << y;
                        ASSERT_EQ(p.outAlpha(x, y), replaced ? want[3] : p.inAlpha(x, y));
                    }
                EXPECT_TRUE(p.paddingIntact());
            }
        }
    }
}

TEST(Mirrage, SmallWidthOnASmallAreaKeepsOpaquePixels) {
    // 1 % of a 60-pixel side is 0: every echo lies on the pixel itself.
    EffectTestPicture p(60, 20);
    p.randomise(5);
    auto engine = CFilterMirrage::apply({{3220, 45, 1, 4, 4, 0}});
    EffectProgress quiet;
    engine->renderRegion(p.region(), quiet);
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) {
            // Averaging a pixel with itself gives the pixel, 20 * c / 20 with weights 10, 4, 3, 2
            // and 1. A transparent one has no colour weight and is written as 0.
            const bool transparent = p.inAlpha(x, y) == 0;
            for (int32_t k = 0; k < 3; ++k)
                ASSERT_EQ(p.out(k, x, y), transparent ? 0 : p.in(k, x, y));
            ASSERT_EQ(p.outAlpha(x, y), p.inAlpha(x, y));
        }
}

TEST(Mirrage, FourChannelsAndLargeWeightsMatchTheAverage) {
    // The fourth channel is left as it was; a weight step far beyond any record's makes the
    // weights too large for 32-bit sums.
    for (int32_t weightStep : {5, 100000}) {
        for (int32_t condition : {0, 1, 2}) {
            EffectTestPicture p(40, 30, 4);
            p.randomise(static_cast<uint32_t>(condition * 7 + weightStep));
            p.punchMask(static_cast<uint32_t>(condition));
            auto engine = CFilterMirrage::apply({{3220, 45, 30, 5, 8, condition}});
            // Set after apply(), which derives the step from the density. The reference takes a
            // density, hence 10 - weightStep below: 100000 becomes -99990 and gives a centre
            // weight of 200007, whose product with 65535 is about 1.3e10.
            engine->weightStep = weightStep;
            EffectProgress quiet;
            engine->renderRegion(p.region(), quiet);
            std::array<uint16_t, 4> want{};
            for (int32_t y = 0; y < p.height; ++y)
                for (int32_t x = 0; x < p.width; ++x) {
                    const bool replaced =
                        p.mask[p.at(x, y)] != 0 &&
                        mirrageReference(p, x, y, 8, 8, 8, 10 - weightStep, condition, want);
                    for (int32_t k = 0; k < 3; ++k)
                        ASSERT_EQ(p.out(k, x, y),
                                  replaced ? want[static_cast<size_t>(k)] : p.in(k, x, y))
                            << weightStep << " condition " << condition << " at " << x << "," << y;
                    ASSERT_EQ(p.out(3, x, y), p.in(3, x, y));
                    ASSERT_EQ(p.outAlpha(x, y), replaced ? want[3] : p.inAlpha(x, y));
                }
        }
    }
}
