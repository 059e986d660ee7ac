#include "filters/third/engines/filter_kaleidoscope.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "filters/third/base/sample_bilinear.h"

void KaleidoscopeGeometry::setArea(int32_t width, int32_t height) {
    cx = static_cast<float>(width - 1) * 0.5f;
    cy = static_cast<float>(height - 1) * 0.5f;
    if (cx == 0.0f) cx = 1.0f;
    if (cy == 0.0f) cy = 1.0f;
}

void KaleidoscopeGeometry::mapPoint(float x, float y, float& sx, float& sy) const {
    float dx = x - cx, dy = cy - y;
    if (cx > cy)
        dy = dy * cx / cy;
    else
        dx = dx * cy / cx;
    const float r0 = cx > cy ? cx : cy;
    if (reflect == 1 && std::fabs(x - cx) / cx + std::fabs(cy - y) / cy > 1.0f) {
        const float ax = std::fabs(dx), ay = std::fabs(dy);
        if (divisions == 1 && y > cy) {
            dx = r0 - ay;
            dy = ax - r0;
        } else {
            dx = r0 - ay;
            dy = r0 - ax;
        }
    }
    float t = std::atan2(dx, dy);
    if (t != 0.0f) t = 180.0f / (3.1415927f / t);
    if (t < 0.0f) t += 360.0f;
    const auto k = static_cast<int32_t>(t / segmentAngle);
    double f = std::fmod(static_cast<double>(t), static_cast<double>(segmentAngle));
    if (k % 2 == 1) f = segmentAngle - f;
    const auto turn = static_cast<float>((f + angle) * 0.01745329277777778);
    const float r = std::sqrt(dx * dx + dy * dy);
    float ox = r * std::sin(turn), oy = r * std::cos(turn);
    if (cx > cy)
        oy = oy * cy / cx;
    else
        ox = ox * cx / cy;
    sx = cx + ox;
    sy = cy - oy;
}

int32_t kaleidoscopeAngle(float recordAngle) {
    if (!std::isfinite(recordAngle)) return 0;
    const double held = std::clamp(static_cast<double>(recordAngle), -2147483648.0, 2147483647.0);
    int64_t a = static_cast<int64_t>(held);
    if (a < 0) a += 360;
    if (a < 0) a += 360;
    if (a >= 360) a -= 360;
    // Far beyond a turn (only from records the dialog never writes) the result stays an int32.
    return static_cast<int32_t>(std::clamp<int64_t>(a, INT32_MIN, INT32_MAX));
}

void FilterKaleidoscope::setParams(int32_t divisions, int32_t angle, int32_t reflect) {
    geometry_.divisions = std::clamp(divisions, 1, 10);
    geometry_.segmentAngle = 360.0f / static_cast<float>(1 << geometry_.divisions);
    geometry_.angle = angle;
    geometry_.reflect = reflect;
}

void FilterKaleidoscope::getMargins(int32_t&, int32_t&, int32_t&, int32_t&, int32_t& bandRows,
                                    int32_t&) {
    bandRows = 1;
    rowCounter_ = 0;
}

bool FilterKaleidoscope::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    if (band.originY == band.area.top) rowCounter_ = 0;
    if (passIndex == 0 && rowCounter_ == 0) {
        width_ = std::abs(band.area.right - band.area.left) + 1;
        height_ = std::abs(band.area.bottom - band.area.top) + 1;
        geometry_.setArea(width_, height_);
        channels_ = std::min(band.channels, kSampleMaxChannels);
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) *
                           static_cast<size_t>(channels_ + 1),
                       0);
    }
    if (rowCounter_ < height_) {
        const auto w = static_cast<size_t>(width_);
        const size_t planes = static_cast<size_t>(channels_) + 1;
        uint16_t* row = pixels_.data() + static_cast<size_t>(rowCounter_) * planes * w;
        if (passIndex == 0) {
            // Each pixel's values side by side, so that a sample's four pixels share few cache
            // lines.
            for (size_t c = 0; c < static_cast<size_t>(channels_); ++c) {
                const uint16_t* from = band.src[c];
                for (size_t i = 0; i < w; ++i) row[i * planes + c] = from[i];
            }
            for (size_t i = 0; i < w; ++i)
                row[i * planes + static_cast<size_t>(channels_)] = band.srcOpacity[i];
        } else {
            const SampleImage image{pixels_.data(),
                                    width_,
                                    height_,
                                    channels_,
                                    static_cast<int64_t>(planes * w),
                                    static_cast<int64_t>(planes),
                                    1};
            uint16_t out[kSampleMaxChannels + 1];
            for (int32_t i = 0; i < width_; ++i) {
                float sx = 0, sy = 0;
                geometry_.mapPoint(static_cast<float>(i), static_cast<float>(rowCounter_), sx, sy);
                sampleMirrored(image, sx, sy, out);
                for (int32_t c = 0; c < channels_; ++c)
                    band.dst[static_cast<size_t>(c)][i] = out[c];
                band.dstOpacity[i] = out[channels_];
            }
        }
    }
    ++rowCounter_;
    return true;
}
