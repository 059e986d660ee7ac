// The text renderer's parameters, target, per-pixel pipeline and coverage pass.
#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "engine/bitmap/runtime/jq_err.h"
#include "platform/host/native_glyph_face.h"
#include "tools3d/render/tool3d_mapping.h"
#include "tools3d/text/tool3d_string.h"

namespace {

constexpr float kTextInv255 = 0.003921569f;
// pixel() takes a smaller depth as nearer, so this value puts front pixels before later ones,
// which then only fill the coverage left open.
constexpr float kTextFrontDepth = -900000.0f;

}  // namespace

Tool3DString::Tool3DString() {
    for (int i = 0; i < 4; ++i) quad.add({0, 0});
}

Tool3DString::~Tool3DString() = default;

void Tool3DString::setParams(const Tool3DStringParams& p) {
    if (&p.text != &text) text = p.text;
    if (&p.faceName != &faceName) faceName = p.faceName;
    italic = p.italic;
    textureWidth = p.textureWidth;
    textureHeight = p.textureHeight;
    texturePicture = p.texturePixels;
    // A bare pointer into the picture texturePicture refers to, so the two must change together;
    // null makes fetchTexel() answer the base colour. At 4 bytes a texel, 256 by 256 needs 262144
    // bytes.
    texturePixels = texturePicture ? texturePicture->data() : nullptr;
    // A picture smaller than its sizes promise is not read.
    if (texturePicture &&
        (textureWidth <= 0 || textureHeight <= 0 ||
         int64_t{textureWidth} * textureHeight * 4 > static_cast<int64_t>(texturePicture->size())))
        texturePixels = nullptr;
    tileMode = p.tileMode;
    mappingType = p.mappingType;
    thickness = p.thickness;
    tiltAngle = p.tiltAngle;
    turnAngle = p.turnAngle;
    rollAngle = p.rollAngle;
    light = p.light;
    std::copy(std::begin(p.baseColor), std::end(p.baseColor), std::begin(baseColor));
    width = truncToInt(static_cast<double>(p.width) * 2.5);
    height = truncToInt(static_cast<double>(p.height) * 2.5);
    centerX = static_cast<float>(width) * 0.5f;
    centerY = static_cast<float>(height) * 0.5f;
    focal = 3000.0f;
    pointSize = 2000;
    light.direction = light.position;
    light.direction.normalize();
}

// Only the coverage plane is cleared: coverage 0 marks a pixel as untouched, and pixel() then
// replaces its colour and depth without reading them. A target no larger than the last allocation
// reuses its buffers.
void Tool3DString::prepareTarget(int32_t size) {
    size = std::max(size, 0);
    const int64_t side = size;
    // Beyond this side the buffers' sizes leave 64 bits; no such target can be had anyway.
    constexpr int64_t kLargestSide = int64_t{1} << 20;
    if (side > kLargestSide) {
        colorBuffer.clear();
        depthBuffer.clear();
        targetCapacity = 0;
        targetWidth = targetHeight = 0;
        rows = 0;
        JQ::throwError(JQ::errMemory);
    }
    targetWidth = targetHeight = size;
    // Rows are padded to a multiple of 4 bytes: a side of 5 needs 15 and gets 16.
    colorStride = (side * 3 + 3) / 4 * 4;
    colorSize = colorStride * side;
    coverageSize = side * side;
    try {
        if (targetCapacity < side * side) {
            colorBuffer.clear();
            colorBuffer.shrink_to_fit();
            depthBuffer.clear();
            depthBuffer.shrink_to_fit();
            depthBuffer.resize(static_cast<size_t>(side * side));
            colorBuffer.resize(static_cast<size_t>(colorSize + coverageSize));
            // Coverage lies behind the colour rows in one block. The offset stays that of the last
            // allocation, so a smaller target reusing the block still finds its coverage there,
            // beyond its shorter colour area.
            coverageOffset_ = colorSize;
            targetCapacity = side * side;
        }
    } catch (const std::exception&) {  // bad_alloc, or length_error beyond any block
        colorBuffer.clear();
        depthBuffer.clear();
        targetCapacity = 0;
        targetWidth = targetHeight = 0;
        rows = 0;
        JQ::throwError(JQ::errMemory);
    }
    std::fill_n(colorBuffer.begin() + coverageOffset_, coverageSize, uint8_t{0});
    minRow = 100000;
    maxRow = -100000;
    rowStep = 1;
    rows = size;
}

