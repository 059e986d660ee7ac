/*
 * Blends the four pixels around a fractional position into one, weighting colour by opacity. The
 * three public samplers differ only in the small functions they hand to sampleWith, which checks
 * the image, brings the position in, splits it into whole part and fraction, and fetches the
 * corners. sampleAt turns the four indices into pixel pointers for blendBilinear, which does the
 * arithmetic. Nothing is kept between calls.
 */
#include "filters/third/base/sample_bilinear.h"

#include <algorithm>
#include <cmath>

namespace {

// Positions beyond this are far outside any picture; holding them here keeps every float-to-int
// conversion defined, and a non-finite position counts as 0.
constexpr float kSampleFarPosition = 1.0e9f;

float sampleFinite(float v) {
    if (!std::isfinite(v)) return 0.0f;
    return std::clamp(v, -kSampleFarPosition, kSampleFarPosition);
}

// The size must be at least 1, or the clamp's bounds would cross; sampleUsable makes sure of that
// first.
int32_t sampleClampIndex(int64_t v, int32_t size) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, size - 1));
}

// One shift is enough for an index less than one size outside; anything further out ends at an
// edge. With size 10, index 10 gives 0, but 25 gives 15 and is held at 9.
int32_t sampleWrapIndex(int64_t v, int32_t size) {
    if (v < 0)
        v += size;
    else if (v >= size)
        v -= size;
    return sampleClampIndex(v, size);
}

bool sampleUsable(const SampleImage& image) {
    return image.data && image.width > 0 && image.height > 0 && image.channels >= 0 &&
           image.channels <= kSampleMaxChannels;
}

// The count is clamped because a refused image may carry a bad one: 12 channels write nine zeros,
// -1 writes one.
void sampleClear(const SampleImage& image, uint16_t* out) {
    std::fill_n(out, std::clamp(image.channels, 0, kSampleMaxChannels) + 1, uint16_t{0});
}

}  // namespace

// The opacity is written before the colours are read, so out must not overlap the corner pixels.
void blendBilinear(const std::array<const uint16_t*, 4>& corners, int64_t valueStep,
                   int32_t channels, float fx, float fy, uint16_t* out) {
    const int64_t opacityAt = channels * valueStep;
    std::array<float, 4> a{};
    for (size_t i = 0; i < 4; ++i) a[i] = corners[i][opacityAt];
    if (a[0] == 0 && a[1] == 0 && a[2] == 0 && a[3] == 0) {
        std::fill_n(out, channels + 1, uint16_t{0});
        return;
    }
    const std::array<float, 4> w{(1.0f - fx) * (1.0f - fy), fx * (1.0f - fy), (1.0f - fx) * fy,
                                 fx * fy};
    const float opacity = w[0] * a[0] + w[1] * a[1] + w[2] * a[2] + w[3] * a[3];
    out[channels] = static_cast<uint16_t>(std::clamp(opacity, 0.0f, 65535.0f));
    std::array<float, 4> q{};
    // Each share is position weight times opacity, and dividing by their total keeps colour at
    // full strength. Halfway between an opaque 40000 and a transparent pixel, the share is 0.5 and
    // the colour 20000 / 0.5 = 40000, while the opacity drops to 32767.
    for (size_t i = 0; i < 4; ++i) q[i] = w[i] * a[i] / 65535.0f;
    const float total = q[0] + q[1] + q[2] + q[3];
    for (int32_t c = 0; c < channels; ++c) {
        const int64_t at = c * valueStep;
        const float sum = q[0] * float(corners[0][at]) + q[1] * float(corners[1][at]) +
                          q[2] * float(corners[2][at]) + q[3] * float(corners[3][at]);
        // Weights that leave every opaque pixel out (total 0) lend no colour.
        const float v = total > 0.0f ? sum / total : 0.0f;
        out[c] = static_cast<uint16_t>(std::isfinite(v) ? std::clamp(v, 0.0f, 65535.0f) : 0.0f);
    }
}

namespace {

void sampleAt(const SampleImage& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, float fx,
              float fy, uint16_t* out) {
    blendBilinear(
        {image.pixel(x0, y0), image.pixel(x1, y0), image.pixel(x0, y1), image.pixel(x1, y1)},
        image.valueStep, image.channels, fx, fy, out);
}

}  // namespace

namespace {

// The shared steps of the three rules: the position brought in by `place` (per axis), its whole
// part by `whole`, the four pixels fetched through `fetch`.
template <class Place, class Whole, class Fetch>
void sampleWith(const SampleImage& image, float x, float y, uint16_t* out, Place place, Whole whole,
                Fetch fetch) {
    if (!sampleUsable(image)) return sampleClear(image, out);
    x = place(sampleFinite(x), image.width);
    y = place(sampleFinite(y), image.height);
    const auto x0 = static_cast<int32_t>(whole(x));
    const auto y0 = static_cast<int32_t>(whole(y));
    sampleAt(image, fetch(x0, image.width), fetch(y0, image.height),
             fetch(int64_t{x0} + 1, image.width), fetch(int64_t{y0} + 1, image.height),
             x - float(x0), y - float(y0), out);
}

}  // namespace

void sampleBilinear(const SampleImage& image, float x, float y, uint16_t* out) {
    sampleWith(
        image, x, y, out,
        [](float v, int32_t size) { return std::clamp(v, 0.0f, float(size - 1)); },
        [](float v) { return std::floor(v); }, sampleClampIndex);
}

void sampleMirrored(const SampleImage& image, float x, float y, uint16_t* out) {
    // With width 10, x = 12 lands on 10 - 2 - 1 = 7.
    const auto mirror = [](float v, int32_t size) {
        v = std::fabs(v);
        // Beyond twice the size the mirror lands below 0: held there, so the fractions stay
        // between 0 and 1.
        if (v >= float(size)) v = std::max(0.0f, float(size) - (v - float(size)) - 1.0f);
        return v;
    };
    // The mirrored position is never negative, so the cast to int already rounds down and no floor
    // is needed.
    sampleWith(
        image, x, y, out, mirror, [](float v) { return v; }, sampleClampIndex);
}

void sampleWrapped(const SampleImage& image, float x, float y, uint16_t* out) {
    const auto wrap = [](float v, int32_t size) {
        if (v < 0.0f)
            v += float(size);
        else if (v >= float(size))
            v -= float(size);
        return v;
    };
    // Floor keeps the fraction between 0 and 1 even for a position still negative after one shift.
    // With width 10, x = -0.5 becomes 9.5 and blends columns 9 and 0 equally.
    sampleWith(
        image, x, y, out, wrap, [](float v) { return std::floor(v); }, sampleWrapIndex);
}
