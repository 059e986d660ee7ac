// Texel fetches, the bilinear samplers, the sphere, face and disc mappings and the lights.
#include <algorithm>
#include <cmath>

#include "tools3d/render/tool3d_mapping.h"

namespace {

constexpr float kSampleInv255 = 0.003921569f;
constexpr float kSamplePi = 3.1415927f;
// Up to this side every texel position converts to float exactly, as the wrap below relies on.
constexpr int32_t kSampleExactFloat = 1 << 24;

// A position wrapped once by the picture's period (its side less one) may still lie outside
// (negative positions on the sphere, sides under 2 texels): bring it back by the same period,
// then clamp, so no fetch reads outside the picture.
float keepInside(float v, int32_t side) {
    const float last = static_cast<float>(side - 1);
    if (!(v >= 0.0f)) {  // negative or not a number
        // With a side under 2 the period is zero or negative and fmod would give NaN or a useless
        // result, so such positions go to 0, as do infinite ones.
        if (side >= 2 && std::isfinite(v)) {
            v = std::fmod(v, last);
            // fmod keeps the sign of its input: for a side of 5 the period is 4, and -1 stays -1
            // until the period is added, giving 3.
            if (v < 0.0f) v += last;
        } else {
            v = 0.0f;
        }
    }
    // Positions still too far to the right are clamped, not wrapped: 9 with a side of 5 becomes 4.
    // The second max covers a side of 0, where last is -1.
    return std::min(std::max(v, 0.0f), std::max(last, 0.0f));
}

// Lays the colour over the fill by its alpha and returns fractions of 1, not bytes, so nothing is
// truncated here. Colour 255 with alpha 51 over a fill of 0 gives 0.2.
void overFill(const uint8_t (&colour)[3], int32_t alpha, const uint16_t (&fill)[4],
              float (&out)[3]) {
    const float a = static_cast<float>(alpha) / 255.0f;
    for (int c = 0; c < 3; ++c)
        out[c] =
            (static_cast<float>(fill[c]) * (1.0f - a) + static_cast<float>(colour[c]) * a) / 255.0f;
}

}  // namespace

// The period is the side less one, so the last column stands for the first: with a width of 5, x =
// 4 becomes 0. The untiled sphere stays on the last column instead. When not tiling, edgeState
// records which sides were passed, 1 for x, 2 for y and 3 for both, which fetchTiledTexel reads
// after each fetch.
void Tool3DMapping::wrapTexelPoint(float& x, float& y) {
    edgeState = 0;
    const float lastX = static_cast<float>(textureWidth - 1);
    const float lastY = static_cast<float>(textureHeight - 1);
    if (x >= lastX) {
        if (!tileMode) edgeState = 1;
        x = (!tileMode && primitive == 0) ? lastX : x - lastX;
    }
    if (y >= lastY) {
        if (!tileMode) edgeState += 2;
        y = (!tileMode && primitive == 0) ? lastY : y - lastY;
    }
    x = keepInside(x, textureWidth);
    y = keepInside(y, textureHeight);
}

Texel Tool3DMapping::fetchTexel(int32_t x, int32_t y) {
    // Inside the picture short of its last row and column no wrap or clamp applies: read it at
    // once (what the full path below gives there).
    if (x >= 0 && y >= 0 && x < textureWidth - 1 && y < textureHeight - 1 && texturePixels &&
        textureWidth <= kSampleExactFloat && textureHeight <= kSampleExactFloat) {
        // Cleared as wrapTexelPoint would do; a value left from an earlier fetch would make
        // fetchTiledTexel choose the wrong tile.
        edgeState = 0;
        const uint8_t* p =
            texturePixels +
            (static_cast<size_t>(y) * static_cast<size_t>(textureWidth) + static_cast<size_t>(x)) *
                4;
        return {p[0], p[1], p[2], p[3]};
    }
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    wrapTexelPoint(fx, fy);
    // Tested after the wrap, so edgeState is up to date even when there is no picture and an empty
    // texel is returned.
    if (texturePixels == nullptr) return {};
    const size_t at = (static_cast<size_t>(truncToInt(fy)) * static_cast<size_t>(textureWidth) +
                       static_cast<size_t>(truncToInt(fx))) *
                      4;
    const uint8_t* p = texturePixels + at;
    return {p[0], p[1], p[2], p[3]};
}