// Turns a surface point back into the text's own axes and scales it to texels. Taking focal off z
// comes first, and the rotations do not commute, so the order must stay. An image box of zero
// width or height gives a value that is not finite, which sample() answers with the base colour.
void Tool3DString::pictureCoordinates(const Vector3& q, float& u, float& v) const {
    float x = q.x, y = q.y, z = q.z - focal;
    // -roll about z, -tilt about x, -turn about y.
    const float x1 = x * trig[11] + y * trig[10];
    const float y1 = y * trig[11] - x * trig[10];
    const float y2 = z * trig[6] + y1 * trig[7];
    const float z2 = z * trig[7] - y1 * trig[6];
    const float x3 = x1 * trig[9] - z2 * trig[8];
    x = x3;
    y = y2;
    float up = x - static_cast<float>(imageLeft);
    float vp = y - static_cast<float>(imageTop);
    const float boxW = static_cast<float>(imageWidth), boxH = static_cast<float>(imageHeight);
    if (tileMode) {
        up = std::fmod(up, boxW);
        if (up < 0.0f) up += boxW;
        vp = std::fmod(vp, boxH);
        if (vp < 0.0f) vp += boxH;
    }
    u = static_cast<float>(textureWidth) * up / boxW;
    v = vp * static_cast<float>(textureHeight) / boxH;
}

void Tool3DString::fetchTexel(int32_t i, int32_t j, uint8_t (&out)[4]) const {
    auto base = [&] {
        for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(baseColor[c] >> 8);
        out[3] = 255;
    };
    // Tiling repeats after side - 1 texels: with side 256, index 255 becomes 0 and -1 becomes 254.
    // Without tiling, 255 already counts as outside and gives the base colour.
    auto wrap = [&](int32_t& k, int32_t side) {
        if (k < 0) {
            if (!tileMode) return false;
            k += side - 1;
        }
        if (k >= side - 1) {
            if (!tileMode) return false;
            k += 1 - side;
        }
        // Far outside the period a single wrap still misses the picture.
        return k >= 0 && k < side;
    };
    if (texturePixels == nullptr || !wrap(i, textureWidth) || !wrap(j, textureHeight)) {
        base();
        return;
    }
    const uint8_t* p = texturePixels + (static_cast<int64_t>(i) + int64_t{textureWidth} * j) * 4;
    std::copy(p, p + 4, out);
}

// The range test is written negated so that NaN fails it too, and it precedes the conversion to
// int32_t, which 1e9 still fits.
int32_t Tool3DString::sample(float u, float v, uint8_t (&out)[3]) const {
    Texel t[4];
    // Positions that are not finite (or beyond any picture) give the base texel.
    if (!(std::fabs(u) < 1.0e9f) || !(std::fabs(v) < 1.0e9f)) {
        for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(baseColor[c] >> 8);
        return 255;
    }
    const int32_t i = Tool3DMapping::floorToInt(u), j = Tool3DMapping::floorToInt(v);
    const float fx = u - static_cast<float>(i), fy = v - static_cast<float>(j);
    const int32_t at[4][2] = {{i, j}, {i + 1, j}, {i, j + 1}, {i + 1, j + 1}};
    for (int k = 0; k < 4; ++k) {
        uint8_t b[4];
        fetchTexel(at[k][0], at[k][1], b);
        t[k] = {b[0], b[1], b[2], b[3]};
    }
    return blendTexels(t, fx, fy, out);
}

void Tool3DString::lightSample(uint8_t (&c)[3], int32_t alpha) const {
    if (alpha != 255) {
        const float k = static_cast<float>(alpha) * kTextInv255;
        for (int i = 0; i < 3; ++i)
            c[i] = static_cast<uint8_t>(truncToInt(
                (1.0f - k) * static_cast<float>(baseColor[i] >> 8) + k * static_cast<float>(c[i])));
    }
    // A negative diffuse counts as 0, leaving the ambient part and a fixed tenth of the light's
    // colour. With diffuse 0.8, light 1 and ambient 0, a texel of 102 gives 0.4 + 0.1 = 0.5,
    // stored as 127.
    const float shade = std::max(0.0f, diffuse * 1.25f);
    const float colour[3] = {light.color.r, light.color.g, light.color.b};
    const float ambient[3] = {light.ambient.r, light.ambient.g, light.ambient.b};
    for (int i = 0; i < 3; ++i) {
        float value =
            (shade * colour[i] + ambient[i]) * static_cast<float>(c[i]) / 255.0f + colour[i] * 0.1f;
        value = std::min(value, 1.0f);
        c[i] = static_cast<uint8_t>(std::clamp(truncToInt(value * 255.0f), 0, 255));
    }
}

