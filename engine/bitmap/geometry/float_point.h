#pragma once
// A point of the plane in float coordinates (transforms, gradient geometry).

namespace JQ {

struct FloatPoint {
    float x = 0;
    float y = 0;
};

}  // namespace JQ