// Without tiling, only the centre tile shows the picture and the others give the opaque fill
// colour. uCoord and vCoord name the tile of the sample point, not of this texel, so edgeState has
// to tell whether the texel crossed into the next tile. The fetch must therefore come first.
Texel Tool3DMapping::fetchTiledTexel(int32_t x, int32_t y, float uCoord, float vCoord) {
    const Texel t = fetchTexel(x, y);
    if (tileMode) return t;
    const int32_t tileU = floorToInt(uCoord), tileV = floorToInt(vCoord);
    const int32_t centreU = truncToInt(repeatU) / 2, centreV = truncToInt(repeatV) / 2;
    // With repeatU = 3 the centre tile is 1. A sample in tile 0 whose right neighbour wrapped
    // (edgeState 1) reads the first column of tile 1, so it keeps the picture; a sample in tile 1
    // that wrapped has left it and gets the fill. This blends both borders smoothly.
    const bool own = (tileU == centreU && tileV == centreV && edgeState == 0) ||
                     (tileU == centreU - 1 && tileV == centreV && edgeState == 1) ||
                     (tileU == centreU && tileV == centreV - 1 && edgeState == 2);
    if (own) return t;
    return {static_cast<uint8_t>(baseColor8[0]), static_cast<uint8_t>(baseColor8[1]),
            static_cast<uint8_t>(baseColor8[2]), 255};
}

// Expects the texels as upper left, upper right, lower left, lower right, and returns the blended
// alpha. Colours are weighted by alpha as well as by position, so transparent texels do not tint
// the result: halfway between an opaque red and a transparent black texel the colour stays red
// while the alpha drops to 127.
int32_t blendTexels(const Texel (&t)[4], float fx, float fy, uint8_t (&out)[3]) {
    const float w00 = (1.0f - fx) * (1.0f - fy);
    // The last three weights are fx * (1 - fy), (1 - fx) * fy and fx * fy, derived from the first
    // by subtraction.
    const float w[4] = {w00, (1.0f - fy) - w00, (1.0f - fx) - w00, w00 + fy - (1.0f - fx)};
    if (t[0].a == 0 && t[1].a == 0 && t[2].a == 0 && t[3].a == 0) {
        out[0] = out[1] = out[2] = 0;
        return 0;
    }
    float alpha = 0, divisor = 0, sum[3] = {0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        alpha += w[i] * static_cast<float>(t[i].a);
        const float k = w[i] * static_cast<float>(t[i].a) * kSampleInv255;
        divisor += k;
        sum[0] += k * static_cast<float>(t[i].r);
        sum[1] += k * static_cast<float>(t[i].g);
        sum[2] += k * static_cast<float>(t[i].b);
    }
    // The divisor can still be 0 although some texel has alpha, when that texel has weight 0, for
    // example fx = fy = 0 with only the right one visible.
    for (int c = 0; c < 3; ++c)
        out[c] = divisor == 0.0f
                     ? 0
                     : static_cast<uint8_t>(std::clamp(truncToInt(sum[c] / divisor), 0, 255));
    return std::clamp(truncToInt(alpha), 0, 255);
}

// Takes a position in texels and returns the alpha apart from the colour. In mode 1 the texel at
// (0, 0) serves as a flat colour and counts as opaque whatever its own alpha.
int32_t Tool3DMapping::sampleBilinear(float x, float y, uint8_t (&out)[3]) {
    if (colorMode == 1) {
        const Texel t = fetchTexel(0, 0);
        out[0] = t.r;
        out[1] = t.g;
        out[2] = t.b;
        return 255;
    }
    const int32_t x0 = floorToInt(x), y0 = floorToInt(y);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // All four texels short of the last row and column: read them at once, as fetchTexel would.
    if (x0 >= 0 && y0 >= 0 && x0 < textureWidth - 2 && y0 < textureHeight - 2 && texturePixels &&
        textureWidth <= kSampleExactFloat && textureHeight <= kSampleExactFloat) {
        edgeState = 0;
        const size_t stride = static_cast<size_t>(textureWidth) * 4;
        const uint8_t* p =
            texturePixels + static_cast<size_t>(y0) * stride + static_cast<size_t>(x0) * 4;
        const uint8_t* q = p + stride;
        const Texel t[4] = {{p[0], p[1], p[2], p[3]},
                            {p[4], p[5], p[6], p[7]},
                            {q[0], q[1], q[2], q[3]},
                            {q[4], q[5], q[6], q[7]}};
        return blendTexels(t, fx, fy, out);
    }
    // Near the borders each texel wraps by itself: with a width of 5, x = 3.5 blends column 3 with
    // column 4, which wraps to column 0 and so joins the next tile without a step. On the untiled
    // sphere column 4 is kept.
    const Texel t[4] = {fetchTexel(x0, y0), fetchTexel(x0 + 1, y0), fetchTexel(x0, y0 + 1),
                        fetchTexel(x0 + 1, y0 + 1)};
    return blendTexels(t, fx, fy, out);
}

