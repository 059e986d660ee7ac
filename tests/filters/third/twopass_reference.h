#pragma once
// Reference pieces of the radial two-pass engines written from their formulas in double
// precision: the stored area, the alpha-weighted bilinear sample, the clockwise angle, and the
// comparison of a run with a reference under the scene's selection.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/filters/third/twopass_run_support.h"

namespace twopasstest {

// The scene's selection box as the engines store it.
struct AreaRef {
    int32_t w = 0, h = 0;
    std::vector<Rgba> px;
    explicit AreaRef(const Scene& s) : w(s.areaWidth()), h(s.areaHeight()) {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) px.push_back(s.pixel(s.left + x, s.top + y));
    }
    const Rgba& at(int32_t x, int32_t y) const { return px[size_t(y) * w + x]; }

    // Alpha-weighted bilinear sample of the four pixels fetched by `fetch` from (x0, y0).
    Rgba blend(const std::array<Rgba, 4>& p, double fx, double fy) const {
        if (p[0].a == 0 && p[1].a == 0 && p[2].a == 0 && p[3].a == 0) return {0, 0, 0, 0};
        const double wt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
        double a = 0, q = 0, r = 0, g = 0, b = 0;
        for (int i = 0; i < 4; ++i) {
            a += wt[i] * p[i].a;
            const double qi = wt[i] * p[i].a / 65535.0;
            q += qi;
            r += qi * p[i].r;
            g += qi * p[i].g;
            b += qi * p[i].b;
        }
        auto ch = [q](double v) { return uint16_t(q > 0 ? std::min(65535.0, v / q) : 0); };
        return {ch(r), ch(g), ch(b), uint16_t(a)};
    }
    // Clamped coordinates.
    Rgba sampleClamped(double x, double y) const {
        if (!std::isfinite(x)) x = 0;
        if (!std::isfinite(y)) y = 0;
        x = std::clamp(x, 0.0, double(w - 1));
        y = std::clamp(y, 0.0, double(h - 1));
        const int32_t x0 = int32_t(std::floor(x)), y0 = int32_t(std::floor(y));
        auto get = [&](int32_t xx, int32_t yy) {
            return at(std::clamp(xx, 0, w - 1), std::clamp(yy, 0, h - 1));
        };
        return blend({get(x0, y0), get(x0 + 1, y0), get(x0, y0 + 1), get(x0 + 1, y0 + 1)}, x - x0,
                     y - y0);
    }
};

// Clockwise degrees from straight up.
inline double angleRef(double dx, double dy) {
    double a = std::atan2(dy, dx) * 180.0 / M_PI + 90.0;
    if (a < 0) a += 360.0;
    return std::fmod(a, 360.0);
}

// Compares a run with the reference value of each selected pixel (area coordinates); unselected
// pixels keep the scene. At least `share` of the selected pixels must be within `tolerance`
// per value; colours are compared only where the result is not transparent.
inline void expectNearReference(const Scene& s, const std::vector<Rgba>& got,
                                const std::function<Rgba(int32_t, int32_t)>& reference,
                                int32_t tolerance, double share, const std::string& what) {
    int64_t checked = 0, close = 0;
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            const Rgba& out = got[s.at(x, y)];
            if (!s.selected(x, y)) {
                if (s.pixel(x, y).a != 0) {
                    ASSERT_EQ(out, s.pixel(x, y)) << what << " unselected " << x << "," << y;
                }
                continue;
            }
            const Rgba want = reference(x - s.left, y - s.top);
            ++checked;
            const bool colour = want.a != 0 && out.a != 0;
            const bool near = std::abs(int(out.a) - int(want.a)) <= tolerance &&
                              (!colour || (std::abs(int(out.r) - int(want.r)) <= tolerance &&
                                           std::abs(int(out.g) - int(want.g)) <= tolerance &&
                                           std::abs(int(out.b) - int(want.b)) <= tolerance));
            if (near)
                ++close;
            else if (getenv("TWOPASS_DEBUG"))
                fprintf(stderr, "%d,%d got %u %u %u %u want %u %u %u %u\n", x - s.left, y - s.top,
                        out.r, out.g, out.b, out.a, want.r, want.g, want.b, want.a);
        }
    ASSERT_GT(checked, 0) << what;
    EXPECT_GE(double(close), share * double(checked))
        << what << ": " << close << " of " << checked << " within " << tolerance;
}

}  // namespace twopasstest
