// The motion blur: the record's angle and step (with every direction reduced into 0..359), the
// column average at direction 90, and every pixel of random pictures in all eight octants
// against a reference written from the traversal and blending rules.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "filters/blurs/blur_commands.h"
#include "tests/filters/blurs/effect_test_picture.h"

namespace {

struct MotionPoint {
    int32_t x, y;
};

// The reference run: lines of points in traversal order, each line's points from the left or
// top end, then the history blend.
void motionReference(EffectTestPicture& p, float angle, int32_t kFixed) {
    // This factor is 3.1415927 / 180, a little above the exact ratio. At 270 degrees the cosine
    // therefore comes out slightly positive instead of 0, and the sign of the slope depends on it.
    const double a = angle * 0.01745329277777778;
    const auto dirX = static_cast<float>(-100.0 * std::sin(a));
    const auto dirY = static_cast<float>(100.0 * std::cos(a));
    const int32_t q = static_cast<int32_t>(angle) / 45;
    // Lines run across the stronger component of the direction, so the slope below stays within
    // about 1 and moving the history one place per line is enough.
    const bool rows = q == 0 || q == 7 || q == 3 || q == 4;
    std::vector<std::vector<MotionPoint>> lines;
    if (rows) {
        for (int32_t i = 0; i < p.height; ++i) {
            const int32_t y = (q == 0 || q == 7) ? p.height - 1 - i : i;
            std::vector<MotionPoint> line;
            for (int32_t x = 0; x < p.width; ++x) line.push_back({x, y});
            lines.push_back(line);
        }
    } else {
        for (int32_t i = 0; i < p.width; ++i) {
            const int32_t x = (q == 1 || q == 2) ? i : p.width - 1 - i;
            std::vector<MotionPoint> line;
            for (int32_t y = 0; y < p.height; ++y) line.push_back({x, y});
            lines.push_back(line);
        }
    }
    const float s = rows ? dirX / dirY : dirY / dirX;
    // True when the history has to slide toward higher positions, taking in new entries at the
    // left or top end.
    const bool down = (q >= 1 && q <= 4) ? s > 0 : s <= 0;
    const auto n = static_cast<int32_t>(lines[0].size());

    struct Entry {
        int32_t o = 0;
        std::vector<int32_t> c;
    };
    auto pixelOf = [&](MotionPoint m) {
        Entry e;
        e.o = p.inAlpha(m.x, m.y);
        // The colour under a transparent pixel becomes 0 here, so it can't enter the history or
        // the first line of the result.
        for (int32_t k = 0; k < p.channels; ++k) e.c.push_back(e.o != 0 ? p.in(k, m.x, m.y) : 0);
        return e;
    };
    // There is one spare entry on each side: position i lives at i + 1, so the neighbour at either
    // end is still inside the vector.
    std::vector<Entry> hist(static_cast<size_t>(n) + 2);
    // The first line has nothing before it to blend with; it is copied and becomes the starting
    // history.
    for (int32_t i = 0; i < n; ++i) {
        const MotionPoint m = lines[0][static_cast<size_t>(i)];
        const Entry e = pixelOf(m);
        for (int32_t k = 0; k < p.channels; ++k)
            p.result[static_cast<size_t>(k)][p.at(m.x, m.y)] =
                static_cast<uint16_t>(e.c[static_cast<size_t>(k)]);
        p.resultOpacity[p.at(m.x, m.y)] = static_cast<uint16_t>(e.o);
        hist[static_cast<size_t>(i) + 1] = e;
    }
    hist[0] = hist[1];
    hist[static_cast<size_t>(n) + 1] = hist[static_cast<size_t>(n)];

    const float slope = std::fabs(s);
    // pos is a running float sum; computing it as l * slope could round differently and shift the
    // history on another line.
    float pos = slope;
    for (size_t l = 1; l < lines.size(); ++l) {
        const auto& line = lines[l];
        if (std::trunc(pos) != std::trunc(pos - slope)) {
            if (down) {
                hist.insert(hist.begin(), pixelOf(line.front()));
                hist.pop_back();
            } else {
                hist.erase(hist.begin());
                hist.push_back(pixelOf(line.back()));
            }
        }
        // The fraction is in 1/16384 units: pos 1.25 gives 4096. It stays below 16384, so its
        // products with 16-bit differences fit in 32 bits.
        const auto fixedA = static_cast<int32_t>((pos - std::trunc(pos)) * 16384);
        const int32_t step = down ? -1 : 1;
        for (int32_t j = 0; j < n; ++j) {
            // The walk goes toward the neighbour's side, so nb hasn't been updated for this line
            // yet. In the other order it would already contain this line's pixels.
            const int32_t i = down ? n - 1 - j : j;
            const MotionPoint m = line[static_cast<size_t>(i)];
            const Entry px = pixelOf(m);
            Entry& f = hist[static_cast<size_t>(i) + 1];
            const Entry& nb = hist[static_cast<size_t>(i + 1 + step)];
            const int32_t pOp = static_cast<uint16_t>(f.o + ((nb.o - f.o) * fixedA >> 14));
            // With both opacities 0 the colours in the result and the history stay as they are;
            // only the opacity below is written.
            if (px.o + pOp != 0) {
                for (int32_t k = 0; k < p.channels; ++k) {
                    // F is read before f.c changes, because D needs the old history. The history
                    // mixes the pixel into its own entry, while the output mixes it into D, the
                    // entry interpolated toward its neighbour.
                    const int32_t F = f.c[static_cast<size_t>(k)], c = px.c[static_cast<size_t>(k)];
                    f.c[static_cast<size_t>(k)] =
                        static_cast<uint16_t>(F + ((c - F) * kFixed >> 14));
                    const int32_t D = static_cast<uint16_t>(
                        F + ((nb.c[static_cast<size_t>(k)] - F) * fixedA >> 14));
                    p.result[static_cast<size_t>(k)][p.at(m.x, m.y)] =
                        static_cast<uint16_t>(D + ((c - D) * kFixed >> 14));
                }
            }
            // The opacity written is the updated history itself, without the interpolation toward
            // the neighbour that the colours get.
            f.o = static_cast<uint16_t>(f.o + ((px.o - f.o) * kFixed >> 14));
            p.resultOpacity[p.at(m.x, m.y)] = static_cast<uint16_t>(f.o);
        }
        pos += slope;
    }
}

}  // namespace

