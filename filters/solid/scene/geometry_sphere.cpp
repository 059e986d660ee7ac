// Spheres of the 3D geometry engine: each pixel of the cell casts a ray from the eye at
// (0, 0, 2000) towards the sphere about the origin, and the hit is shaded by the solid's light
// with a highlight; the rim blends with what lies below by the pixel's distance inside the disc.

#include <algorithm>
#include <cmath>

#include "filters/solid/scene/filter_3d_geometry.h"
#include "filters/solid/scene/scene_vector_ops.h"

namespace {

constexpr float kSphereMissDistance = 1e15f;
constexpr float kSphereLeastCoverage = 0.0001f;
constexpr float kSphereThird = 0.33333334f;

}  // namespace

float Filter3DGeometry::highlight() const {
    const Vector3& l = light.direction;
    const Vector3 r = sceneSub(l, sceneScale(surfaceNormal, 2.0f * sceneDot(l, surfaceNormal)));
    const float q = sceneDot(r, rayDirection);
    if (q < 0.001f) return 0.0f;
    float h = 1.0f;
    const auto times = static_cast<int32_t>(sphere.highlightExponent);
    for (int32_t n = 0; n < times; ++n) {
        h *= q;
        if (h < 1e-8f) break;
    }
    return h;
}

void Filter3DGeometry::drawSphere(const GeometrySolid& solid, const GeometryBand& band) {
    sphere.colourFactors = {solidColour.red * kWordScale, solidColour.green * kWordScale,
                            solidColour.blue * kWordScale};
    sphere.radius = static_cast<float>(solid.size) * 0.5f;
    const float c = static_cast<float>(solid.size - 1) * 0.5f;
    const float r = sphere.radius;
    const Vector3 eye{0.0f, 0.0f, kEyeDistance};
    const Vector3 toEye = sceneSub(eye, sphere.centre);
    const size_t channels = std::min<size_t>(band.result.size(), 3);
    // Rays farther than this from the cell's centre miss: the silhouette seen from the eye is
    // r (1 + r^2 / 8e6) at most; twice that growth and 3 pixels keep clear of rounding.
    const float reach = r * (1.0f + r * r / 4.0e6f) + 3.0f;
    for (int32_t i = 0; i < cellSize; ++i) {
        for (int32_t j = 0; j < cellSize; ++j) {
            const int64_t x = int64_t{solid.px} + j, y = int64_t{solid.py} + i;
            if (!band.holds(x, y)) continue;
            const float dx = static_cast<float>(j) - c, dy = c - static_cast<float>(i);
            if (dx * dx + dy * dy > reach * reach) continue;
            rayDirection = sceneNormalized({dx, dy, -kEyeDistance});
            const float b = 2.0f * sceneDot(rayDirection, toEye);
            const float k = sceneDot(toEye, toEye) - r * r;
            const float disc = b * b - 4.0f * k;
            if (disc < 0.0f) continue;
            const float s = (-b - std::sqrt(disc)) * 0.5f;
            if (s >= kSphereMissDistance) continue;
            const Vector3 hit = sceneAdd(eye, sceneScale(rayDirection, s));
            surfaceNormal = sceneNormalized(sceneSub(hit, sphere.centre));
            const float diffuse = std::max(0.0f, sceneDot(light.direction, surfaceNormal));
            const float h = highlight();
            std::array<uint16_t, 3> colour{};
            for (size_t n = 0; n < 3; ++n) {
                const float lf = light.colourFactors[n], sf = sphere.colourFactors[n];
                const float v = (lf * diffuse + light.ambientFactors[n]) * sf +
                                h * lf * (sf + sphere.highlightFactors[n]) * kSphereThird;
                colour[n] = static_cast<uint16_t>(std::min(v, 1.0f) * 65535.0f);
            }
            shadedColour = RGB48(colour[0], colour[1], colour[2]);
            const float e = r - std::sqrt(dx * dx + dy * dy);
            const int64_t at = band.at(x, y);
            uint16_t& opacity = band.resultOpacity[at];
            if (e > 1.0f) {
                for (size_t n = 0; n < channels; ++n) band.result[n][at] = colour[n];
                opacity = 0xFFFF;
                continue;
            }
            const float a = std::max(e, kSphereLeastCoverage);
            for (size_t n = 0; n < channels; ++n) {
                uint16_t& v = band.result[n][at];
                v = static_cast<uint16_t>(a * colour[n] + (1.0f - a) * v);
            }
            opacity = static_cast<uint16_t>((1.0f - a) * opacity + a * 65535.0f);
        }
    }
}
