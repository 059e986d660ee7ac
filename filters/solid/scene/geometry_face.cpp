/*
 * Projects camera-space corners onto work-area pixels and derives a face's plane from its first
 * three corners, so the order of the corners decides which way the normal points.
 */
#include "filters/solid/scene/geometry_face.h"

#include <algorithm>
#include <cmath>

#include "filters/solid/scene/scene_vector_ops.h"

namespace {

// Projections beyond this many pixels are off every buffer; holding them here keeps the
// truncation to int32 defined.
constexpr float kGeometryProjectionLimit = 1.0e8f;

int32_t geometryTruncated(float v) {
    return static_cast<int32_t>(std::clamp(v, -kGeometryProjectionLimit, kGeometryProjectionLimit));
}

}  // namespace

bool GeometryCamera::project(const Vector3& p, GeometryVertex& out) const {
    out.point = p;
    // Negated so that a NaN depth is refused as well. By then out.point is set, but column and row
    // keep what they held before.
    if (!(p.z > 0.0f)) return false;
    const auto d = static_cast<float>(distance);
    out.column = geometryTruncated(d * p.x / p.z + static_cast<float>(halfWidth));
    out.row = geometryTruncated(static_cast<float>(halfHeight) - d * p.y / p.z);
    return true;
}

GeometryFace::GeometryFace(const std::array<GeometryVertex, 4>& corners) : vertices(corners) {
    const Vector3& q0 = corners[0].point;
    const Vector3& q1 = corners[1].point;
    const Vector3& q2 = corners[2].point;
    normal = sceneNormalized(sceneCross(sceneSub(q2, q1), sceneSub(q1, q0)));
    planeNormal = normal;
    planeDistance = -sceneDot(normal, q0);
}
