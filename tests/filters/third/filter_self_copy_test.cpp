// The rotated shrinking copy engine: the copy table's counts and stored angle, the half-size copy
// at a corner read pixel for pixel, clipping, and the picture left alone without a usable copy.

#include <gtest/gtest.h>

#include "filters/third/commands/filter_self_copy_command.h"
#include "tests/filters/third/twopass_reference.h"

using namespace twopasstest;

namespace {

using CopyRecord = CFilterSelfCopy::Record;

// Tag, ratio, angle, minRatio, centreX, centreY, clip.
std::unique_ptr<FilterSelfCopyWithData> copyEngine(int32_t ratio, int32_t angle, int32_t minRatio,
                                                   int32_t cx, int32_t cy, int32_t clip) {
    return CFilterSelfCopy::apply(CopyRecord{{3870, ratio, angle, minRatio, cx, cy, clip}});
}

}  // namespace

TEST(FilterSelfCopy, CopyCountsAndStoredAngle) {
    struct Case {
        int32_t ratio, minRatio, lastCopy;
    };
    // 0.99^200 is about 0.134: every copy; 0.5 then 0.25 < 0.3: one copy; 0.1 < 0.3: none.
    for (Case c : {Case{99, 0, 199}, Case{50, 30, 0}, Case{10, 30, -1}, Case{90, 30, 10},
                   Case{1, 0, 0}, Case{50, 0, 6}}) {
        auto engine = copyEngine(c.ratio, 10, c.minRatio, 50, 50, 0);
        EXPECT_EQ(engine->buildCopies(100, 100), c.lastCopy) << c.ratio << " " << c.minRatio;
    }
    struct AngleCase {
        int32_t record, stored;
    };
    for (AngleCase c : {AngleCase{10, 350}, AngleCase{-10, 10}, AngleCase{0, 0}, AngleCase{359, 1},
                        AngleCase{-359, 359}, AngleCase{INT32_MIN, 359}, AngleCase{INT32_MAX, 1}})
        EXPECT_EQ(copyEngine(90, c.record, 30, 50, 50, 0)->angle(), c.stored) << c.record;
    // Copy k is turned by (k + 1) times the record's angle.
    auto engine = copyEngine(90, 10, 0, 50, 50, 0);
    engine->buildCopies(100, 100);
    EXPECT_FLOAT_EQ(engine->copy(0).angle, -350.0f);
    EXPECT_FLOAT_EQ(engine->copy(2).angle, -1050.0f);
    EXPECT_NEAR(engine->copy(2).scale, 0.729f, 1e-6f);
    EXPECT_EQ(CFilterSelfCopy::apply(CopyRecord{{3871, 90, 10, 30, 50, 50, 0}}), nullptr);
}

TEST(FilterSelfCopy, HalfSizeCopyAtTheCornerReadsEverySecondPixel) {
    // Opaque input, ratio 50, angle 0, centre (0, 0): out(x, y) = in(2x, 2y) in the top-left
    // quarter, the rest untouched; clip on or off makes no difference with one copy.
    const Scene s = randomScene(40, 30, {0, 0, 39, 29}, 21, 0, false);
    for (int32_t clip : {0, 1}) {
        const auto got = runScene(s, *copyEngine(50, 0, 30, 0, 0, clip));
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 40; ++x) {
                const bool quarter = x < 20 && y < 15;
                EXPECT_EQ(got[s.at(x, y)], quarter ? s.pixel(2 * x, 2 * y) : s.pixel(x, y))
                    << x << "," << y << " clip " << clip;
            }
    }
}

