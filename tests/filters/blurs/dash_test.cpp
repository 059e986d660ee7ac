// The zoom blur: record to mode and clamps, and every pixel of random pictures in each mode and
// precision against a reference that visits the pixels in raster order (even rings from the
// source first, then odd rings from those results); uniform layers stay uniform, and the spin
// keeps working when the clear disc reaches the edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/blurs/blur_commands.h"
#include "tests/filters/blurs/effect_test_picture.h"

namespace {

// Filled by position, and in another order than the command's record, which has strength, clear
// rate, precision, kind and angle.
struct DashSetup {
    int32_t mode, precision, strength, clearRate, angle;
};

// Computes the expected picture pixel by pixel, straight into the result arrays of the picture it
// is given. It keeps a reference, so the caller's picture changes and must outlive the object.
class DashReference {
  public:
    DashReference(EffectTestPicture& p, const DashSetup& s, int32_t left, int32_t top)
        : p_(p), s_(s), left_(left), top_(top) {
        const int32_t m = std::max(p.width, p.height);
        // Both factors are taken of the longer side. Clear rate 100 gives half of it (a side of 20
        // gives radius 10), and strength 100 gives a third of it (a side of 40 gives 13.33).
        clear_ = static_cast<float>(int64_t{s.clearRate} * m * 0.005);
        scale_ = static_cast<float>(int64_t{s.strength} * m * 0.0033333334);
        diagonal_ = std::sqrt(static_cast<float>(p.width * p.width + p.height * p.height));
        cx_ = p.width / 2;
        cy_ = p.height / 2;
    }

    void run() {
        // The even rings must be finished first, because between() reads their results for the odd
        // ones. A ring is a square around the centre: the offset (3, -5) lies on ring 5.
        for (int32_t parity : {0, 1})
            for (int32_t y = 0; y < p_.height; ++y)
                for (int32_t x = 0; x < p_.width; ++x) {
                    const int32_t ring = std::max(std::abs(x - cx_), std::abs(y - cy_));
                    if (ring % 2 == parity) one(x, y, parity);
                }
    }

  private:
    void one(int32_t px, int32_t py, int32_t parity) {
        const auto fy = static_cast<float>(py - cy_), fx = static_cast<float>(cx_ - px);
        const float dist = std::sqrt(fy * fy + fx * fx);
        // Inside the clear disc, edge included, nothing is written and the result keeps what it
        // had.
        if (dist <= clear_) return;
        if (parity == 1 && between(px, py)) return;
        full(px, py, dist);
    }

    // Fills an odd-ring pixel from two even-ring neighbours on its line through the centre, one
    // step out and one step in. With the centre at (20, 20), pixel (22, 15) gives (22.4, 14) and
    // (21.6, 16), which round to (22, 14) and (22, 16). Returns false when the pixel needs the
    // full sum instead. The divisor can't be zero, as an odd ring is at least 1.
    bool between(int32_t px, int32_t py) {
        const int32_t ring = std::max(std::abs(px - cx_), std::abs(py - cy_));
        float x1, y1, x2, y2;
        if (std::abs(py - cy_) == ring) {  // top or bottom side, corners included
            const int32_t out = py < cy_ ? -1 : 1;
            auto along = [&](int32_t row) {
                return static_cast<float>(cx_) + static_cast<float>(px - cx_) *
                                                     static_cast<float>(row - cy_) /
                                                     static_cast<float>(py - cy_);
            };
            y1 = static_cast<float>(py + out), x1 = along(py + out);
            y2 = static_cast<float>(py - out), x2 = along(py - out);
        } else {
            const int32_t out = px < cx_ ? -1 : 1;
            auto along = [&](int32_t col) {
                return static_cast<float>(cy_) + static_cast<float>(py - cy_) *
                                                     static_cast<float>(col - cx_) /
                                                     static_cast<float>(px - cx_);
            };
            x1 = static_cast<float>(px + out), y1 = along(px + out);
            x2 = static_cast<float>(px - out), y2 = along(px - out);
        }
        // The region's offset goes on before the rounding and comes off after it, because a float
        // has fewer fraction bits at larger coordinates and could round differently.
        x1 += static_cast<float>(left_), x2 += static_cast<float>(left_);
        y1 += static_cast<float>(top_), y2 += static_cast<float>(top_);
        const float right = static_cast<float>(left_ + p_.width - 1);
        const float bottom = static_cast<float>(top_ + p_.height - 1);
        // Only the outer point is tested, and more strictly at the right and bottom: with width 41
        // at left 0, x1 must lie above 0 and below 39.
        if (!(x1 > static_cast<float>(left_) && x1 < right - 1 && y1 > static_cast<float>(top_) &&
              y1 < bottom - 1))
            return false;
        const int32_t ax = static_cast<int32_t>(x1 + 0.5f) - left_,
                      ay = static_cast<int32_t>(y1 + 0.5f) - top_;
        const int32_t bx = static_cast<int32_t>(x2 + 0.5f) - left_,
                      by = static_cast<int32_t>(y2 + 0.5f) - top_;
        auto inside = [&](int32_t x, int32_t y) {
            return x >= 0 && y >= 0 && x < p_.width && y < p_.height;
        };
        const uint32_t o1 = inside(ax, ay) ? p_.outAlpha(ax, ay) : 0;
        const uint32_t o2 = inside(bx, by) ? p_.outAlpha(bx, by) : 0;
        // With two transparent neighbours the pixel counts as done, and its colour and opacity
        // stay as they were.
        if (o1 == 0 && o2 == 0) return true;
        for (int32_t k = 0; k < p_.channels; ++k) {
            const uint32_t c1 = inside(ax, ay) ? p_.out(k, ax, ay) : 0;
            const uint32_t c2 = inside(bx, by) ? p_.out(k, bx, by) : 0;
            // A transparent neighbour gives no colour: 100 and 201 average to 150, but if the
            // second is transparent the result is 100. The opacity below is halved either way.
            p_.result[static_cast<size_t>(k)][p_.at(px, py)] =
                static_cast<uint16_t>(o1 && o2 ? (c1 + c2) / 2 : (o1 ? c1 : c2));
        }
        p_.resultOpacity[p_.at(px, py)] = static_cast<uint16_t>((o1 + o2) / 2);
        return true;
    }