TEST(MotionBlur, RecordGivesAngleAndStep) {
    struct Case {
        int32_t strength, direction;
        float angle;
        int32_t kFixed;
    };
    // Steps are in 1/16384 units, so strength 1 gives one half. Those for 50, 51 and 81 equal
    // 16384 divided by 100, 153 and 405, cut to whole numbers: two, three and five times the
    // strength. The pairs 50/51 and 80/81 thus sit on either side of a jump.
    const Case cases[] = {
        {1, 0, 270.0f, 8192},  {50, 90, 0.0f, 163},  {100, 45, 315.0f, 32},  {51, 450, 0.0f, 107},
        {80, 809, 359.0f, 68}, {81, -1, 269.0f, 40}, {0, 180, 90.0f, 14745}, {-5, 0, 270.0f, 1},
    };
    for (const Case& c : cases) {
        auto e = CFilterMotionBlur::apply({{3233, c.strength, c.direction}});
        ASSERT_TRUE(e);
        EXPECT_EQ(e->angle, c.angle) << c.direction;
        EXPECT_EQ(e->kFixed, c.kFixed) << c.strength;
    }
    EXPECT_FALSE(CFilterMotionBlur::apply({{3232, 13, 0}}));
    EXPECT_STREQ(CFilterMotionBlur::apply({{3233, 13, 0}})->displayName(), "モーションブラー");
}

TEST(MotionBlur, DirectionNinetyAveragesEachColumnFromBelow) {
    EffectTestPicture p(7, 12);
    // All pixels are opaque, so opacity has no effect on the average. Direction 90 is angle 0,
    // whose slope is 0: the history never shifts and each column can be followed alone.
    p.randomise(11, false);
    auto engine = CFilterMotionBlur::apply({{3233, 1, 90}});  // k = 0.5
    EffectProgress quiet;
    engine->renderRegion(p.region(), quiet);
    for (int32_t x = 0; x < p.width; ++x) {
        std::array<int32_t, 3> average{};
        for (int32_t k = 0; k < 3; ++k) average[k] = p.in(k, x, p.height - 1);
        for (int32_t y = p.height - 1; y >= 0; --y) {
            for (int32_t k = 0; k < 3; ++k) {
                const int32_t c = p.in(k, x, y);
                // The output mixes the pixel into the average of those below it...
                const int32_t want =
                    y == p.height - 1 ? c : average[k] + ((c - average[k]) * 8192 >> 14);
                ASSERT_EQ(p.out(k, x, y), want) << x << "," << y;
                // ...and the pixel joins the average with k = 0.5.
                if (y != p.height - 1) average[k] = average[k] + ((c - average[k]) * 8192 >> 14);
            }
            ASSERT_EQ(p.outAlpha(x, y), 0xFFFF);
        }
    }
}

