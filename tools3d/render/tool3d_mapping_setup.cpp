// The renderer's set-up: the scene's sizes, repeats, view trigonometry and output size.
#include <algorithm>
#include <cmath>
#include <limits>

#include "tools3d/render/tool3d_mapping.h"

namespace {

// Degrees to radians with pi taken as 3.1415927.
constexpr double kSetupDegree = 0.01745329277777778;

}  // namespace

Tool3DMapping::Tool3DMapping() {
    setUp(0, {400, 400}, Vector3(0, 0, 0), 4, true, JQ::FColor16(0, 0, 0, 0xFFFF), Light3D{}, 0, 0,
          nullptr);
}

void Tool3DMapping::setSize(int32_t w, int32_t h) {
    width = outWidth = w;
    height = outHeight = h;
}

void Tool3DMapping::setUp(int32_t primitiveIndex, IntPoint requested, Vector3 angles, int32_t tiles,
                          bool tiled, JQ::FColor16 base, const Light3D& sceneLight,
                          int32_t texWidth, int32_t texHeight, TexturePicture pixels) {
    primitive = primitiveIndex;
    tileCount = primitiveIndex == 0 ? std::clamp(tiles, 2, 20) : std::clamp(tiles, 1, 96);
    setSize(requested.x, requested.y);
    tiltAngle = angles.x;
    turnAngle = angles.y;
    rollAngle = angles.z;
    tileMode = tiled;
    baseColor = base;
    baseColor8[0] = static_cast<uint16_t>(base.red >> 8);
    baseColor8[1] = static_cast<uint16_t>(base.green >> 8);
    baseColor8[2] = static_cast<uint16_t>(base.blue >> 8);
    baseColor8[3] = 255;
    light = sceneLight;
    texturePicture = std::move(pixels);
    // A picture smaller than its stated size is not used, so no fetch can read past it.
    const bool fits = texturePicture && texWidth > 0 && texHeight > 0 &&
                      texturePicture->size() >=
                          static_cast<size_t>(texWidth) * static_cast<size_t>(texHeight) * 4;
    textureWidth = fits ? texWidth : 0;
    textureHeight = fits ? texHeight : 0;
    texturePixels = fits ? texturePicture->data() : nullptr;
    centerX = static_cast<float>(outWidth) * 0.5f;
    centerY = static_cast<float>(outHeight) * 0.5f;
    const float a[6] = {tiltAngle, turnAngle, rollAngle, -tiltAngle, -turnAngle, -rollAngle};
    for (int i = 0; i < 6; ++i) {
        viewTrig[2 * i] = std::sin(a[i] * kSetupDegree);
        viewTrig[2 * i + 1] = std::cos(a[i] * kSetupDegree);
    }
    light.direction = light.position;
    const Vector3& d = light.direction;
    if (d.x * d.x + d.y * d.y + d.z * d.z != 0.0f) light.direction.normalize();
    if (textureWidth == 0 || textureHeight == 0 || texturePixels == nullptr) return;
    sizePrimitive();
    centerX = static_cast<float>(outWidth) * 0.5f;
    centerY = static_cast<float>(outHeight) * 0.5f;
}

void Tool3DMapping::sizePrimitive() {
    static constexpr float kFactor[8] = {0.85f, 0.7f, 0.9f, 0.95f, 0.95f, 0.0f, 0.95f, 0.9f};
    if (primitive < 0 || primitive > 7 || primitive == 5) return;  // the disc sizes itself
    const int32_t m = std::min(outWidth, outHeight);
    size = kFactor[primitive] * static_cast<float>(m);
    const float t = (size - 1.0f) * 0.5f;
    float n = 0;
    if (primitive == 0) {
        n = static_cast<float>(tileCount);
    } else {
        n = static_cast<float>(tileCount + 4) * 0.2f;
        if (primitive == 1) n *= 3.0f;
    }
    const float tw = static_cast<float>(textureWidth);
    const float th = static_cast<float>(textureHeight);
    if (textureWidth > textureHeight) {
        repeatU = n;
        repeatV = n * tw / th;
    } else {
        repeatU = n * th / tw;
        repeatV = n;
    }
    if (primitive == 0) {
        offsetU = (static_cast<float>(truncToInt(repeatU)) + 0.5f) / repeatU - 1.0f;
        offsetV = (static_cast<float>(truncToInt(repeatV) / 2) + 0.5f) / repeatV - 0.5f;
        return;
    }
    halfSizeX = primitive == 4 ? t * 0.70711356f : t;
    halfSizeY = t;
    eyeDistance = primitive == 6 ? 5.0f * t : 15.0f * halfSizeX;

    // The output: symmetric about the requested centre, wide enough for every projected corner.
    const int32_t cx = outWidth / 2;
    const int32_t cy = outHeight / 2;
    MeshFaceShape faces[8];
    const int32_t count = primitiveMesh(primitive, t, halfSizeX, faces);
    int32_t minX = std::numeric_limits<int32_t>::max(), maxX = std::numeric_limits<int32_t>::min();
    int32_t minY = minX, maxY = maxX;
    for (int32_t f = 0; f < count; ++f) {
        for (const MeshVertex& v : faces[f].vertex) {
            Vector3 p = v.position;
            transform(p);
            p.z += eyeDistance;
            const IntPoint s = project(p);
            minX = std::min(minX, s.x);
            maxX = std::max(maxX, s.x);
            minY = std::min(minY, s.y);
            maxY = std::max(maxY, s.y);
        }
    }
    if (count == 0) return;
    auto span = [](int32_t c, int32_t lo, int32_t hi) {
        const int64_t w = 2 * std::max(std::llabs(int64_t{c} - hi), std::llabs(int64_t{c} - lo));
        return static_cast<int32_t>(std::min<int64_t>(w, std::numeric_limits<int32_t>::max()));
    };
    setSize(span(cx, minX, maxX), span(cy, minY, maxY));
}

IntPoint Tool3DMapping::project(const Vector3& p) const {
    const float sx = p.x * eyeDistance / p.z + centerX;
    const float sy = centerY - eyeDistance * p.y / p.z;
    return {truncToInt(sx), truncToInt(sy)};
}

BoundRect Tool3DMapping::faceBounds(const MeshVertex (&v)[4]) const {
    BoundRect r;
    r.left = r.right = v[0].screenX;
    r.top = r.bottom = v[0].screenY;
    for (const MeshVertex& c : v) {
        r.left = std::min(r.left, c.screenX);
        r.right = std::max(r.right, c.screenX);
        r.top = std::min(r.top, c.screenY);
        r.bottom = std::max(r.bottom, c.screenY);
    }
    r.setValid(true);
    return r;
}

void Tool3DMapping::clearBuffer() {
    const size_t bytes = static_cast<size_t>(std::max(outWidth, 0)) *
                         static_cast<size_t>(std::max(outHeight, 0)) * 4;
    // One pass of zeros whether the buffer grows or not.
    pixelBuffer.assign(std::max(pixelBuffer.size(), bytes), uint8_t{0});
}
