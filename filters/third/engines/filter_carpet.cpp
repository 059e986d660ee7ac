/*
 * Paints random strokes row by row over a cleared ground, taking colours from the source planes,
 * so earlier strokes never tint later ones at the start. render sets the area's size and origin,
 * the swirls and the size of stroke_ before it calls layStroke, which relies on all of them. Both
 * draw from one seeded random sequence, so the order of the draws decides the picture.
 */
#include "filters/third/engines/filter_carpet.h"

#include <algorithm>
#include <cmath>

#include "engine/pinsel/engine.h"
#include "engine/storage/ramp/color_hsv.h"
#include "filters/common/filter_seed_source.h"
#include "filters/common/runtime_random.h"
#include "filters/third/base/hsv_to_rgb.h"

std::array<uint16_t, 3> FilterCarpet::strokeColour(uint16_t red, uint16_t green, uint16_t blue) {
    JQ::ColorHSV hsv = JQ::rgbToHsvFloat(red, green, blue);
    // Each draw has its own statement, which fixes the order; swapping them would change the
    // colours a seed gives. Hue may leave its range here and is normalised next, while saturation
    // and value stop at 0 and 100.
    hsv.hue += static_cast<float>(runtimeRandom() % 61 - 30);
    hsv.normalizeHue();
    hsv.saturation =
        std::clamp(hsv.saturation + static_cast<float>(runtimeRandom() % 21 - 10), 0.0f, 100.0f);
    hsv.value = std::clamp(hsv.value + static_cast<float>(runtimeRandom() % 21 - 10), 0.0f, 100.0f);
    return hsvToRgb(hsv);
}

void FilterCarpet::render(JQ::Pinsel::Engine& pinsel, const BoundRect& work) {
    // Both edges belong to the area: 10 to 19 is 10 pixels wide.
    areaWidth_ = std::abs(work.right - work.left) + 1;
    areaHeight_ = std::abs(work.bottom - work.top) + 1;
    areaLeft_ = work.left;
    areaTop_ = work.top;
    const int32_t w = areaWidth_, h = areaHeight_;
    seedRuntimeRandom(static_cast<uint32_t>(filterTimeSeconds()));

    const int32_t c = std::max(w, h);
    for (CarpetSwirl& s : swirls_) {
        s.x = runtimeRandom() % w;
        s.y = runtimeRandom() % h;
        // For an 800 x 600 area the radius runs from 100 to 899, so a swirl can reach beyond the
        // area.
        s.radius = c / 8 + runtimeRandom() % c;
        s.spare = 100;
        s.twist = runtimeRandom() % 720 - 360;
    }

    // The black ground marks every tile of the area; each stroke pixel marks its tile again,
    // since a periodic preview in progressStep writes the marked tiles back and clears them.
    const auto channels = static_cast<size_t>(std::max(channelCount, 0));
    // The colour planes alone are cleared. Opacity changes where a stroke lands, so a pixel no
    // stroke reaches keeps the destination's opacity.
    for (int32_t y = work.top; y <= work.bottom; ++y) {
        const int64_t row = pixIndex({work.left, y});
        for (size_t c = 0; c < channels; ++c) std::fill_n(dstPlanes[c] + row, w, uint16_t{0});
    }
    markRect(work, true);
    stroke_.assign(channels, 0);

    progressBegin(pinsel, h);
    // Width 800 and length 8 give 250 strokes a row; width 3 gives 0.9375, which truncates to
    // none.
    const auto perRow = static_cast<int64_t>(w * 2.5 / strokeLength);
    for (int32_t y = 0; y < h; ++y) {
        for (int64_t n = 0; n < perRow; ++n) layStroke(runtimeRandom() % w, y);
        progressStep(pinsel, 1);
    }
    progressEnd(pinsel);
}

void FilterCarpet::layStroke(int32_t x, int32_t y) {
    const StrokeDirection d = swirlStrokeDirection(swirlShiftAt(swirls_, x, y), strokeLength);
    const auto dx = static_cast<int32_t>(d.x);
    const auto dy = static_cast<int32_t>(d.y);
    // The stroke grows from its start in both directions, so each half takes half the longer side.
    // With dx 8 and dy 3 there are 4 steps of (1, 0.375). Directions too short for one step return
    // before any colour is drawn.
    const int32_t steps = std::max(std::abs(dx), std::abs(dy)) / 2;
    if (steps < 1) return;
    float stepX = 0, stepY = 0;
    if (std::abs(dx) > std::abs(dy)) {
        stepX = dx > 0 ? 1.0f : -1.0f;
        // The quotient's sign depends on both components, so it is dropped and dy's sign put back:
        // dx -8 and dy 3 must step +0.375, not -0.375.
        stepY = dy == 0 ? 0.0f
                        : std::copysign(std::fabs(static_cast<float>(dy) / static_cast<float>(dx)),
                                        static_cast<float>(dy));
    } else {
        stepY = dy > 0 ? 1.0f : -1.0f;
        stepX = dx == 0 ? 0.0f
                        : std::copysign(std::fabs(static_cast<float>(dx) / static_cast<float>(dy)),
                                        static_cast<float>(dx));
    }

    // Strokes start inside the area.
    const int64_t start = pixIndex({areaLeft_ + x, areaTop_ + y});
    const uint16_t strokeOpacity = srcOpacity[start];
    const auto colour = strokeColour(srcPlanes[0][start], srcPlanes[1][start], srcPlanes[2][start]);

    float px = static_cast<float>(x), py = static_cast<float>(y);
    float qx = px, qy = py;
    // Blends the working colour with the destination at (fx, fy) and writes it there.
    auto lay = [&](float fx, float fy, float weight) {
        const auto ix = static_cast<int32_t>(fx);
        const auto iy = static_cast<int32_t>(fy);
        // A stroke starts inside the area but its ends may cross the edge, so each pixel is
        // tested.
        if (ix < 0 || ix >= areaWidth_ || iy < 0 || iy >= areaHeight_) return;
        const IntPoint p{areaLeft_ + ix, areaTop_ + iy};
        const int64_t at = pixIndex(p);
        for (size_t i = 0; i < stroke_.size(); ++i) {
            uint16_t& under = dstPlanes[i][at];
            // Weight is the share of the pixel beneath: 0 at the start, and 3/4 at the last of 4
            // steps. The mix also stays in stroke_.
            stroke_[i] = static_cast<uint16_t>((1.0f - weight) * stroke_[i] + weight * under);
            under = stroke_[i];
        }
        dstOpacity[at] = strokeOpacity;
        markPoint(p, true);
    };
    for (int32_t k = 0; k < steps; ++k) {
        const float weight = static_cast<float>(k) / static_cast<float>(steps);
        // The colour is reset at each step, so blending doesn't build up along the stroke. The
        // second lay of a step continues from what the first left in stroke_. Planes past the
        // third are laid as 0.
        for (size_t i = 0; i < stroke_.size(); ++i) stroke_[i] = i < 3 ? colour[i] : 0;
        lay(px, py, weight);
        px += stepX;
        py += stepY;
        lay(qx, qy, weight);
        qx -= stepX;
        qy -= stepY;
    }
}