void Tool3DString::pixel(int32_t x, int32_t y, int32_t cv) {
    if (x < 0 || x >= targetWidth || y < 0 || y >= rows) return;
    const int32_t r = rows - 1 - y;
    uint8_t& a = coverageRow(r)[x];
    float& stored = depthBuffer[static_cast<size_t>(int64_t{r} * targetWidth + x)];

    // The ray from the origin through the pixel is cut with the plane by solving for k: plane (0,
    // 0, 1, -3000) with focal 3000 gives k = 1. A ray parallel to the plane (s = 0) gets a far
    // depth instead.
    const Vector3 d(static_cast<float>(x) - centerX, static_cast<float>(y) - centerY, focal);
    const float s = plane[0] * d.x + plane[1] * d.y + plane[2] * d.z;
    Vector3 p(0, 0, 100000.0f);
    if (s != 0.0f) {
        const float k = -(plane[3] / s);
        p = Vector3(k * d.x, k * d.y, k * d.z);
    }
    float z = p.z;
    if (!frontPass) z = std::clamp(z, zMin, zMax);

    // Mode 1 paints over what is there, mode 2 fills in behind it. An untouched pixel takes its
    // depth without a comparison, as the buffer may hold an earlier target's values. Up to 1
    // behind the stored depth still paints in mode 1, and the nearer depth stays.
    int mode = 1;
    if (a == 0) {
        stored = frontPass ? kTextFrontDepth : z;
    } else if (frontPass) {
        stored = kTextFrontDepth;
    } else if (stored >= z) {
        stored = z;
    } else if (z - stored <= 1.0f) {
        mode = 1;
    } else {
        if (a == 255) return;
        mode = 2;
    }
    minRow = std::min(minRow, r);
    maxRow = std::max(maxRow, r);

    float u = 0, v = 0;
    pictureCoordinates(Vector3(p.x, p.y, z), u, v);
    uint8_t c[3];
    const int32_t alpha = sample(u, v, c);
    lightSample(c, alpha);

    // The + 1 keeps a small cv from ending as 0, which would mean untouched: 1 gives 1, 32768
    // gives 128, and 65535 is held at 255.
    int32_t t = std::min(cv * 255 / 65535 + 1, 255);
    uint8_t* bgr = colorRow(r) + int64_t{x} * 3;
    if (a == 0 || (cv == 65535 && mode == 1)) {
        a = static_cast<uint8_t>(t);
        bgr[0] = c[2];
        bgr[1] = c[1];
        bgr[2] = c[0];
        return;
    }
    // A surface behind gets only the coverage still free: with a = 200 and t = 100, t becomes 55
    // and the new colour weighs 55/255. In mode 1 it would weigh 100/255.
    if (mode == 2 && a + t > 255) t = 255 - a;
    const int32_t u8 = std::min(a + t, 255);
    const float w = static_cast<float>(t) / static_cast<float>(u8);
    const uint8_t fresh[3] = {c[2], c[1], c[0]};
    for (int i = 0; i < 3; ++i)
        bgr[i] = static_cast<uint8_t>(
            truncToInt(static_cast<float>(bgr[i]) +
                       (static_cast<float>(fresh[i]) - static_cast<float>(bgr[i])) * w));
    a = static_cast<uint8_t>(u8);
}

void Tool3DString::onPixel(void* context, int x, int y, int coverage) {
    auto* self = static_cast<Tool3DString*>(context);
    // A stop drops the pixels of the other passes; the front pass is still drawn.
    if (coverage == 0 || (self->abortState == kStop && !self->frontPass)) return;
    self->pixel(x, y, coverage);
}

void Tool3DString::onSpan(void* context, int x0, int x1, int y, int coverage) {
    auto* self = static_cast<Tool3DString*>(context);
    if (coverage == 0 || (self->abortState == kStop && !self->frontPass)) return;
    if (y >= 0 && y < self->height)
        for (int x = std::max(x0, 0); x < x1 && x < self->targetWidth; ++x)
            self->pixel(x, y, coverage);
    // The pump runs between spans, so a stop set meanwhile takes effect at the next callback.
    if (self->abortState == kPreview && self->messagePump) self->messagePump();
}

// Run it once, after the last pixel: a second run would darken the colours again, and pixel()
// mixes colours not yet multiplied. Coverage 0 also wipes leftover colour in the rows it visits.
void Tool3DString::premultiply() {
    for (int32_t r = std::max(minRow, 0); r <= maxRow && r < rows; ++r) {
        uint8_t* colour = colorRow(r);
        const uint8_t* cover = coverageRow(r);
        for (int32_t x = 0; x < targetWidth; ++x) {
            const int32_t a = cover[x];
            // Adding 1 from 128 up makes 255 act as 256/256, so full coverage keeps the colour.
            // With a = 128, 200 becomes 200 * 129 / 256 = 100.
            const int32_t f = a + (a >= 128 ? 1 : 0);
            for (int i = 0; i < 3; ++i)
                colour[x * 3 + i] = static_cast<uint8_t>(colour[x * 3 + i] * f / 256);
        }
    }
}
