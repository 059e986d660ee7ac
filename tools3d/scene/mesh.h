#pragma once
// Corners and faces of the polyhedral primitives, and the meshes of the mapping tool's
// primitives in model space (x right, y up, z away from the viewer).

#include <cstdint>

#include "engine/bitmap/runtime/jq_array.h"
#include "filters/solid/base/vector3.h"

struct MeshVertex {
    // Model coordinates, then eye coordinates once transformed and moved by the eye distance.
    Vector3 position;
    int32_t screenX = 0;
    int32_t screenY = 0;
    // Texture coordinates in 0..1; v = 0 is the picture's top row.
    float u = 0.0f;
    float v = 0.0f;

    MeshVertex() = default;
    MeshVertex(float x, float y, float z, float uValue, float vValue)
        : position(x, y, z), u(uValue), v(vValue) {}
};

// A quadrilateral; a triangle repeats its first vertex as the fourth.
struct MeshFace {
    MeshVertex vertex[4];
    Vector3 normal;  // unit, out of the solid for every drawn face
    float planeD = 0.0f;
    // The same normal again: the renderer's back-face test reads this copy.
    Vector3 faceNormal;
    // Degrees about x, y, z that turn the face towards the x-y plane for the inverse mapping.
    float faceAngles[3] = {0.0f, 0.0f, 0.0f};

    MeshFace() = default;
    // Normal from the corners' positions, planeD through the first one, angles zero.
    MeshFace(const MeshVertex& v0, const MeshVertex& v1, const MeshVertex& v2,
             const MeshVertex& v3);
    // Recomputes normal, planeD and faceNormal from the first three corners.
    void updatePlane();
};

using MeshFaceList = JQ::Array<MeshFace>;

// One face of a primitive's mesh in model space with the angles its renderer draws it with;
// drawn is false for the triangular pyramid's back side (kept for sizing only).
struct MeshFaceShape {
    MeshVertex vertex[4];
    float faceAngles[3];
    bool drawn;
};

// The faces of primitive 1-4, 6 or 7 with half size t (the octahedron's equator also uses a);
// returns the count written into out (at most 8), 0 for the sphere, the disc and others.
int32_t primitiveMesh(int32_t primitive, float t, float a, MeshFaceShape (&out)[8]);
