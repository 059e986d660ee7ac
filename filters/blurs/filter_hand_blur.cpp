/*
 * Mixes opacity first and then uses the three weighted opacities as the colour weights, so a
 * transparent pixel lends no colour. The constructor turns the record's values into the fields,
 * offsetFor turns those and the area's size into a single offset, and renderRegion applies that
 * offset to every pixel, reading the source planes and writing the result planes.
 */
#include "filters/blurs/filter_hand_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/blurs/blur_angles.h"

HandBlurOffset FilterHandBlur::offsetFor(int32_t direction, int32_t distanceFactor, int32_t w,
                                         int32_t h) {
    HandBlurOffset o;
    // An 800 x 600 area at factor 50 gives 800 * 50 / 1000 = 40 pixels.
    o.distance = static_cast<int32_t>(int64_t{std::max(w, h)} * distanceFactor / 1000);
    if (o.distance == 0) o.distance = 1;
    const double a = direction * kBlurDegree;
    const double rx = o.distance * std::sin(a);
    const double ry = -o.distance * std::cos(a);
    const auto nudge = [](double v) {
        const auto t = static_cast<int32_t>(v);
        if (t == 0 && v != 0.0) return v > 0 ? 1 : -1;
        return t;
    };
    o.dx = nudge(rx);
    o.dy = nudge(ry);
    return o;
}

void FilterHandBlur::renderRegion(const EffectRegion& region, EffectProgress& progress) {
    const int32_t w = region.width, h = region.height;
    const HandBlurOffset off = offsetFor(direction, distanceFactor, w, h);
    const uint32_t wc = static_cast<uint32_t>(10 * centreFactor);
    const uint32_t ws = (100 - wc) / 2;
    const int32_t channels = region.channelCount();
    progress.begin(h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const int64_t c = region.at(x, y);
            const bool in1 = region.inside(int64_t{x} + off.dx, int64_t{y} + off.dy);
            const bool in2 = region.inside(int64_t{x} - off.dx, int64_t{y} - off.dy);
            const int64_t p1 = in1 ? region.at(x + off.dx, y + off.dy) : c;
            const int64_t p2 = in2 ? region.at(x - off.dx, y - off.dy) : c;
            // A side outside the region leaves the total as well, so edges do not fade: with
            // weights 50, 25 and 25 and one side missing, the rest count 50/75 and 25/75.
            const uint32_t w1 = in1 ? ws : 0, w2 = in2 ? ws : 0;
            const uint32_t total = wc + w1 + w2;
            const uint32_t ac = region.sourceOpacity[c] * wc / total;
            const uint32_t a1 = region.sourceOpacity[p1] * w1 / total;
            const uint32_t a2 = region.sourceOpacity[p2] * w2 / total;
            const uint32_t sum = ac + a1 + a2;
            for (int32_t k = 0; k < channels; ++k) {
                // The three opacities add up to at most 65535, so these products and their sum fit
                // in 32 bits.
                const uint16_t* s = region.source[k];
                region.result[k][c] =
                    sum == 0 ? 0
                             : static_cast<uint16_t>((s[p2] * a2 + s[p1] * a1 + s[c] * ac) / sum);
            }
            region.resultOpacity[c] = static_cast<uint16_t>(sum);
        }
        progress.step();
    }
    progress.end();
}

FilterBlurWithData::FilterBlurWithData(int32_t angle, int32_t width, int32_t strength)
    : FilterHandBlur("手ぶれ") {
    direction = reduceDegrees(int64_t{angle} - 90);
    distanceFactor = std::clamp(width, 1, 99);
    // Strength 9 leaves a centre factor of 1: 10 percent for the pixel, 45 for each side.
    centreFactor = 10 - std::clamp(strength, 1, 9);
}
