// The camera-shake blur: record to engine fields, the offsets with the +-1 rule, and every pixel
// of random pictures against a reference written from the mixing formula.

#include <gtest/gtest.h>

#include <array>

#include "filters/blurs/blur_commands.h"
#include "tests/filters/blurs/effect_test_picture.h"

namespace {

// The mix of one pixel with its two side pixels at (x + dx, y + dy) and (x - dx, y - dy).
void handBlurReference(const EffectTestPicture& p, int32_t x, int32_t y, int32_t dx, int32_t dy,
                       uint32_t centre, std::array<uint16_t, 4>& out) {
    // centre is a percentage and the rest is split evenly: 60 leaves 20 for each side pixel.
    const uint32_t side = (100 - centre) / 2;
    auto in = [&](int32_t u, int32_t v) { return u >= 0 && v >= 0 && u < p.width && v < p.height; };
    const bool in1 = in(x + dx, y + dy), in2 = in(x - dx, y - dy);
    // A side pixel outside the picture drops out of the total too, so edges don't fade: 60 and 20
    // become 60/80 and 20/80.
    const uint32_t w1 = in1 ? side : 0, w2 = in2 ? side : 0, total = centre + w1 + w2;
    // Each share is cut to a whole number by itself, so the sum can fall short. Full opacity at
    // 90/5/5 gives 58981 + 3276 + 3276 = 65533; dividing once at the end would give 65535 instead.
    const uint64_t ac = uint64_t{p.inAlpha(x, y)} * centre / total;
    const uint64_t a1 = in1 ? uint64_t{p.inAlpha(x + dx, y + dy)} * w1 / total : 0;
    const uint64_t a2 = in2 ? uint64_t{p.inAlpha(x - dx, y - dy)} * w2 / total : 0;
    const uint64_t sum = ac + a1 + a2;
    for (int32_t c = 0; c < 3; ++c) {
        // Colours are weighted by the opacity shares, so a transparent pixel's colour has no
        // influence, and dividing by their sum keeps faint pixels from darkening the mix.
        uint64_t v = uint64_t{p.in(c, x, y)} * ac;
        if (in1) v += uint64_t{p.in(c, x + dx, y + dy)} * a1;
        if (in2) v += uint64_t{p.in(c, x - dx, y - dy)} * a2;
        out[static_cast<size_t>(c)] = static_cast<uint16_t>(sum == 0 ? 0 : v / sum);
    }
    out[3] = static_cast<uint16_t>(sum);
}

}  // namespace

TEST(HandBlur, RecordGivesDirectionWidthAndWeights) {
    struct Case {
        int32_t angle, width, strength;
        int32_t direction, distanceFactor, centreFactor;
    };
    // Expected directions are the angle less 90, reduced into 0..359: INT32_MIN leaves 232 modulo
    // 360, hence 142. The width is held to 1..99, and the centre factor is 10 less the strength
    // held to 1..9, so 12 counts as 9 and gives 1.
    const Case cases[] = {
        {90, 20, 4, 0, 20, 6}, {0, 99, 1, 270, 99, 9},     {-90, 1, 9, 180, 1, 1},
        {450, 0, 0, 0, 1, 9},  {359, 150, 12, 269, 99, 1}, {INT32_MIN, 50, 5, 142, 50, 5},
    };
    for (const Case& c : cases) {
        auto engine = CFilterBlur::apply({{3212, c.angle, c.width, c.strength}});
        ASSERT_TRUE(engine);
        EXPECT_EQ(engine->direction, c.direction) << c.angle;
        EXPECT_EQ(engine->distanceFactor, c.distanceFactor) << c.width;
        EXPECT_EQ(engine->centreFactor, c.centreFactor) << c.strength;
    }
    EXPECT_FALSE(CFilterBlur::apply({{3213, 45, 20, 4}}));
    EXPECT_STREQ(CFilterBlur::apply({{3212, 45, 20, 4}})->displayName(), "手ぶれ");
}

