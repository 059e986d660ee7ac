#pragma once
// The alpha-weighted bilinear blend written again for the references of the picture effect
// tests: opacity the weighted sum, colours the opacity-weighted mean.

#include <array>
#include <cmath>
#include <cstdint>

#include "tests/filters/third/third_picture_layer.h"

namespace third_picture {

using Pixel = std::array<uint16_t, 4>;

inline Pixel pixelAt(const Planes& p, int32_t x, int32_t y) {
    return {p.at(0, x, y), p.at(1, x, y), p.at(2, x, y), p.at(3, x, y)};
}

// Top left, top right, bottom left, bottom right with the fractions fx, fy.
inline Pixel blendFour(const Pixel& a, const Pixel& b, const Pixel& c, const Pixel& d, float fx,
                       float fy) {
    if (!a[3] && !b[3] && !c[3] && !d[3]) return {0, 0, 0, 0};
    const float w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    const Pixel* px[4] = {&a, &b, &c, &d};
    Pixel out{};
    float opacity = 0, total = 0;
    float q[4];
    for (int k = 0; k < 4; ++k) {
        opacity += w[k] * (*px[k])[3];
        q[k] = w[k] * (*px[k])[3] / 65535.0f;
        total += q[k];
    }
    out[3] = uint16_t(opacity);
    for (int c = 0; c < 3; ++c) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) sum += q[k] * (*px[k])[c];
        const float v = total > 0 ? sum / total : 0;
        out[c] = uint16_t(std::fmin(std::fmax(v, 0.0f), 65535.0f));
    }
    return out;
}

}  // namespace third_picture
