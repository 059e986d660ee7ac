#pragma once
// A point or direction of the 3D effect engines: three single-precision components, so the
// shading formulas round exactly as the engines' float arithmetic expects.

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    // Divides the components by the length; a zero vector stays as it is.
    void normalize();
};
