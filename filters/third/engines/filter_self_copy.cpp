/*
 * Overlays an area with ever smaller, turned copies of itself by mapping each destination pixel
 * back into the stored picture. beginRun builds the copy table from the area's size before rows
 * are stored; in pass 1 renderRow picks a copy for each pixel, maps the pixel through it and
 * samples the stored area there. Parameters therefore have to be set before the run starts.
 */
#include "filters/third/engines/filter_self_copy.h"

#include <algorithm>
#include <cmath>

FilterSelfCopy::FilterSelfCopy(const char* name) : RadialStoreEngine(name, {0, 0, 0, 0}) {}

void FilterSelfCopy::setParams(int32_t centreX, int32_t centreY, int32_t ratio, int32_t angle,
                               int32_t minRatio, int32_t clip) {
    centreXPercent_ = std::clamp(centreX, kCentreMin, kCentreMax);
    centreYPercent_ = std::clamp(centreY, kCentreMin, kCentreMax);
    ratio_ = std::clamp(ratio, kRatioMin, kRatioMax);
    minRatio_ = std::clamp(minRatio, kMinRatioMin, kMinRatioMax);
    clip_ = clip;
    const int32_t a = std::clamp(angle, kAngleMin, kAngleMax);
    // Wraps negative angles without a negative remainder: -90 gives 359 - (449 % 360) = 270.
    angle_ = a < 0 ? (359 - ((359 - a) % 360)) % 360 : a % 360;
}

int32_t FilterSelfCopy::buildCopies(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    const float r = static_cast<float>(ratio_) * 0.01f;
    const float m = static_cast<float>(minRatio_) * 0.01f;
    long double scale = 1, turn = 0;
    copies_.fill(Copy{});
    lastCopy_ = kCopyLimit - 1;
    for (int32_t k = 0; k < kCopyLimit; ++k) {
        Copy& c = copies_[static_cast<size_t>(k)];
        c.centreX = static_cast<float>(int64_t{width} * centreXPercent_ / 100);
        c.centreY = static_cast<float>(int64_t{height} * centreYPercent_ / 100);
        // Multiplied before it is stored, so copy 0 is already reduced. Ratio 90 gives 0.9, 0.81
        // and so on; with a minimum of 30, copy 11 falls to about 0.282 and copy 10 is the last
        // usable one.
        scale *= r;
        turn -= angle_;
        c.scale = static_cast<float>(scale);
        c.angle = static_cast<float>(turn);
        const long double radians = turn * 0.01745329277777778L;
        c.sine = static_cast<float>(std::sin(radians));
        c.cosine = static_cast<float>(std::cos(radians));
        // The fixed floor ends the table even at minimum ratio 0. The rejected entry gets scale 0
        // and lies past lastCopy_, so mapThrough must never be given it.
        if (c.scale < m || c.scale < 0.005f) {
            c.scale = 0;
            lastCopy_ = k - 1;
            break;
        }
    }
    const float cx = copies_[0].centreX, cy = copies_[0].centreY;
    const float far = std::hypot(std::max(cx, float(width) - cx), std::max(cy, float(height) - cy));
    reach_ = far * 1.001f + 2.0f;
    return lastCopy_;
}

int32_t FilterSelfCopy::lastReaching(float distance) const {
    // Scales fall with k: the copies that can reach form a prefix 0 .. result.
    int32_t low = 0, high = lastCopy_;
    if (copies_[0].scale * reach_ < distance) return -1;
    while (low < high) {
        // Rounds up so that low = mid always makes progress; rounding down would loop forever at
        // low = 0, high = 1.
        const int32_t mid = (low + high + 1) / 2;
        if (copies_[static_cast<size_t>(mid)].scale * reach_ >= distance)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

bool FilterSelfCopy::mapThrough(const Copy& c, float x, float y, float& sx, float& sy) const {
    const float dx = x - c.centreX, dy = y - c.centreY;
    // Inverse mapping: at scale 0.5 without a turn, a pixel 20 right of the centre reads from 40
    // right of it.
    sx = c.centreX + (dx * c.cosine - dy * c.sine) / c.scale;
    sy = c.centreY + (dx * c.sine + dy * c.cosine) / c.scale;
    return sx >= 0.0f && sx < float(width_) && sy >= 0.0f && sy < float(height_);
}

void FilterSelfCopy::renderRow(const EffectBand& band, int32_t y) {
    // Without a usable copy the picture stays as it is.
    if (lastCopy_ < 0) return;
    const SampleImage image = pixels_.image();
    const int32_t n = std::min(band.width, pixels_.width());
    const auto fy = static_cast<float>(y);
    for (int32_t x = 0; x < n; ++x) {
        const auto fx = static_cast<float>(x);
        float sx = 0, sy = 0;
        bool found = false;
        if (clip_ != 0) {
            // With clipping, a copy shows only where all larger copies also cover the pixel, so
            // the walk stops at the first miss and keeps the last hit.
            found = mapThrough(copies_[0], fx, fy, sx, sy);
            for (int32_t k = 1; found && k <= lastCopy_; ++k) {
                float tx = 0, ty = 0;
                if (!mapThrough(copies_[static_cast<size_t>(k)], fx, fy, tx, ty)) break;
                sx = tx;
                sy = ty;
            }
        } else {
            const float dx = fx - copies_[0].centreX, dy = fy - copies_[0].centreY;
            const int32_t first = lastReaching(std::sqrt(dx * dx + dy * dy));
            // Without clipping the smallest copy covering the pixel wins, even where it sticks out
            // of a larger one.
            for (int32_t k = first; k >= 0 && !found; --k)
                found = mapThrough(copies_[static_cast<size_t>(k)], fx, fy, sx, sy);
        }
        if (!found) continue;
        uint16_t out[4];
        sampleBilinear(image, sx, sy, out);
        writeRadialPixel(band, x, out);
    }
}
