#pragma once
// The inside of the paths a view shows, inverted in a band of a bottom-up 24-bit image before it
// is put on the screen: each path's polygons fill by the alternate (even-odd) rule, and where
// several paths cover a pixel it is still inverted once.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/bitmap/geometry/tmp_polygon.h"

namespace JQ {

// bits holds height rows of stride bytes, bottom row first; its top-left pixel is view pixel at.
// A pixel is inside when its centre is. Each entry of areas is one path, in view pixels.
void invertPathAreas(std::span<uint8_t> bits, int32_t stride, int32_t width, int32_t height,
                     IntPoint at, const std::vector<TmpPolyPolygon>& areas);

}  // namespace JQ
