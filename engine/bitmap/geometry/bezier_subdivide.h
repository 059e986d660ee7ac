#pragma once
// Flattening of cubic Bezier segments by midpoint subdivision, shared by the path text, the pen
// and the path tools.

#include <cstdint>
#include <span>

#include "engine/bitmap/geometry/tmp_polygon.h"

namespace JQ {

// Appends the inner points of the segment's subdivision (not its end points): each level splits
// at t = 0.5 and adds the midpoint between its halves' points. The top level always splits (when
// depth >= 1); deeper levels stop once both end points lie within tolerance of each other on
// each axis, and every level stops when depth runs out.
void subdivideBezier(std::span<const TmpPoint, 4> segment, TmpPolygon& out, float tolerance,
                     int32_t depth, int32_t topDepth);

// Flattens a chain of 3n + 1 control points: per segment its start point, then (depth > 0) its
// subdivision with the top level always split. The last end point is not appended; the closed
// flag is copied. Fewer than four points give nothing.
void flattenBezierChain(const TmpPolygon& chain, TmpPolygon& out, float tolerance, int32_t depth);

}  // namespace JQ
