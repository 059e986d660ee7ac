/*
 * Forces each coordinate into the range, settling NaN before the clamp, whose comparisons it would
 * slip through.
 */
#include "engine/stroke/path_range.h"

#include <algorithm>
#include <cmath>

namespace JQ::FStroke {

namespace {

float withinRange(float c, float fallback) {
    // A fallback that is NaN as well gives 0; infinities end at the limits.
    if (std::isnan(c)) c = std::isnan(fallback) ? 0.0f : fallback;
    return std::clamp(c, -kMaxPathCoordinate, kMaxPathCoordinate);
}

}  // namespace

TmpPoint withinPathRange(TmpPoint p, TmpPoint fallback) {
    return {withinRange(p.x, fallback.x), withinRange(p.y, fallback.y)};
}

}  // namespace JQ::FStroke