TEST(HandBlur, OffsetsKeepTheOnePixelRule) {
    struct Case {
        int32_t direction, factor, w, h;
        int32_t distance, dx, dy;
    };
    // Components are cut toward zero: 99 at 315 degrees is 70.004 each way, so 70. One that is cut
    // to 0 without being exactly 0 is expected as 1 or -1; at direction 0 dx is exactly 0 and
    // stays so.
    const Case cases[] = {
        {0, 99, 1000, 400, 99, 0, -99},     // straight up
        {270, 99, 1000, 400, 99, -98, -1},  // the cosine is a tiny positive value here
        {180, 99, 1000, 400, 99, -1, 98},
        {90, 99, 1000, 400, 99, 98, 1},
        {315, 99, 1000, 400, 99, -70, -70},
        {270, 1, 500, 500, 1, -1, -1},  // 0.5 truncates to 0: distance 1
        {0, 1, 1, 1, 1, 0, -1},
    };
    for (const Case& c : cases) {
        const HandBlurOffset o = FilterHandBlur::offsetFor(c.direction, c.factor, c.w, c.h);
        EXPECT_EQ(o.distance, c.distance) << c.direction;
        EXPECT_EQ(o.dx, c.dx) << c.direction;
        EXPECT_EQ(o.dy, c.dy) << c.direction;
    }
}

TEST(HandBlur, EveryPixelMatchesTheMixOnRandomPictures) {
    // Offsets on a 40 x 30 area (distance 40 x width / 1000, at least 1).
    struct Case {
        int32_t angle, width, dx, dy;
    };
    // Width 99 on the 40-pixel side is 3.96, cut to 3; at angle 45 that is 2.12 each way, so -2,
    // -2. Width 10 gives 0.4, which becomes distance 1.
    const Case cases[] = {{45, 99, -2, -2}, {0, 99, -2, -1},  {90, 99, 0, -3}, {200, 50, 1, 1},
                          {123, 99, 1, -2}, {123, 10, 1, -1}, {0, 10, -1, -1}};
    for (const Case& c : cases) {
        for (int32_t strength : {1, 4, 9}) {
            EffectTestPicture p(40, 30);
            p.randomise(static_cast<uint32_t>(c.angle * 7 + strength));
            auto engine = CFilterBlur::apply({{3212, c.angle, c.width, strength}});
            CountingProgress progress;
            engine->renderRegion(p.region(), progress);
            EXPECT_EQ(progress.total, 30);
            EXPECT_EQ(progress.steps, 30);
            EXPECT_TRUE(progress.ended);
            // Strengths 1, 4 and 9 give centre weights 90, 60 and 10, so the total in the
            // reference is never 0.
            const auto centre = static_cast<uint32_t>(10 * (10 - strength));
            std::array<uint16_t, 4> want{};
            for (int32_t y = 0; y < p.height; ++y)
                for (int32_t x = 0; x < p.width; ++x) {
                    handBlurReference(p, x, y, c.dx, c.dy, centre, want);
                    for (int32_t k = 0; k < 3; ++k)
                        ASSERT_EQ(p.out(k, x, y), want[static_cast<size_t>(k)])
                            << c.angle << " " << strength << " at " << x << "," << y;
                    ASSERT_EQ(p.outAlpha(x, y), want[3]) << x << "," << y;
                }
            EXPECT_TRUE(p.paddingIntact());
        }
    }
}

TEST(HandBlur, TransparentNeighbourhoodGivesTransparentBlack) {
    EffectTestPicture p(9, 9);
    // The result starts with these colours, so zeros at the end show that the engine wrote there.
    // The distance is 1 here, which keeps both side pixels of (4, 4) inside.
    p.fill({1000, 2000, 3000}, 0);
    auto engine = CFilterBlur::apply({{3212, 45, 99, 5}});
    EffectProgress quiet;
    engine->renderRegion(p.region(), quiet);
    for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(p.out(c, 4, 4), 0);
    EXPECT_EQ(p.outAlpha(4, 4), 0);
}
