#pragma once
// Anti-aliased scan conversion of float polygons. Every row of the polygon's extent is reported
// left to right, rows top down: single pixels to the pixel callback, runs of equal coverage to
// the run callback. Coverage is the exact covered area of the pixel (x, y)-(x + 1, y + 1) in
// 1/65536, limited to 0xFFFF; columns with coverage 0 are reported too, callers skip them.
// Points that are not finite, or further than 2^30 from the origin, give no callback at all.
// A row wider than the converter's limit throws JQ::Err 100001 before anything is allocated.

#include <cstdint>

#include "engine/bitmap/geometry/tmp_polygon.h"

// (user, x, y, coverage)
using SpanPixelFn = void (*)(void* user, int x, int y, int coverage);
// (user, first x, end x exclusive, y, coverage)
using SpanRunFn = void (*)(void* user, int xStart, int xEnd, int y, int coverage);

// One closed polygon. nonZero fills regions entered through a downward edge (the winding walk
// starts a span at an edge running to growing y), otherwise even-odd. `ignored` is unused.
void fillPolygonSpans(const TmpPolygon& polygon, SpanPixelFn pixel, SpanRunFn run, void* user,
                      int ignored, bool nonZero);

// A set of closed polygons filled together (an outline with holes). With nonZero, spans start
// at upward edges: the orientation of glyph outlines.
void fillOutlineSpans(const TmpPolyPolygon& polygons, SpanPixelFn pixel, SpanRunFn run, void* user,
                      int ignored, bool nonZero);

// fillPolygonSpans for the small faces of the 3D renderers: up to five edges and a row of up
// to 3000 columns need no allocation. Larger polygons are converted in full, as
// fillPolygonSpans does, instead of losing edges.
void fillShapeSpans(const TmpPolygon& polygon, SpanPixelFn pixel, SpanRunFn run, void* user,
                    int ignored, bool nonZero);
