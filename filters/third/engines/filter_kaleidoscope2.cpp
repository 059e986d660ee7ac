/*
 * Fills the area with mirrored copies of one tile of the picture. In circle mode the angle within
 * a sector gives the tile's column and the distance from the centre gives its row; in square mode
 * the tiles form a plain grid. setParams stores limited settings, beginRun turns the percentages
 * into pixels for the current size, and renderRow needs both. Source points beyond the picture are
 * reflected back into it before four stored pixels are blended.
 */
#include "filters/third/engines/filter_kaleidoscope2.h"

#include <algorithm>
#include <cmath>

#include "filters/third/engines/filter_radiation_grad.h"

namespace {

// The mirrored index along one axis of the square grid (g the offset, t the tile size).
int64_t kaleidoscopeTileOffset(int64_t g, int64_t t) {
    // Division truncates towards zero, so negative offsets need their own step. With t = 10,
    // offsets 9 and 10 both give 9 and 11 gives 8, while -1 gives 1, the same as offset 1.
    int64_t n = g / t;
    if (g < 0) {
        g = (t - 1) - (-g) % t;
        n = n + 1;
    }
    return (n % 2 != 0) ? (t - 1) - g % t : g % t;
}

}  // namespace

float kaleidoscopeReflect(float v, int32_t size) {
    if (size <= 1 || !std::isfinite(v)) return 0.0f;
    const float last = float(size - 1);
    v = std::fabs(v);
    // The edge pixel is not repeated: with size 5, position 5 becomes 3 and 9 becomes 1.
    if (v > last) {
        // One period is there and back again.
        v = std::fmod(v, 2.0f * last);
        if (v > last) v = 2.0f * last - v;
    }
    return std::clamp(v, 0.0f, last);
}

int32_t kaleidoscopeReflectIndex(int64_t v, int32_t size) {
    // One pixel would make the period below 0, and the remainder would divide by it.
    if (size <= 1) return 0;
    const int64_t last = size - 1;
    if (v < 0) v = -v;
    v %= 2 * last;
    if (v > last) v = 2 * last - v;
    return static_cast<int32_t>(v);
}

FilterKaleidoscope2::FilterKaleidoscope2(const char* name)
    : RadialStoreEngine(name, {0, 0, 0, 0xFFFF}) {
    setParams(kTypeCircle, 8, 50, 50, 50);
}

void FilterKaleidoscope2::setParams(int32_t type, int32_t lines, int32_t left, int32_t top,
                                    int32_t size) {
    type_ = type == kTypeSquare ? kTypeSquare : kTypeCircle;
    // An even number of sectors lets plain and mirrored ones alternate all the way round; 16
    // sectors are 22.5 degrees each.
    sectors_ = 2 * std::clamp(lines, kLinesMin, kLinesMax);
    sectorAngle_ = 360.0f / static_cast<float>(sectors_);
    leftPercent_ = std::clamp(left, kPercentMin, kPercentMax);
    topPercent_ = std::clamp(top, kPercentMin, kPercentMax);
    sizePercent_ = std::clamp(size, kSizeMin, kSizeMax);
}

void FilterKaleidoscope2::beginRun(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    // The product is taken in 64 bits so that a large width times a percentage cannot overflow;
    // the result rounds down.
    sourceLeft_ = static_cast<int32_t>(int64_t{width} * leftPercent_ / 100);
    sourceTop_ = static_cast<int32_t>(int64_t{height} * topPercent_ / 100);
    // A tile narrower than a pixel would divide by zero: it takes one pixel.
    tileWidth_ = std::max(1, static_cast<int32_t>(int64_t{width} * sizePercent_ / 100));
    tileHeight_ = std::max(1, static_cast<int32_t>(int64_t{height} * sizePercent_ / 100));
}

void FilterKaleidoscope2::sampleReflected(float x, float y, uint16_t* out) const {
    const int32_t w = pixels_.width(), h = pixels_.height();
    x = kaleidoscopeReflect(x, w);
    y = kaleidoscopeReflect(y, h);
    const auto x0 = static_cast<int32_t>(std::floor(x)), y0 = static_cast<int32_t>(std::floor(y));
    // At x = w - 1 the right neighbour would be w. It reflects to w - 2, and its weight is 0
    // there.
    const int32_t xa = kaleidoscopeReflectIndex(x0, w),
                  xb = kaleidoscopeReflectIndex(int64_t{x0} + 1, w);
    const int32_t ya = kaleidoscopeReflectIndex(y0, h),
                  yb = kaleidoscopeReflectIndex(int64_t{y0} + 1, h);
    blendBilinear({pixels_.at(xa, ya), pixels_.at(xb, ya), pixels_.at(xa, yb), pixels_.at(xb, yb)},
                  1, 3, x - float(x0), y - float(y0), out);
}

void FilterKaleidoscope2::sourcePoint(int32_t x, int32_t y, float& sx, float& sy) const {
    const auto tw = static_cast<float>(tileWidth_), th = static_cast<float>(tileHeight_);
    if (type_ == kTypeCircle) {
        const auto dx = static_cast<float>(x - width_ / 2);
        const auto dy = static_cast<float>(y - height_ / 2);
        const float a = radialAngle(dx, dy);
        // Stretches the sector over the tile's width. With sectors of 22.5 and tw = 100, an angle
        // of 33.75 gives l = 50 in sector 1, which is mirrored to 49.
        const float l = std::fmod(a, sectorAngle_) * tw / sectorAngle_;
        const auto sector = static_cast<int64_t>(a / sectorAngle_);
        const float mx = sector % 2 != 0 ? (tw - 1.0f) - std::fmod(l, tw) : std::fmod(l, tw);
        const float d = std::sqrt(dx * dx + dy * dy);
        // Rings are one tile height thick and every other one is reversed: with th = 100, a
        // distance of 130 lies in ring 1 and gives 99 - 30 = 69.
        const auto ring = static_cast<int64_t>(d / th);
        const float my = ring % 2 != 0 ? (th - 1.0f) - std::fmod(d, th) : std::fmod(d, th);
        sx = static_cast<float>(sourceLeft_) + mx;
        sy = static_cast<float>(sourceTop_) + my;
        return;
    }
    // Offset 0 is a tile's left edge, placed so that this tile straddles the middle: with width
    // 400 and tile 100 it covers columns 150 to 249.
    const int64_t gx = int64_t{x} + tileWidth_ / 2 - width_ / 2;
    // Vertically, a third of the tile lies above the middle.
    const int64_t gy = int64_t{y} + tileHeight_ / 3 - height_ / 2;
    sx = static_cast<float>(sourceLeft_ + kaleidoscopeTileOffset(gx, tileWidth_));
    sy = static_cast<float>(sourceTop_ + kaleidoscopeTileOffset(gy, tileHeight_));
}

void FilterKaleidoscope2::renderRow(const EffectBand& band, int32_t y) {
    // Stays within both the band and the stored picture, whichever is narrower.
    const int32_t n = std::min(band.width, pixels_.width());
    for (int32_t x = 0; x < n; ++x) {
        float sx = 0, sy = 0;
        sourcePoint(x, y, sx, sy);
        uint16_t out[4];
        sampleReflected(sx, sy, out);
        writeRadialPixel(band, x, out);
    }
}
