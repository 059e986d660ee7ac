#pragma once
// One flat face of a cube or pyramid in camera space (eye at the origin looking along +z, x
// right, y up): four corners with their projections onto the work area, and the unit normal.

#include <array>
#include <cstdint>

#include "filters/solid/base/vector3.h"

struct GeometryVertex {
    Vector3 point;
    int32_t column = 0;  // work-area column of the projection
    int32_t row = 0;     // work-area row of the projection
};

// The perspective of the solids: the camera distance D and the work area's integer halves.
struct GeometryCamera {
    int32_t distance = 0;
    int32_t halfWidth = 0;
    int32_t halfHeight = 0;

    // column = trunc(D x / z + halfWidth), row = trunc(halfHeight - D y / z); a point at or
    // behind the eye (z <= 0) projects nowhere, and far projections are held to a range an
    // integer keeps.
    bool project(const Vector3& p, GeometryVertex& out) const;
};

struct GeometryFace {
    std::array<GeometryVertex, 4> vertices;
    Vector3 planeNormal;
    float planeDistance = 0.0f;  // -(n . Q0); kept with the plane, not read by the renderer
    Vector3 normal;

    // n = normalize((Q2 - Q1) x (Q1 - Q0)); a zero vector stays zero.
    GeometryFace(const std::array<GeometryVertex, 4>& corners);
};