int32_t Tool3DMapping::sampleTiled(float x, float y, uint8_t (&out)[3], float uCoord,
                                   float vCoord) {
    // Per-texel tile checks matter only for an untiled picture; the other cases take the shorter
    // route.
    if (colorMode == 1 || tileMode) return sampleBilinear(x, y, out);
    const int32_t x0 = floorToInt(x), y0 = floorToInt(y);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const Texel t[4] = {fetchTiledTexel(x0, y0, uCoord, vCoord),
                        fetchTiledTexel(x0 + 1, y0, uCoord, vCoord),
                        fetchTiledTexel(x0, y0 + 1, uCoord, vCoord),
                        fetchTiledTexel(x0 + 1, y0 + 1, uCoord, vCoord)};
    return blendTexels(t, fx, fy, out);
}

// The surface colour scales diffuse and ambient light, while the highlight and a fixed tenth of
// the light colour are added on top. Light 1, ambient 0.2, diffuse 0.5 and surface 0.5 without
// highlight give 0.7 * 0.5 + 0.1 = 0.45. The sum may exceed 1; callers limit it when storing.
void Tool3DMapping::combineLight(float (&out)[3], float diffuse, float highlight) const {
    const float c[3] = {light.color.r, light.color.g, light.color.b};
    const float a[3] = {light.ambient.r, light.ambient.g, light.ambient.b};
    for (int i = 0; i < 3; ++i)
        out[i] = (c[i] * diffuse + a[i]) * surfaceColor[i] + c[i] * (highlight + 0.1f);
}

// Mirrors the light direction at the normal and compares it with the viewing ray, so castSphere
// must have set normal and rayDir for this pixel. With light and normal both (0, 0, 1) and a ray
// of (0, 0, -1), r is (0, 0, -1) and h is 1, the brightest case.
float Tool3DMapping::sphereHighlight() const {
    const Vector3& l = light.direction;
    const float g = 2.0f * (l.x * normal.x + l.y * normal.y + l.z * normal.z);
    const Vector3 r(l.x - g * normal.x, l.y - g * normal.y, l.z - g * normal.z);
    const float h = r.x * rayDir.x + r.y * rayDir.y + r.z * rayDir.z;
    // Without this return an even power would turn a negative h into a false highlight on the side
    // away from the light.
    if (h < 0.0f) return 0.0f;
    float result = 1.0f;
    // The fraction of the exponent is dropped, so 10.7 multiplies ten times, and an exponent below
    // 1 gives 1 wherever h is not negative.
    const int32_t power = truncToInt(specularPower);
    for (int32_t i = 0; i < power; ++i) {
        result *= h;
        if (result < 1e-8f) break;
    }
    return result;
}

namespace {

// Fills the three colour entries only; the alpha in the fourth must be set separately.
void storeLit(const float (&lit)[3], uint16_t (&shaded)[4]) {
    for (int c = 0; c < 3; ++c)
        shaded[c] = static_cast<uint16_t>(std::max(truncToInt(std::min(lit[c], 1.0f) * 255.0f), 0));
}

}  // namespace

