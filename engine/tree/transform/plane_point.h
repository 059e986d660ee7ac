#pragma once
// A layer's point in the coordinates of one of its companion planes (opacity plane, mask).

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

inline IntPoint pointInPlane(const FBitmap& plane, IntPoint p) {
    return {p.x - plane.offset.x, p.y - plane.offset.y};
}

}  // namespace JQ
