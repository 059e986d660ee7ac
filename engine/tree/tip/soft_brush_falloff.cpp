#include "engine/tree/tip/soft_brush_falloff.h"

#include <cmath>

namespace JQ {

int32_t softBrushFalloff(double distance, double radius, int32_t hardness, int32_t fullValue) {
    // Quiet comparisons: a distance that is not a number (the long axis of a flat ellipse, 0 / 0)
    // is not beyond the radius and not beyond the core, so it gives full ink, and raises no
    // floating-point exception on the way.
    if (std::isgreater(distance, radius)) return 0;
    const double inner = hardness * radius * 0.01;
    if (!std::isgreater(distance, inner)) return fullValue;
    const double fromCore = distance - inner;
    const double fadeWidth = radius - inner;
    const double fade = std::exp(-4.5 * fromCore * fromCore / (fadeWidth * fadeWidth));
    return static_cast<int32_t>(std::trunc((fullValue - 1) * fade + 0.001)) + 1;
}

}  // namespace JQ
