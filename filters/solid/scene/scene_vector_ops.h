#pragma once
// The vector arithmetic the lighting and solid engines shade with, in single precision as their
// formulas are defined.

#include "filters/solid/base/vector3.h"

inline Vector3 sceneAdd(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 sceneSub(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 sceneScale(const Vector3& a, float k) {
    return {a.x * k, a.y * k, a.z * k};
}
inline float sceneDot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector3 sceneCross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vector3 sceneNormalized(Vector3 v) {
    v.normalize();
    return v;
}
