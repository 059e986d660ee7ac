#pragma once
// Plane geometry of the free transform: where two lines meet, and how a point of a rectangle
// travels when the rectangle is pulled onto a four-corner shape.

#include <array>
#include <cstdint>

#include "engine/bitmap/geometry/float_point.h"
#include "engine/bitmap/geometry/frect_f.h"

namespace JQ {

// Corners top-left, top-right, bottom-right, bottom-left: where the source's corners (0, 0),
// (w - 1, 0), (w - 1, h - 1) and (0, h - 1) go.
using Quad = std::array<FloatPoint, 4>;

// The lines p1 + t1 d1 and p2 + t2 d2. False for parallel (or not-a-number) directions, and
// then no output is touched; each output may be null.
bool intersectLines2D(FloatPoint d1, FloatPoint p1, FloatPoint d2, FloatPoint p2, FloatPoint* out,
                      float* t1, float* t2);

// Carries p from the rectangle onto the quad (the meeting point of the lines through the
// points at p's fractions along opposite edges). An invalid or flat rectangle leaves p.
void mapPointThroughQuad(FloatPoint& p, const FRectF& rect, const Quad& quad);

}  // namespace JQ
