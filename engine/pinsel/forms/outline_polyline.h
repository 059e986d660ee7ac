#pragma once
// The outline of a polyline drawn with a half-width on each side: one closed quadrilateral per
// segment, extended on the outer side of each turn by a mitred join (at most ten half-widths from
// the vertex). "Left" of a segment with direction (dx, dy) is along (-dy, dx).

#include "engine/bitmap/geometry/tmp_polygon.h"

namespace JQ::Pinsel {

// Appends one closed polygon per segment. Repeated points make no segment; a point that goes
// on or back along the previous segment's line lengthens or shortens that segment. An open
// polyline has butt ends; a closed one is joined at every vertex.
void outlinePolyline(TmpPolyPolygon& out, const TmpPolygon& line, float left, float right);

}  // namespace JQ::Pinsel