TEST(MotionBlur, EveryOctantMatchesTheReference) {
    for (int32_t direction : {0, 30, 100, 135, 150, 200, 250, 290, 320, 359, 90, 180, 270, 475}) {
        for (int32_t strength : {3, 60, 90}) {
            EffectTestPicture p(23, 17);
            p.randomise(static_cast<uint32_t>(direction * 3 + strength));
            // The copy is taken after the picture is filled and owns its planes, so engine and
            // reference start from the same data and write to separate results.
            EffectTestPicture want = p;
            auto engine = CFilterMotionBlur::apply({{3233, strength, direction}});
            CountingProgress progress;
            engine->renderRegion(p.region(), progress);
            // Angle and step come from the engine, so a misread record wouldn't show here;
            // RecordGivesAngleAndStep checks those values.
            motionReference(want, engine->angle, engine->kFixed);
            const int32_t q = static_cast<int32_t>(engine->angle) / 45;
            const bool rows = q == 0 || q == 7 || q == 3 || q == 4;
            EXPECT_EQ(progress.total, rows ? 17 : 23) << direction;
            // The first line is only copied and isn't reported, so the steps end one short of the
            // total.
            EXPECT_EQ(progress.steps, (rows ? 17 : 23) - 1) << direction;
            for (int32_t y = 0; y < p.height; ++y)
                for (int32_t x = 0; x < p.width; ++x) {
                    for (int32_t k = 0; k < 3; ++k)
                        ASSERT_EQ(p.out(k, x, y), want.out(k, x, y))
                            << direction << " " << strength << " at " << x << "," << y;
                    ASSERT_EQ(p.outAlpha(x, y), want.outAlpha(x, y)) << x << "," << y;
                }
            EXPECT_TRUE(p.paddingIntact());
        }
    }
}

TEST(MotionBlur, OneRowIsCopiedWithTransparentPixelsZeroed) {
    EffectTestPicture p(30, 1);
    p.randomise(3);
    // With a single row there is only the first line, so no blending takes place.
    auto engine = CFilterMotionBlur::apply({{3233, 20, 90}});  // a row traversal
    EffectProgress quiet;
    engine->renderRegion(p.region(), quiet);
    for (int32_t x = 0; x < p.width; ++x) {
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_EQ(p.out(k, x, 0), p.inAlpha(x, 0) == 0 ? 0 : p.in(k, x, 0));
        EXPECT_EQ(p.outAlpha(x, 0), p.inAlpha(x, 0));
    }
}

TEST(MotionBlur, WideColumnTraversalsAndOtherChannelCountsMatchTheReference) {
    // 75 columns span several blocks of column lines (the last one partial) in both column
    // orders; one, three and four channels; rows for contrast.
    for (int32_t channels : {1, 3, 4}) {
        for (int32_t direction : {0, 30, 150, 200, 320, 100}) {
            for (int32_t strength : {3, 90}) {
                EffectTestPicture p(75, 9, channels);
                p.randomise(static_cast<uint32_t>(direction * 7 + strength + channels));
                EffectTestPicture want = p;
                auto engine = CFilterMotionBlur::apply({{3233, strength, direction}});
                EffectProgress quiet;
                engine->renderRegion(p.region(), quiet);
                motionReference(want, engine->angle, engine->kFixed);
                // Names the case in each failure below, since the loops print only the position.
                SCOPED_TRACE(testing::Message() << "channels " << channels << " direction "
                                                << direction << " strength " << strength);
                for (int32_t y = 0; y < p.height; ++y)
                    for (int32_t x = 0; x < p.width; ++x) {
                        for (int32_t k = 0; k < channels; ++k)
                            ASSERT_EQ(p.out(k, x, y), want.out(k, x, y)) << x << "," << y;
                        ASSERT_EQ(p.outAlpha(x, y), want.outAlpha(x, y)) << x << "," << y;
                    }
                EXPECT_TRUE(p.paddingIntact());
            }
        }
    }
}
