#include "filters/third/engines/filter_shake.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kShakeRadians = 0.01745329277777778;

double shakeSin(double degrees) {
    return std::sin(degrees * kShakeRadians);
}
double shakeCos(double degrees) {
    return std::cos(degrees * kShakeRadians);
}

}  // namespace

DisplacePoint FilterShake::shakeMap(double a, double f, int32_t width, int32_t height, int32_t x,
                                    int32_t y) {
    const double ax = f * x, by = f * y, l = f * (x + y);
    const auto dx1 = static_cast<float>((a * shakeCos(ax) - a * shakeSin(l)) +
                                        (a * shakeCos(l) - a * shakeSin(by)));
    const auto dy1 = static_cast<float>(a * (shakeSin(ax) + shakeCos(2 * l)) +
                                        (a * shakeSin(l) - a * shakeCos(by / 2)));
    double s = l / 2;
    int64_t k = static_cast<int64_t>(s / 360);
    if (k % 2 != 0) s = double(k + 1) * 360 - s;
    double v = f * (y - x) / 2;
    k = static_cast<int64_t>(v / 180);
    if (k % 2 != 0) v = double(k + 1) * 180 - v;
    const auto s2 = static_cast<float>(a * shakeSin(s) - a * shakeCos(v));
    const double m2 = a * (shakeSin(2 * v) + shakeCos(s));
    const int32_t halfW = width / 2, halfH = height / 2;
    const int32_t reach = std::min(halfW, halfH);
    // A one-pixel-wide or -high area has no reach: the damping is not a number, and the clamp
    // takes every sample at the area's corner.
    const double distance =
        std::sqrt(double(halfH - y) * (halfH - y) + double(halfW - x) * (halfW - x));
    const double damping =
        reach == 0 ? std::numeric_limits<double>::quiet_NaN() : shakeCos(distance * 90 / reach);
    return {static_cast<float>(x + (damping * s2 + dx1)),
            static_cast<float>(y + (damping * m2 + dy1))};
}

void FilterShake::prepareMap(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
}

DisplacePoint FilterShake::mapPoint(int32_t x, int32_t y) const {
    return shakeMap(amplitude, frequency, width_, height_, x, y);
}
