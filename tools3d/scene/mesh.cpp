#include "tools3d/scene/mesh.h"

namespace {

Vector3 meshSub(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vector3 meshCross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float meshDot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

MeshFace::MeshFace(const MeshVertex& v0, const MeshVertex& v1, const MeshVertex& v2,
                   const MeshVertex& v3)
    : vertex{v0, v1, v2, v3} {
    const Vector3 c =
        meshCross(meshSub(v1.position, v0.position), meshSub(v2.position, v1.position));
    faceNormal = Vector3(-c.x, -c.y, -c.z);
    faceNormal.normalize();
    normal = faceNormal;
    planeD = -meshDot(normal, v0.position);
}

void MeshFace::updatePlane() {
    Vector3 n = meshCross(meshSub(vertex[2].position, vertex[1].position),
                          meshSub(vertex[1].position, vertex[0].position));
    n.normalize();
    normal = n;
    planeD = -meshDot(n, vertex[0].position);
    faceNormal = n;
}

int32_t primitiveMesh(int32_t primitive, float t, float a, MeshFaceShape (&out)[8]) {
    constexpr float k13 = 1.0f / 3.0f;
    constexpr float k23 = 2.0f / 3.0f;
    using V = MeshVertex;
    int32_t n = 0;
    auto face = [&](V v0, V v1, V v2, V v3, float ax, float ay, float az, bool drawn = true) {
        out[n++] = MeshFaceShape{{v0, v1, v2, v3}, {ax, ay, az}, drawn};
    };
    switch (primitive) {
        case 1:  // cube: the centre and edge cells of a 3 x 3 net, no back face
            face(V(-t, t, -t, k13, k13), V(-t, -t, -t, k13, k23), V(t, -t, -t, k23, k23),
                 V(t, t, -t, k23, k13), 0, 0, 0);
            face(V(-t, t, t, k13, 0), V(-t, t, -t, k13, k13), V(t, t, -t, k23, k13),
                 V(t, t, t, k23, 0), 90, 0, 0);
            face(V(-t, -t, -t, k13, k23), V(-t, -t, t, k13, 1), V(t, -t, t, k23, 1),
                 V(t, -t, -t, k23, k23), -90, 0, 0);
            face(V(-t, t, t, 0, k13), V(-t, -t, t, 0, k23), V(-t, -t, -t, k13, k23),
                 V(-t, t, -t, k13, k13), 0, -90, 0);
            face(V(t, t, -t, k23, k13), V(t, -t, -t, k23, k23), V(t, -t, t, 1, k23),
                 V(t, t, t, 1, k13), 0, 90, 0);
            break;
        case 2: {  // triangular pyramid; the back side sizes the output but is not drawn
            const float ax = 0, ay = t, az = 0;
            face(V(ax, ay, az, 0.5f, k13), V(-t, -t, t, k13, k23), V(t, -t, t, k23, k23),
                 V(ax, ay, az, 0.5f, k13), 0, 0, 0, false);
            face(V(0, -t, -t, 0.5f, 0), V(-t, -t, t, 0, 1), V(t, -t, t, 1, 1),
                 V(0, -t, -t, 0.5f, 0), -90, 0, 0);
            face(V(ax, ay, az, 0.5f, 0), V(-t, -t, t, 0, 1), V(0, -t, -t, 0.5f, 1),
                 V(ax, ay, az, 0.5f, 0), 0, 45, 0);
            face(V(ax, ay, az, 0.5f, 0), V(0, -t, -t, 0.5f, 1), V(t, -t, t, 1, 1),
                 V(ax, ay, az, 0.5f, 0), 0, 45, 0);
            break;
        }
        case 3: {  // square pyramid: every side maps the whole picture, apex at its top edge
            const V p1(-t, -t, -t, 0, 0), p2(t, -t, -t, 0, 0), p3(t, -t, t, 0, 0),
                p4(-t, -t, t, 0, 0);
            auto at = [](V v, float u, float vv) {
                v.u = u;
                v.v = vv;
                return v;
            };
            const V apex(0, t, 0, 0, 0);
            face(at(apex, 0, 0), at(p1, 0, 1), at(p2, 1, 1), at(apex, 1, 0), 45, 0, 0);
            face(at(apex, 0, 0), at(p4, 0, 1), at(p1, 1, 1), at(apex, 1, 0), 0, 90, 45);
            face(at(apex, 0, 0), at(p2, 0, 1), at(p3, 1, 1), at(apex, 1, 0), 0, 90, 45);
            face(at(apex, 0, 0), at(p3, 0, 1), at(p4, 1, 1), at(apex, 1, 0), 0, 180, 45);
            face(at(p1, 0, 0), at(p4, 0, 1), at(p3, 1, 1), at(p2, 1, 0), -90, 0, 0);
            break;
        }
        case 4: {  // octahedron: the equator's corners are a from the axis
            auto q = [](float x, float y, float z, float u, float v) { return V(x, y, z, u, v); };
            const float top = t, bottom = -t;
            struct P {
                float x, y, z;
            };
            const P T{0, top, 0}, D{0, bottom, 0}, E1{-a, 0, -a}, E2{a, 0, -a}, E3{a, 0, a},
                E4{-a, 0, a};
            auto tri = [&](P p0, P p1, P p2, float ax, float ay, float az) {
                face(q(p0.x, p0.y, p0.z, 0, 0), q(p1.x, p1.y, p1.z, 0, 1),
                     q(p2.x, p2.y, p2.z, 1, 1), q(p0.x, p0.y, p0.z, 1, 0), ax, ay, az);
            };
            tri(T, E1, E2, 45, 0, 0);
            tri(T, E4, E1, 0, 90, 45);
            tri(T, E2, E3, 0, 90, 45);
            tri(T, E3, E4, 0, 180, 45);
            tri(D, E2, E1, -225, 0, 0);
            tri(D, E1, E4, 0, 90, 225);
            tri(D, E3, E2, 0, 90, 225);
            tri(D, E4, E3, 0, 180, 45);
            break;
        }
        case 6:  // plate, facing the eye
            face(V(-t, t, 0, 0, 0), V(-t, -t, 0, 0, 1), V(t, -t, 0, 1, 1), V(t, t, 0, 1, 0), 0, 0,
                 0);
            break;
        case 7:  // triangle plate
            face(V(0, t, 0, 0, 0), V(-t, -t, 0, 0, 1), V(t, -t, 0, 1, 1), V(0, t, 0, 1, 0), 0, 0,
                 0);
            break;
        default:
            break;
    }
    return n;
}
