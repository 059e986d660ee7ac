/*
 * Brings text sizes and spacings into their limits.
 */
#include "engine/stroke/text/text_limits.h"

#include <algorithm>
#include <cmath>

namespace JQ::FStroke {

float textSizeWithinLimits(float size) {
    // std::clamp would hand not-a-number back unchanged, so it is tested first.
    if (std::isnan(size)) return kSmallestTextSize;
    return std::clamp(size, kSmallestTextSize, kLargestTextSize);
}

float textSpacingWithinLimits(float spacing) {
    if (std::isnan(spacing)) return 0.0f;
    return std::clamp(spacing, kNarrowestTextSpacing, kWidestTextSpacing);
}

}  // namespace JQ::FStroke