    // Averages samples along a path whose length is zero at the disc's edge and grows outwards.
    // For strength 100, clear rate 0 and a 40 x 40 picture, corner (0, 0) is 28.28 from the
    // centre, so len is 28.28 * 13.33 / 56.57 = 6.67 and n starts at 6.
    void full(int32_t px, int32_t py, float dist) {
        const float len = (dist - clear_) * scale_ / diagonal_;
        int32_t n = std::max(1, static_cast<int32_t>(len));
        // The vector towards the centre in 16.16 fixed point, where 65536 is one pixel.
        const auto sx = static_cast<int64_t>(len * static_cast<float>(cx_ - px) / dist * 65536.0f);
        const auto sy = static_cast<int64_t>(len * static_cast<float>(cy_ - py) / dist * 65536.0f);
        // Precision 2 keeps the step count, 1 halves it and 0 quarters it, so 6 steps become 6, 3
        // or 1. counterStep makes up for the skipped steps in mode 2's angle.
        const int32_t shift = 2 - s_.precision, counterStep = 1 << shift;
        n = std::max(1, n >> shift);
        const int64_t x = left_ + px, y = top_ + py;
        const int64_t right = left_ + p_.width - 1, bottom = top_ + p_.height - 1;
        const float reach = static_cast<float>(std::max(cx_, cy_)) - clear_;
        const float span = reach > 0 ? static_cast<float>(s_.angle) * (dist - clear_) / reach
                                     : static_cast<float>(s_.angle);
        std::vector<uint64_t> sums(static_cast<size_t>(p_.channels));
        uint64_t alpha = 0, count = 0;
        // Both ends count, so there are n + 1 samples, and k = 0 starts from the pixel itself.
        for (int32_t k = 0; k <= n; ++k) {
            int64_t qx = (x * 65536 + 0x8000 + k * (sx / n)) >> 16;
            int64_t qy = (y * 65536 + 0x8000 + k * (sy / n)) >> 16;
            // Mode 2 turns the radial sample around the centre by an angle that grows with k. The
            // integer division gives whole degrees: k = 4, step 1, angle 30 and a half side of 20
            // turn it by 6. phi runs clockwise from straight up.
            if (s_.mode == 2) {
                const auto dx = static_cast<float>(qx - cx_), dy = static_cast<float>(cy_ - qy);
                float phi = std::atan2(dx, dy) * 180.0f / 3.1415927f;
                if (phi < 0) phi += 360.0f;
                const float r = std::sqrt(dy * dy + dx * dx);
                const double t = (phi + static_cast<float>(int64_t{k} * counterStep * s_.angle /
                                                           std::max(cx_, cy_))) *
                                 0.01745329277777778;
                qx = cx_ + static_cast<int64_t>(r * std::sin(t));
                qy = cy_ - static_cast<int64_t>(r * std::cos(t));
            } else if (s_.mode == 1) {
                const double a =
                    (-span / 2 + static_cast<float>(k) * span / static_cast<float>(n)) *
                    0.01745329277777778;
                const auto ox = static_cast<double>(x - cx_), oy = static_cast<double>(y - cy_);
                qx = static_cast<int64_t>(ox * std::cos(a) - oy * std::sin(a) + cx_);
                qy = static_cast<int64_t>(ox * std::sin(a) + oy * std::cos(a) + cy_);
            }
            if (s_.mode != 0) {
                qx = std::clamp<int64_t>(qx, 0, right);
                qy = std::clamp<int64_t>(qy, 0, bottom);
            }
            // A sample left out here still counts in the n + 1 that divides the opacity, so it
            // makes the pixel more transparent.
            if (qx < left_ || qy < top_ || qx > right || qy > bottom) continue;
            const auto lx = static_cast<int32_t>(qx - left_), ly = static_cast<int32_t>(qy - top_);
            alpha += p_.inAlpha(lx, ly);
            // Colour is averaged over the samples with some opacity, opacity over the whole path.
            // With three samples of 60000 and one of 0, colour is divided by 3 and opacity becomes
            // 180000 / 4 = 45000.
            if (p_.inAlpha(lx, ly) == 0) continue;
            for (int32_t c = 0; c < p_.channels; ++c)
                sums[static_cast<size_t>(c)] += p_.in(c, lx, ly);
            ++count;
        }
        // If no sample had opacity, the colour stays as it was and only the opacity becomes 0.
        if (count != 0)
            for (int32_t c = 0; c < p_.channels; ++c)
                p_.result[static_cast<size_t>(c)][p_.at(px, py)] =
                    static_cast<uint16_t>(sums[static_cast<size_t>(c)] / count);
        p_.resultOpacity[p_.at(px, py)] =
            static_cast<uint16_t>(alpha / static_cast<uint64_t>(n + 1));
    }

