#pragma once
// Antialiased polygon fills of a colour into a layer and its opacity plane. Fully covered runs
// are written as row fills; partly covered pixels mix the colour in by their coverage.

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/values/pix_vec.h"

namespace JQ {

// One polygon through the polygon scan converter. setting1 and setting2 are the converter's
// own settings, passed through (setting2 non-zero: non-zero winding).
void fillPolygon(FBitmap& target, const TmpPolygon& polygon, const PixVec& colour, int32_t setting1,
                 bool invalidate, int32_t setting2);

// Several polygons filled together through the outline converter, so holes stay open.
void fillPolyPolygon(FBitmap& target, const TmpPolyPolygon& polygons, const PixVec& colour,
                     int32_t setting1, bool invalidate, int32_t setting2);

// The corner the converter's coordinates count from for polygons of these bounds: one pixel
// above and left, truncated toward zero; false when the bounds are empty or too far out.
bool fillOriginOf(const FRectF& bounds, IntPoint& origin);

// The mix of one pixel with coverage c (1 .. 0xFFFF) into the layer and its opacity plane.
void fillCoveredPixel(FBitmap& target, IntPoint p, int32_t coverage, const PixVec& colour,
                      bool invalidate);

}  // namespace JQ
