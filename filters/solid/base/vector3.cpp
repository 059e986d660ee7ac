/*
 * Scales a vector to unit length, leaving a zero vector alone to avoid dividing by zero.
 */
#include "filters/solid/base/vector3.h"

#include <cmath>

void Vector3::normalize() {
    const float squared = x * x + y * y + z * z;
    if (squared == 0.0f) {
        return;
    }
    const float length = std::sqrt(squared);
    x /= length;
    y /= length;
    z /= length;
}