    EffectTestPicture& p_;
    DashSetup s_;
    int32_t left_, top_;
    float clear_, scale_, diagonal_;
    int32_t cx_, cy_;
};

// The assertions return from this helper only, so the caller goes on with its next check after a
// mismatch.
void expectSamePicture(const EffectTestPicture& got, const EffectTestPicture& want,
                       const char* what) {
    for (int32_t y = 0; y < got.height; ++y)
        for (int32_t x = 0; x < got.width; ++x) {
            for (int32_t k = 0; k < got.channels; ++k)
                ASSERT_EQ(got.out(k, x, y), want.out(k, x, y)) << what << " at " << x << "," << y;
            ASSERT_EQ(got.outAlpha(x, y), want.outAlpha(x, y)) << what << " at " << x << "," << y;
        }
}

}  // namespace

TEST(Dash, RecordChoosesModeAndClamps) {
    struct Case {
        std::array<int32_t, 5> fields;  // strength, clear rate, precision, kind, angle
        DashSetup want;
    };
    // Kind 0 is radial at angle 0 and a twist otherwise, with the angle held to -45 to 45; kind 1
    // is a spin of 1 to 90. Strength is held to 1 to 100 and clear rate to 0 to 100.
    const Case cases[] = {
        {{50, 50, 1, 0, 0}, {kDashRadial, 1, 50, 50, 0}},
        {{0, -3, 0, 0, 60}, {kDashTwist, 0, 1, 0, 45}},
        {{101, 101, 2, 0, -60}, {kDashTwist, 2, 100, 100, -45}},
        {{10, 20, 1, 1, 0}, {kDashSpin, 1, 10, 20, 1}},
        {{10, 20, 1, 1, 200}, {kDashSpin, 1, 10, 20, 90}},
        {{10, 20, 7, 5, 0}, {kDashRadial, 1, 10, 20, 0}},  // undefined precision 1, kind 0
        {{10, 20, -1, -1, 30}, {kDashTwist, 1, 10, 20, 30}},
    };
    for (const Case& c : cases) {
        const auto& f = c.fields;
        auto e = CFilterDash::apply({{3237, f[0], f[1], f[2], f[3], f[4]}});
        ASSERT_TRUE(e);
        EXPECT_EQ(e->mode, c.want.mode);
        EXPECT_EQ(e->precision, c.want.precision);
        EXPECT_EQ(e->strength, c.want.strength);
        EXPECT_EQ(e->clearRate, c.want.clearRate);
        EXPECT_EQ(e->angle, c.want.angle);
    }
    EXPECT_FALSE(CFilterDash::apply({{3236, 50, 50, 1, 0, 0}}));
    EXPECT_STREQ(CFilterDash::apply({{3237, 50, 50, 1, 0, 0}})->displayName(), "ズーム");
}

