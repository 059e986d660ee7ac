/*
 * Paints each pixel from two points of the stored picture: the outer corners of the ring and
 * sector cell it lies in. setParams holds the settings in range, beginRun turns them into a centre
 * in pixels and a table of edge directions, and renderRow needs both before its first row. For
 * each pixel it finds the angle and distance, derives the corners, pulls them back into the
 * picture with projectToBorder, samples them and mixes the two colours.
 */
#include "filters/third/engines/filter_radiation_grad.h"

#include <algorithm>
#include <cmath>

namespace {

// This is 3.1415927 / 180, built on the same rounded pi that radialAngle uses, so angles convert
// back consistently.
constexpr double kRadialDegreesToRadians = 0.01745329277777778;

// Sine and cosine of the edges at start and start + e degrees.
std::array<float, 4> radialEdgeTrig(float start, float e) {
    const double h1 = start * kRadialDegreesToRadians, h2 = (start + e) * kRadialDegreesToRadians;
    return {static_cast<float>(std::sin(h1)), static_cast<float>(std::cos(h1)),
            static_cast<float>(std::sin(h2)), static_cast<float>(std::cos(h2))};
}

float radialFinite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

float radialAngle(float dx, float dy) {
    // With y pointing down atan2 grows clockwise from the right, and adding 90 moves zero to the
    // top: (5, 0) gives 90, (0, -5) gives 0 and (-5, -5) gives -45, then 315.
    const float t = std::atan2(dy, dx);
    float a = (t == 0.0f ? t : t * (180.0f / 3.1415927f)) + 90.0f;
    if (a < 0.0f) a += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself; fmod brings it back to 0.
    return std::fmod(a, 360.0f);
}

void projectToBorder(float centreX, float centreY, int32_t width, int32_t height, float& x,
                     float& y) {
    if (x >= 0.0f && x < float(width) && y >= 0.0f && y < float(height)) return;
    const float ox = x - centreX, oy = y - centreY;
    const float s = ox == 0.0f ? 0.0f : oy / ox;
    // The ray lies on y = s * x + u. In a 100 by 100 picture with centre (50, 50), the point (150,
    // 100) gives s = 0.5 and u = 25, meets the right border at 74.5 and becomes (99, 74.5).
    const float u = centreY - s * centreX;
    const float right = float(width - 1), bottom = float(height - 1);
    // A vertical ray has no slope, so it goes straight to the top or bottom row.
    if (ox == 0.0f) {
        x = centreX;
        y = oy > 0.0f ? bottom : 0.0f;
    } else if (ox > 0.0f) {
        const float yr = s * right + u;
        if (yr >= 0.0f && yr <= bottom) {
            x = right;
            y = yr;
        } else if (s > 0.0f) {
            x = (bottom - u) / s;
            y = bottom;
        } else {
            x = -u / s;
            y = 0.0f;
        }
    } else if (u >= 0.0f && u <= bottom) {
        x = 0.0f;
        y = u;
    } else if (s > 0.0f) {
        x = -u / s;
        y = 0.0f;
    } else {
        x = (bottom - u) / s;
        y = bottom;
    }
    // A centre on the far border gives slopes of infinity: such corners sample at 0.
    x = radialFinite(x);
    y = radialFinite(y);
}

FilterRadiationGrad::FilterRadiationGrad(const char* name)
    : RadialStoreEngine(name, {0, 0, 0, 0xFFFF}) {}

void FilterRadiationGrad::setParams(int32_t centreX, int32_t centreY, int32_t sectors,
                                    int32_t ringSize, int32_t gradation) {
    centreXPercent_ = std::clamp(centreX, kCentreMin, kCentreMax);
    centreYPercent_ = std::clamp(centreY, kCentreMin, kCentreMax);
    // At least two sectors and a ring size of at least 1 keep the later divisions valid.
    sectors_ = std::clamp(sectors, kSectorsMin, kSectorsMax);
    ringSize_ = std::clamp(ringSize, kRingSizeMin, kRingSizeMax);
    gradation_ = gradation;
}

void FilterRadiationGrad::beginRun(int32_t width, int32_t height) {
    // The division is in whole numbers, so 50 percent of 101 is 50. At 100 percent the centre lies
    // one past the last column.
    centreX_ = static_cast<float>(int64_t{centreXPercent_} * width / 100);
    centreY_ = static_cast<float>(int64_t{centreYPercent_} * height / 100);
    const float e = 360.0f / static_cast<float>(sectors_);
    edgeTrig_.clear();
    // One entry more than there are sectors serves an angle just below 360 whose quotient rounds
    // up to the sector count.
    for (int32_t f = 0; f <= sectors_; ++f)
        edgeTrig_.push_back(radialEdgeTrig(static_cast<float>(f) * e, e));
}

void FilterRadiationGrad::renderRow(const EffectBand& band, int32_t y) {
    const SampleImage image = pixels_.image();
    const int32_t w = pixels_.width(), h = pixels_.height();
    const float e = 360.0f / static_cast<float>(sectors_);
    const int32_t n = std::min(band.width, w);
    for (int32_t x = 0; x < n; ++x) {
        const float dx = static_cast<float>(x) - centreX_, dy = static_cast<float>(y) - centreY_;
        const float a = radialAngle(dx, dy);
        const float f = std::trunc(a / e);
        const float start = f * e;
        const auto distance = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
        // The corners lie on the ring's outer edge: with ring size 32, distance 40 falls in the
        // second ring and gives 64, and the centre itself gives 32.
        const auto r = static_cast<float>((distance / ringSize_ + 1) * ringSize_);
        // The sector index is a whole number; the edges of the usual ones are looked up.
        const bool listed = f >= 0.0f && f < static_cast<float>(edgeTrig_.size());
        const std::array<float, 4> trig =
            listed ? edgeTrig_[static_cast<size_t>(f)] : radialEdgeTrig(start, e);
        float x1 = centreX_ + r * trig[0];
        float y1 = centreY_ - r * trig[1];
        float x2 = centreX_ + r * trig[2];
        float y2 = centreY_ - r * trig[3];
        projectToBorder(centreX_, centreY_, w, h, x1, y1);
        projectToBorder(centreX_, centreY_, w, h, x2, y2);
        uint16_t c1[4], c2[4], out[4];
        sampleBilinear(image, x1, y1, c1);
        sampleBilinear(image, x2, y2, c2);
        // v is the position within the sector: with 32 sectors of 11.25 degrees, 95.625 lies
        // halfway through sector 8 and gives 0.5. Without gradation it is 0 and the first corner
        // alone colours the cell.
        const float v = gradation_ != 0 ? std::fmod(a, e) / e : 0.0f;
        for (int32_t c = 0; c < 4; ++c)
            out[c] = static_cast<uint16_t>(
                std::clamp(float(c1[c]) * (1.0f - v) + float(c2[c]) * v, 0.0f, 65535.0f));
        writeRadialPixel(band, x, out);
    }
}