TEST(FilterSelfCopy, SmallestCopyWinsUnlessClippedByItsParent) {
    // Two concentric copies (ratio 50, min 20): without clip the quarter copy covers the corner
    // cell; with clip it shows only inside the half copy, which contains it, so both agree on
    // an unturned chain. On a wide picture the copies turned by 45 and 90 degrees poke out of
    // their parents, so clipping cuts them.
    const Scene s = randomScene(64, 64, {0, 0, 63, 63}, 8, 0, false);
    const auto plain = runScene(s, *copyEngine(50, 0, 20, 50, 50, 0));
    const auto clipped = runScene(s, *copyEngine(50, 0, 20, 50, 50, 1));
    EXPECT_EQ(plain, clipped);
    // At (32 + 9, 32) the quarter copy reads (32 + 36, 32): outside, so the half copy's
    // (32 + 18, 32) shows there.
    EXPECT_EQ(plain[s.at(41, 32)], s.pixel(50, 32));
    EXPECT_EQ(plain[s.at(36, 32)], s.pixel(48, 32));  // quarter copy: 32 + 4 x 4
    const Scene wide = randomScene(80, 20, {0, 0, 79, 19}, 8, 0, false);
    const auto turnedPlain = runScene(wide, *copyEngine(90, 45, 70, 50, 50, 0));
    const auto turnedClip = runScene(wide, *copyEngine(90, 45, 70, 50, 50, 1));
    EXPECT_NE(turnedPlain, turnedClip);
}

TEST(FilterSelfCopy, NoUsableCopyLeavesThePicture) {
    const Scene s = randomScene(30, 20, {2, 1, 27, 18}, 13);
    for (int32_t clip : {0, 1}) {
        const auto got = runScene(s, *copyEngine(10, 20, 30, 50, 50, clip));
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 30; ++x)
                if (s.pixel(x, y).a != 0) {
                    EXPECT_EQ(got[s.at(x, y)], s.pixel(x, y)) << x << "," << y;
                }
    }
}

TEST(FilterSelfCopy, TurnedCopiesEqualThePlainSearch) {
    // Every usable copy tried from the smallest, as defined, against the engine's run.
    struct Case {
        int32_t ratio, angle, minRatio, cx, cy;
    };
    for (Case c : {Case{90, 10, 30, 50, 50}, Case{80, -25, 0, 20, 70}, Case{97, 3, 5, 100, 0}}) {
        const Scene s = randomScene(70, 50, {4, 2, 65, 47}, uint32_t(c.ratio + c.angle * 3));
        const auto got = runScene(s, *copyEngine(c.ratio, c.angle, c.minRatio, c.cx, c.cy, 0));
        const AreaRef area(s);
        const float r = float(c.ratio) * 0.01f, m = float(c.minRatio) * 0.01f;
        const float cx = float(area.w * c.cx / 100), cy = float(area.h * c.cy / 100);
        std::vector<std::array<float, 3>> copies;  // scale, sine, cosine
        // The filter subtracts the negated angle kept in 0..359 (so 10 turns by -350 a copy).
        const int32_t negated = -c.angle;
        const int32_t stored = negated < 0 ? (359 - ((359 - negated) % 360)) % 360 : negated % 360;
        long double scale = 1, turn = 0;
        for (int k = 0; k < 200; ++k) {
            scale *= r;
            turn -= stored;
            if (float(scale) < m || float(scale) < 0.005f) break;
            const long double rad = turn * 0.01745329277777778L;
            copies.push_back({float(scale), float(std::sin(rad)), float(std::cos(rad))});
        }
        expectNearReference(
            s, got,
            [&](int32_t x, int32_t y) {
                for (auto k = copies.size(); k-- > 0;) {
                    const float dx = float(x) - cx, dy = float(y) - cy;
                    const float sx = cx + (dx * copies[k][2] - dy * copies[k][1]) / copies[k][0];
                    const float sy = cy + (dx * copies[k][1] + dy * copies[k][2]) / copies[k][0];
                    if (sx >= 0 && sx < float(area.w) && sy >= 0 && sy < float(area.h))
                        return area.sampleClamped(sx, sy);
                }
                return area.at(x, y);
            },
            1, 0.99, "ratio " + std::to_string(c.ratio));
    }
}
