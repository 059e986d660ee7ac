#include "filters/third/engines/filter_shake.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr double kShakeRadians = 0.01745329277777778;

double shakeSin(double degrees) {
    return std::sin(degrees * kShakeRadians);
}
double shakeCos(double degrees) {
    return std::cos(degrees * kShakeRadians);
}

// The fold of L / 2 at every other multiple of 360.
double shakeFoldS(double l) {
    double s = l / 2;
    const auto k = static_cast<int64_t>(s / 360);
    if (k % 2 != 0) s = double(k + 1) * 360 - s;
    return s;
}

// The fold of F (y - x) / 2 at every other multiple of 180.
double shakeFoldV(double f, int32_t yMinusX) {
    double v = f * yMinusX / 2;
    const auto k = static_cast<int64_t>(v / 180);
    if (k % 2 != 0) v = double(k + 1) * 180 - v;
    return v;
}

// The radial damping: a cosine of the distance from the area's centre, a quarter turn at the
// reach (half the smaller side). A one-pixel-wide or -high area has no reach: the damping is not
// a number, and the clamp takes every sample at the area's corner.
double shakeDamping(int32_t width, int32_t height, int32_t x, int32_t y) {
    const int32_t halfW = width / 2, halfH = height / 2;
    const int32_t reach = std::min(halfW, halfH);
    const double distance =
        std::sqrt(double(halfH - y) * (halfH - y) + double(halfW - x) * (halfW - x));
    return reach == 0 ? std::numeric_limits<double>::quiet_NaN() : shakeCos(distance * 90 / reach);
}

// The final position from the wave terms and the damping.
DisplacePoint shakeFinish(double a, double damping, int32_t x, int32_t y, double cosAx,
                          double sinAx, double sinBy, double cosHalfBy, double sinL, double cosL,
                          double cos2L, double sinS, double cosS, double sin2V, double cosV) {
    const auto dx1 = static_cast<float>((a * cosAx - a * sinL) + (a * cosL - a * sinBy));
    const auto dy1 = static_cast<float>(a * (sinAx + cos2L) + (a * sinL - a * cosHalfBy));
    const auto s2 = static_cast<float>(a * sinS - a * cosV);
    const double m2 = a * (sin2V + cosS);
    return {static_cast<float>(x + (damping * s2 + dx1)),
            static_cast<float>(y + (damping * m2 + dy1))};
}

}  // namespace

DisplacePoint FilterShake::shakeMap(double a, double f, int32_t width, int32_t height, int32_t x,
                                    int32_t y) {
    const double ax = f * x, by = f * y, l = f * (x + y);
    const double s = shakeFoldS(l), v = shakeFoldV(f, y - x);
    return shakeFinish(a, shakeDamping(width, height, x, y), x, y, shakeCos(ax), shakeSin(ax),
                       shakeSin(by), shakeCos(by / 2), shakeSin(l), shakeCos(l), shakeCos(2 * l),
                       shakeSin(s), shakeCos(s), shakeSin(2 * v), shakeCos(v));
}

void FilterShake::prepareMap(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    dampingRow_ = -1;
    const double f = frequency;
    const auto w = size_t(std::max(width, 1)), h = size_t(std::max(height, 1));
    cosAx_.resize(w);
    sinAx_.resize(w);
    for (size_t x = 0; x < w; ++x) {
        cosAx_[x] = shakeCos(f * int32_t(x));
        sinAx_[x] = shakeSin(f * int32_t(x));
    }
    sinBy_.resize(h);
    cosHalfBy_.resize(h);
    for (size_t y = 0; y < h; ++y) {
        sinBy_[y] = shakeSin(f * int32_t(y));
        cosHalfBy_[y] = shakeCos(f * int32_t(y) / 2);
    }
    const size_t diagonals = w + h - 1;
    sinL_.resize(diagonals);
    cosL_.resize(diagonals);
    cos2L_.resize(diagonals);
    sinS_.resize(diagonals);
    cosS_.resize(diagonals);
    for (size_t t = 0; t < diagonals; ++t) {
        const double l = f * int32_t(t), s = shakeFoldS(l);
        sinL_[t] = shakeSin(l);
        cosL_[t] = shakeCos(l);
        cos2L_[t] = shakeCos(2 * l);
        sinS_[t] = shakeSin(s);
        cosS_[t] = shakeCos(s);
    }
    sin2V_.resize(diagonals);
    cosV_.resize(diagonals);
    for (size_t u = 0; u < diagonals; ++u) {
        const double v = shakeFoldV(f, int32_t(u) - int32_t(w - 1));
        sin2V_[u] = shakeSin(2 * v);
        cosV_[u] = shakeCos(v);
    }
}

DisplacePoint FilterShake::mapPoint(int32_t x, int32_t y) const {
    const auto t = size_t(x + y), u = size_t(y - x + width_ - 1);
    const double damping = y == dampingRow_ ? rowDamping_[size_t(std::abs(width_ / 2 - x))]
                                            : shakeDamping(width_, height_, x, y);
    return shakeFinish(amplitude, damping, x, y, cosAx_[size_t(x)], sinAx_[size_t(x)],
                       sinBy_[size_t(y)], cosHalfBy_[size_t(y)], sinL_[t], cosL_[t], cos2L_[t],
                       sinS_[t], cosS_[t], sin2V_[u], cosV_[u]);
}

void FilterShake::prepareRow(int32_t y) {
    // The damping depends on the column only through its distance from the centre column: each
    // distance once per row.
    const int32_t halfW = width_ / 2;
    const auto distances = size_t(std::max(halfW, width_ - 1 - halfW)) + 1;
    rowDamping_.resize(distances);
    for (size_t d = 0; d < distances; ++d)
        rowDamping_[d] = shakeDamping(width_, height_, halfW - int32_t(d), y);
    dampingRow_ = y;
}