TEST(Dash, EveryPixelMatchesTheReference) {
    struct Case {
        int32_t strength, clearRate, precision, kind, angle, width, height, left, top;
    };
    const Case cases[] = {
        {50, 50, 1, 0, 0, 41, 33, 0, 0},    {100, 0, 2, 0, 0, 40, 40, 0, 0},
        {100, 10, 0, 0, 0, 37, 52, 0, 0},   {80, 20, 2, 0, 30, 40, 31, 0, 0},
        {100, 0, 1, 0, -45, 36, 36, 0, 0},  {70, 30, 2, 1, 45, 39, 28, 0, 0},
        {100, 0, 0, 1, 90, 32, 44, 0, 0},   {60, 25, 1, 0, 0, 30, 30, 100, 70},
        {90, 10, 2, 1, 60, 30, 26, 64, 12}, {90, 10, 2, 0, 20, 26, 30, 64, 12},
    };
    for (const Case& c : cases) {
        EffectTestPicture p(c.width, c.height);
        p.randomise(static_cast<uint32_t>(c.strength + c.angle + c.kind));
        // Copied before the engine runs, so both sides start from the same input.
        EffectTestPicture want = p;
        auto engine =
            CFilterDash::apply({{3237, c.strength, c.clearRate, c.precision, c.kind, c.angle}});
        CountingProgress progress;
        engine->renderRegion(p.region(c.left, c.top), progress);
        // One step per ring, the centre included: 41 x 33 has rings 0 to 20, which makes 21.
        EXPECT_EQ(progress.total, std::max(c.width, c.height) / 2 + 1);
        EXPECT_EQ(progress.steps, progress.total);
        // The reference gets the engine's own fields, which are already clamped, because it does
        // no clamping itself.
        DashReference(
            want,
            {engine->mode, engine->precision, engine->strength, engine->clearRate, engine->angle},
            c.left, c.top)
            .run();
        SCOPED_TRACE(testing::Message() << "strength " << c.strength << " kind " << c.kind
                                        << " angle " << c.angle << " precision " << c.precision);
        expectSamePicture(p, want, "zoom");
        EXPECT_TRUE(p.paddingIntact());
    }
}

TEST(Dash, SpinWithTheClearDiscAtTheEdgeUsesTheAngle) {
    // Clear rate 100 on an even square: the clear radius is the half side, so the spin's scale
    // would divide by zero; only the corners beyond the disc are blurred, over the whole angle.
    EffectTestPicture p(20, 20);
    p.randomise(9);
    EffectTestPicture want = p;
    auto engine = CFilterDash::apply({{3237, 100, 100, 2, 1, 40}});
    EffectProgress quiet;
    engine->renderRegion(p.region(), quiet);
    DashReference(want, {kDashSpin, 2, 100, 100, 40}, 0, 0).run();
    expectSamePicture(p, want, "spin");
    // Counting the changed pixels shows that the blur did run. The radius is 100 * 20 * 0.005 =
    // 10, so (0, 10) must stay, while corner (0, 0) at 14.1 may change.
    int32_t changed = 0;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            const float d = std::hypot(static_cast<float>(x - 10), static_cast<float>(y - 10));
            const bool same =
                p.outAlpha(x, y) == p.inAlpha(x, y) && p.out(0, x, y) == p.in(0, x, y);
            if (d <= 10.0f) {
                EXPECT_TRUE(same) << x << "," << y;
            }
            changed += same ? 0 : 1;
        }
    EXPECT_GT(changed, 0);
}

TEST(Dash, OtherChannelCountsAndSeveralTilesMatchTheReference) {
    struct Case {
        int32_t channels, kind, angle, width, height;
    };
    // One, two and four channels in each mode, and pictures wider and taller than the tiles the
    // even rings are computed in.
    const Case cases[] = {
        {1, 0, 0, 33, 29},  {2, 0, 0, 30, 31},   {4, 0, 0, 29, 33},
        {1, 0, 30, 31, 30}, {4, 0, -20, 30, 30}, {1, 1, 45, 32, 28},
        {4, 1, 60, 28, 32}, {3, 0, 0, 150, 70},  {4, 0, 0, 70, 140},
    };
    for (const Case& c : cases) {
        EffectTestPicture p(c.width, c.height, c.channels);
        p.randomise(static_cast<uint32_t>(c.channels * 13 + c.kind + c.angle + c.width));
        EffectTestPicture want = p;
        // Precision 2 keeps the full number of samples, so these cases differ only in channels,
        // mode, angle and size.
        auto engine = CFilterDash::apply({{3237, 90, 10, 2, c.kind, c.angle}});
        CountingProgress progress;
        engine->renderRegion(p.region(), progress);
        EXPECT_EQ(progress.steps, std::max(c.width, c.height) / 2 + 1);
        DashReference(
            want,
            {engine->mode, engine->precision, engine->strength, engine->clearRate, engine->angle},
            0, 0)
            .run();
        SCOPED_TRACE(testing::Message()
                     << "channels " << c.channels << " kind " << c.kind << " angle " << c.angle
                     << " size " << c.width << "x" << c.height);
        expectSamePicture(p, want, "zoom");
        EXPECT_TRUE(p.paddingIntact());
    }
}