void Tool3DMapping::shadeFacePixel(float u, float v) {
    const Vector3& l = light.direction;
    // The z term is subtracted because faces live in a space where depth grows away from the eye,
    // while castSphere looks along negative z; both share one light direction.
    float d = 1.25f * (l.x * normal.x + l.y * normal.y - l.z * normal.z);
    float h = 0.0f;
    if (d < 0.0f) {
        d = 0.0f;
    } else if (d > 1.0f) {
        // Light beyond 1 also feeds the highlight: a dot product of 0.96 gives d = 1.2 and h =
        // 0.2. d itself is not cut back.
        h = d - 1.0f;
    }
    uint8_t colour[3];
    if (colorMode == 1) {
        sampleBilinear(0, 0, colour);
        for (int c = 0; c < 3; ++c) surfaceColor[c] = static_cast<float>(colour[c]) / 255.0f;
    } else {
        auto axis = [](float repeat, float t, int32_t side, float& coordOut) {
            const int32_t m = truncToInt(repeat) / 2;
            // Shifts the pattern so that the middle of tile m falls on the middle of the face.
            // With repeat 2.5, m is 1 and t = 0.5 gives 1.25 + 0.25 = 1.5, halfway through tile 1.
            const float coord = repeat * t - (repeat / 2.0f - (static_cast<float>(m) + 0.5f));
            coordOut = coord;
            // At the left or top the shift can go below zero, as with repeat 3.5 and t = 0, which
            // gives -0.25. Adding 1 makes the fraction 0.75, while coordOut keeps the negative
            // value so that its floor names tile -1.
            const float c = coord < 0.0f ? coord + 1.0f : coord;
            const float frac = c - static_cast<float>(truncToInt(c));
            return static_cast<float>(side - 1) * frac;
        };
        float uCoord = 0, vCoord = 0;
        const float x = axis(repeatU, u, textureWidth, uCoord);
        const float y = axis(repeatV, v, textureHeight, vCoord);
        const int32_t alpha = sampleTiled(x, y, colour, uCoord, vCoord);
        if (alpha == 255) {
            for (int c = 0; c < 3; ++c) surfaceColor[c] = static_cast<float>(colour[c]) / 255.0f;
        } else {
            overFill(colour, alpha, baseColor8, surfaceColor);
        }
    }
    // Any transparency has already been laid over the fill colour, so the face is opaque and
    // plotCovered takes its alpha from coverage alone.
    shadedColor[3] = 255;
    float lit[3];
    combineLight(lit, d, h);
    storeLit(lit, shadedColor);
}

// Turns a point on the sphere into longitude and latitude, samples there, and blends across the
// right or bottom border of a tile. The result goes to surfaceColor for combineLight. A point at
// (0, 0, r) has longitude 180 after the quarter turn and latitude 0, so without offsets u is
// repeatU and v is half of repeatV.
void Tool3DMapping::sampleSphere(const Vector3& p) {
    float a = 0.0f;
    if (p.z != 0.0f || -p.x != 0.0f) {
        a = std::atan2(p.z, -p.x) * 180.0f / kSamplePi;
        if (a < 0.0f) a += 360.0f;
    }
    a += 90.0f;
    if (a >= 360.0f) a -= 360.0f;
    // The factor is 1/180, so a full turn covers twice repeatU tiles, and the tile just past the
    // middle has index wholeU. That is why the untiled test below compares with wholeU and not
    // with its half.
    const float uCoord = repeatU * (offsetU + a * 0.0055555557f);
    const int32_t iu = truncToInt(uCoord);
    const float fu = uCoord - static_cast<float>(iu);
    const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    // Rounding can push the quotient slightly past 1, where asin would return NaN.
    const float s = std::asin(std::clamp(p.y / len, -1.0f, 1.0f));
    const float b = s == 0.0f ? 0.0f : s * 180.0f / kSamplePi;
    const float vCoord = (1.0f - (b + 90.0f) / 180.0f + offsetV) * repeatV;
    const int32_t iv = truncToInt(vCoord);
    const float fv = vCoord - static_cast<float>(iv);
    float gx = static_cast<float>(textureWidth) * fu;
    float gy = static_cast<float>(textureHeight) * fv;
    const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
    const int32_t wholeU = truncToInt(repeatU), centreV = truncToInt(repeatV) / 2;

    uint8_t colour[3];
    int32_t alpha = 255;
    // The seam is the last two texels of a tile. The 0.9 test matters for small pictures: at a
    // width of 2 the texel test alone would be true for any positive gx.
    const bool right = fu > 0.9f && gx > tw - 2.0f;
    const bool bottom = fv > 0.9f && gy > th - 2.0f;
    bool seamRight = false, seamBottom = false;
    // At most one seam is handled per pixel. In a corner the right one wins when tiling and the
    // bottom one otherwise.
    if (tileMode) {
        alpha = sampleBilinear(gx, gy, colour);
        seamRight = right;
        seamBottom = !right && bottom;
    } else {
        if (iu == wholeU && iv == centreV) {
            alpha = sampleBilinear(gx, gy, colour);
        } else {
            for (int c = 0; c < 3; ++c) colour[c] = static_cast<uint8_t>(baseColor8[c]);
        }
        seamBottom = bottom;
        seamRight = !bottom && right;
    }
    // The fill colour is the default beyond the seam, so the border of an untiled picture fades
    // into it.
    for (int c = 0; c < 3; ++c) seamColor[c] = static_cast<uint8_t>(baseColor8[c]);
    shadedColor[3] = 255;
    if (!seamRight && !seamBottom) {
        if (alpha == 255) {
            for (int c = 0; c < 3; ++c) surfaceColor[c] = static_cast<float>(colour[c]) / 255.0f;
        } else {
            overFill(colour, alpha, baseColor8, surfaceColor);
        }
        return;
    }
    float w = 0.0f;
    if (seamRight) {
        // Grows from 0 two texels before the border to 1 at the border: with tw = 100 and gx = 99
        // it is 0.5. Setting gx to 0 then samples the first column, the far side of the seam.
        w = (2.0f - (tw - gx)) * 0.5f;
        gx = 0.0f;
    } else {
        w = (2.0f - (th - gy)) * 0.5f;
        gy = 0.0f;
    }
    int32_t seamAlpha = 255;
    if (tileMode) {
        seamAlpha = sampleBilinear(gx, gy, seamColor);
    } else if ((seamRight && iu + 1 == wholeU && iv == centreV) ||
               (seamBottom && iv + 1 == centreV && iu == wholeU)) {
        seamAlpha = sampleBilinear(gx, gy, seamColor);
    }
    // Each colour under full opacity laid over the fill colour, truncated.
    auto over = [this](uint8_t(&c)[3], int32_t a) {
        if (a >= 255) return;
        const float f = static_cast<float>(a) / 255.0f;
        for (int i = 0; i < 3; ++i)
            c[i] = static_cast<uint8_t>(
                std::clamp(truncToInt(static_cast<float>(baseColor8[i]) * (1.0f - f) +
                                      static_cast<float>(c[i]) * f),
                           0, 255));
    };
    // Both colours are made opaque before they are mixed, so w blends plain colours and no alpha
    // has to be carried through.
    over(colour, alpha);
    over(seamColor, seamAlpha);
    for (int c = 0; c < 3; ++c)
        surfaceColor[c] =
            (static_cast<float>(colour[c]) * (1.0f - w) + static_cast<float>(seamColor[c]) * w) /
            255.0f;
    shadedColor[3] =
        static_cast<uint16_t>(std::clamp(truncToInt(255.0f * (1.0f - w) + 255.0f * w), 0, 255));
}

