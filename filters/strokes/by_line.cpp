#include "filters/strokes/by_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/storage/ramp/color_hsv.h"
#include "filters/common/runtime_random.h"

int32_t byLineAngle(int64_t degrees) {
    if (degrees < 0) return static_cast<int32_t>(179 - ((179 - degrees) % 180));
    return static_cast<int32_t>(degrees % 180);
}

int32_t byLineLinesPerStep(int32_t width, int32_t length) {
    return std::max(width / std::max(length / 4, 1), 25);
}

int32_t byLineHueAngle(uint16_t red, uint16_t green, uint16_t blue, int32_t divisions) {
    const JQ::ColorHSV hsv = JQ::rgbToHsvFloat(red, green, blue);
    if (hsv.saturation == 0 || hsv.value == 0) return 0;
    float hue = hsv.hue;
    if (hue >= 180) hue -= 180;
    const float step = 180.0f / static_cast<float>(divisions);
    return static_cast<int32_t>(step * std::trunc(hue / step));
}

void renderByLines(const ByLineParams& params, const ByLineTable& table, const EffectRegion& p,
                   const std::function<void()>& step) {
    const int32_t w = p.width, h = p.height;
    const int32_t perStep = byLineLinesPerStep(w, params.length);
    const int32_t half = -params.length / 2;
    int64_t counter = 0;
    int32_t jitter = 0;
    for (int32_t round = 0; round < h; ++round) {
        for (int32_t n = 0; n < perStep; ++n) {
            const int32_t x0 = runtimeRandom() % w;
            const int32_t y0 = runtimeRandom() % h;
            const int64_t at = p.at(x0, y0);
            std::array<uint16_t, 3> colour{p.source[0][at], p.source[1][at], p.source[2][at]};
            const uint16_t opacity = p.sourceOpacity[at];
            // Every second line one to seven percent darker or lighter in turn.
            if (counter % 2 == 1) {
                const int32_t s = (jitter + 1) % 8;
                for (uint16_t& c : colour) {
                    const int32_t change = c * s / 100;
                    c = static_cast<uint16_t>(jitter % 2 == 1 ? c - change
                                                              : std::min(c + change, 65535));
                }
                jitter = s;
            }
            ++counter;
            int32_t theta = byLineHueAngle(colour[0], colour[1], colour[2], params.divisions) +
                            params.baseAngle;
            if (theta >= 180) theta -= 180;
            const auto e = static_cast<int64_t>(half * table[static_cast<size_t>(theta)]);
            const auto f = static_cast<int64_t>(half * table[static_cast<size_t>(180 + theta)]);
            // From (x0 - e, y0 + f) toward (x0 + e, y0 - f), 16.16 steps, the end left out.
            const int64_t dx = 2 * e, dy = -2 * f;
            const int64_t count = std::max(std::abs(dx), std::abs(dy));
            if (count == 0) continue;
            int64_t x = (x0 - e) * 65536, y = (y0 + f) * 65536;
            const int64_t sx = std::abs(dx) >= std::abs(dy) ? (dx < 0 ? -65536 : 65536)
                                                            : dx * 65536 / std::abs(dy);
            const int64_t sy = std::abs(dx) >= std::abs(dy) ? dy * 65536 / std::abs(dx)
                                                            : (dy < 0 ? -65536 : 65536);
            for (int64_t i = 0; i < count; ++i, x += sx, y += sy) {
                const int64_t px = x >> 16, py = y >> 16;
                if (!p.inside(px, py)) continue;
                const int64_t to = p.at(px, py);
                for (size_t c = 0; c < 3; ++c) p.result[c][to] = colour[c];
                p.resultOpacity[to] = opacity;
            }
        }
        step();
    }
}

FilterByLineWithData::FilterByLineWithData(const ByLineParams& params)
    : params_(params), table_(std::make_unique<ByLineTable>()) {
    for (size_t i = 0; i < 180; ++i) {
        const double radians = static_cast<double>(i) * 3.1415927 / 180;
        (*table_)[i] = std::sin(radians);
        (*table_)[180 + i] = std::cos(radians);
    }
}

bool FilterByLineWithData::processRows(JQ::Pinsel::Engine& engine, const ::BoundRect& work,
                                       const JQ::Pinsel::FilterRows& rows) {
    if (rows.channelCount() != 3) return false;
    const EffectRegion planes = effectRegionOf(work, rows);
    progressBegin(engine, planes.height);
    renderByLines(params_, *table_, planes, [&] { progressStep(engine, 1); });
    markRegionRows(*this, work, rows, 0, planes.height - 1);
    progressEnd(engine);
    return true;
}
