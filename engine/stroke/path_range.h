#pragma once
// The coordinates a path may hold: what the path record's reader takes back. Every committed
// or live point position passes through here, so no edit (a move, a scale applied again and
// again, a turn) can make a path that its own file would refuse.

#include "engine/bitmap/geometry/tmp_point.h"

namespace JQ::FStroke {

// Far beyond any canvas the program can hold (15000 pixels a side); a coordinate past it, or not
// finite, cannot be written.
inline constexpr float kMaxPathCoordinate = 1e6f;

// Each coordinate of p clamped to +-kMaxPathCoordinate; one that is not a number takes
// fallback's (itself within the range).
TmpPoint withinPathRange(TmpPoint p, TmpPoint fallback = {});

// Whether the coordinate can be written and read back.
inline bool inPathRange(float c) {
    return c >= -kMaxPathCoordinate && c <= kMaxPathCoordinate;  // NaN fails
}

}  // namespace JQ::FStroke
