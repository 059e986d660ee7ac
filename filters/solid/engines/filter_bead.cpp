/*
 * Draws one lit sphere per cell by casting a ray through each pixel. getMargins has to run first,
 * because it scales the light vector to the unit length shade relies on. beadBand then sets
 * beadRadius, averages each cell into beadColour and calls shade, which reads these fields;
 * beadColour changes from cell to cell.
 */
#include "filters/solid/engines/filter_bead.h"

#include <algorithm>
#include <cmath>

namespace {

float beadDot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

void FilterBead::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                            int32_t& bandRows, int32_t&) {
    top = 0;
    bottom = beadSize;
    left = 0;
    // The last cell is drawn in full even where it passes the band's edge: width 120 with beadSize
    // 50 gives three cells, the third using columns 100 to 149.
    right = beadSize;
    bandRows = rowsFactor * beadSize;
    light.direction.normalize();
}

bool FilterBead::shade(float x, float y, RGB48& out) const {
    const Vector3 eye(0.0f, 0.0f, 2000.0f);
    Vector3 ray(x, y, -2000.0f);
    ray.normalize();
    const Vector3 fromCentre(eye.x - sphereCentre.x, eye.y - sphereCentre.y,
                             eye.z - sphereCentre.z);
    // The ray has unit length, so the quadratic t * t + b * t + q = 0 has a leading factor of 1. A
    // negative discriminant is a miss, and the smaller root is the side facing the eye.
    const float b = 2.0f * beadDot(ray, fromCentre);
    const float q = beadDot(fromCentre, fromCentre) - beadRadius * beadRadius;
    const float disc = b * b - 4.0f * q;
    if (disc < 0.0f) return false;
    const float t = (-b - std::sqrt(disc)) / 2.0f;
    if (t >= 1e15f) return false;
    Vector3 normal(t * ray.x + fromCentre.x, t * ray.y + fromCentre.y, t * ray.z + fromCentre.z);
    normal.normalize();
    const Vector3& l = light.direction;
    const float nl = beadDot(normal, l);
    const float diffuse = std::max(nl, 0.0f);
    // The light vector mirrored at the surface, with its sign reversed, so that its product with
    // the ray peaks where the reflection points at the eye.
    const Vector3 reflected(l.x - 2.0f * nl * normal.x, l.y - 2.0f * nl * normal.y,
                            l.z - 2.0f * nl * normal.z);
    const float rd = beadDot(reflected, ray);
    const float specular = rd >= 0.0f ? std::pow(rd, shininess) : 0.0f;
    const float ambient[3] = {light.ambient.r, light.ambient.g, light.ambient.b};
    uint16_t words[3];
    for (size_t c = 0; c < 3; ++c) {
        const float value = std::min((specularColour[c] + beadColour[c]) * specular / 3.0f +
                                         (diffuse + ambient[c]) * beadColour[c],
                                     1.0f);
        words[c] = static_cast<uint16_t>(value * 65535.0f);
    }
    out = RGB48(words[0], words[1], words[2]);
    return true;
}

void FilterBead::beadBand(const EffectBand& band) {
    if (band.channels != 3) return;
    const int32_t g = beadSize;
    cellCount = band.width / g + (band.width % g != 0 ? 1 : 0);
    beadRadius = static_cast<float>(g + 1) / 2.0f;
    const float h = static_cast<float>(g) / 2.0f;
    for (int32_t cell = 0; cell < cellCount; ++cell) {
        const int32_t x0 = cell * g;
        CellAverage average;
        // A cell whose first column is not flagged keeps zero averages; it is still drawn, with a
        // black body and opacity 0.
        if (!band.tileFlags || band.tileFlags[x0] != 0)
            average = averageCellBlock(band, x0, 0, g, g);
        for (size_t c = 0; c < 3; ++c)
            beadColour[c] = static_cast<float>(average.colour[c]) / 65535.0f;
        const uint16_t o = average.opacity;
        for (int32_t v = 0; v < g; ++v)
            for (int32_t u = 0; u < g; ++u) {
                const int64_t at = solidAt(band, x0 + u, v);
                const float x = static_cast<float>(u) - h, y = h - static_cast<float>(v);
                RGB48 colour;
                if (!shade(x, y, colour)) {
                    for (size_t c = 0; c < 3; ++c) band.dst[c][at] = 0;
                    band.dstOpacity[at] = transparentBack ? 0 : o;
                    continue;
                }
                uint16_t value[3] = {colour.r, colour.g, colour.b};
                if (keepTexture)
                    for (size_t c = 0; c < 3; ++c)
                        value[c] =
                            static_cast<uint16_t>(0.25f * static_cast<float>(band.dst[c][at]) +
                                                  0.75f * static_cast<float>(value[c]));
                // The depth inside the rim: with g = 50 the radius is 25.5, so u = 0, v = 25 lies
                // 25 out and gets k = 0.5, half weight.
                float k = beadRadius - std::sqrt(x * x + y * y);
                if (k > 1.0f) {
                    for (size_t c = 0; c < 3; ++c) band.dst[c][at] = value[c];
                    band.dstOpacity[at] = o;
                    continue;
                }
                // The eye is at a finite distance, so a ray can hit slightly outside beadRadius,
                // where k is negative; the floor keeps negative values out of the conversions
                // below.
                k = std::max(k, 0.0001f);
                if (transparentBack) {
                    for (size_t c = 0; c < 3; ++c) band.dst[c][at] = value[c];
                    band.dstOpacity[at] = static_cast<uint16_t>(static_cast<float>(o) * k);
                } else {
                    for (size_t c = 0; c < 3; ++c)
                        band.dst[c][at] = static_cast<uint16_t>(static_cast<float>(value[c]) * k);
                    band.dstOpacity[at] = o;
                }
            }
    }
}
