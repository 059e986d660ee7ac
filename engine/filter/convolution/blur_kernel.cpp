/*
 * Turns a radius into a square of integer blur weights: the clamped radius sets the extent, centre
 * weight and sampling, and one quadrant is computed and mirrored into the others.
 */
#include "engine/filter/convolution/blur_kernel.h"

#include <algorithm>
#include <cmath>

#include "engine/tree/tip/soft_brush_falloff.h"

namespace JQ::Pinsel {

float clampBlurRadius(float radius) {
    // std::clamp would let NaN through, and casting it to an integer below is undefined.
    if (std::isnan(radius)) return 0.0f;
    return std::clamp(radius, 0.0f, 500.0f);
}

BlurKernel buildBlurKernelWeights(float radius) {
    BlurKernel k;
    k.radius = clampBlurRadius(radius);
    // Rounds up: 2.0 gives 2, 2.5 gives 3, and 0 leaves only the centre weight.
    const int32_t h = static_cast<int32_t>(k.radius + 0.99999);
    k.halfExtent = h;
    k.scale = h < 3 ? 32 : (h < 5 ? 16 : 10);
    const int32_t side = 2 * h + 1;
    k.weights.assign(static_cast<size_t>(side) * side, 0);
    const double r = k.radius;
    const auto falloff = [&](double d) { return softBrushFalloff(d, r, 0, k.scale); };
    for (int32_t j = 0; j <= h; ++j) {
        for (int32_t i = 0; i <= h; ++i) {
            int32_t w = k.scale;
            if (i != 0 || j != 0) {
                if (h > 4) {
                    w = falloff(std::sqrt(double(i) * i + double(j) * j));
                } else {
                    // Averages 100 falloff samples at i to i + 0.9 and j to j + 0.9, dropping the
                    // fraction.
                    int32_t sum = 0;
                    for (int a = 0; a < 10; ++a)
                        for (int b = 0; b < 10; ++b)
                            sum += falloff(std::sqrt((i + 0.1 * a) * (i + 0.1 * a) +
                                                     (j + 0.1 * b) * (j + 0.1 * b)));
                    w = sum / 100;
                }
            }
            for (int32_t sy : {-1, 1})
                for (int32_t sx : {-1, 1})
                    k.weights[static_cast<size_t>((h + sy * j) * side + h + sx * i)] =
                        static_cast<int16_t>(w);
        }
    }
    return k;
}

}  // namespace JQ::Pinsel