// Maps the angle to u and the distance from the centre to v. The angle starts at the top and grows
// counterclockwise: straight up gives 0, and a point to the left gives 90 degrees, a quarter of
// repeatU.
void Tool3DMapping::sampleDisc(const Vector3& p, float distance, float radius) {
    float a = 0.0f;
    if (p.y != 0.0f || p.x != 0.0f) a = std::atan2(p.y, p.x) * 180.0f / kSamplePi;
    a -= 90.0f;
    if (a < 0.0f) a += 360.0f;
    const float c = repeatU * a * 0.0027777778f;
    const float tx = (c - static_cast<float>(truncToInt(c))) * static_cast<float>(textureWidth - 1);
    const float e = distance / radius * repeatV;
    const float ty =
        (e - static_cast<float>(truncToInt(e))) * static_cast<float>(textureHeight - 1);
    // pixelColor is only scratch space here; castDisc fills it again from shadedColor after the
    // lighting.
    const int32_t alpha = sampleBilinear(tx, ty, pixelColor);
    for (int i = 0; i < 3; ++i) shadedColor[i] = pixelColor[i];
    shadedColor[3] = static_cast<uint16_t>(alpha);
    if (alpha != 255) {
        const float f = static_cast<float>(alpha) / 255.0f;
        for (int i = 0; i < 3; ++i)
            shadedColor[i] = static_cast<uint16_t>(
                std::clamp(truncToInt(static_cast<float>(baseColor8[i]) * (1.0f - f) +
                                      static_cast<float>(pixelColor[i]) * f),
                           0, 255));
        shadedColor[3] = 255;
    }
}

// sampleDisc leaves the unlit colour in shadedColor, so it must be copied to surfaceColor before
// storeLit overwrites it with the lit one.
void Tool3DMapping::shadeDiscPixel(const Vector3& p, float distance, float radius) {
    sampleDisc(p, distance, radius);
    for (int c = 0; c < 3; ++c) surfaceColor[c] = static_cast<float>(shadedColor[c]) / 255.0f;
    const Vector3& l = light.direction;
    // Moves the dot product from -1..1 to 0.15..1.15, so even a disc facing away from the light
    // keeps some brightness. A value of 0 gives 0.65; a value of 1 gives 1.15, whose excess of
    // 0.15 becomes the highlight.
    const float d = ((l.x * normal.x + l.y * normal.y - l.z * normal.z) + 1.0f) * 0.5f + 0.15f;
    const float h = d > 1.0f ? d - 1.0f : 0.0f;
    float lit[3];
    combineLight(lit, d, h);
    storeLit(lit, shadedColor);
}
