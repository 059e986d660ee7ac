/*
 * Relights the picture one row at a time. The caller sets the lamps, margins builds the cone table
 * that the lamps read, and processRows then asks lightsAt for the lamps' light at each pixel and
 * rewrites the colours in place. Positions are measured from the centre of the work area.
 */
#include "filters/solid/scene/filter_lighting.h"

#include <algorithm>
#include <cmath>

namespace {

// Bounds one lamp's light so sums over the lamps stay finite (a point light on its own foot
// divides by a zero distance); any light this large saturates the pixel anyway.
constexpr float kLightingLimit = 1.0e9f;

float lightingBounded(float light) {
    // Clamping would let a NaN through, and it would then spoil the sums of all lamps at this
    // pixel; as 0 it drops just this lamp.
    if (!(light == light)) return 0.0f;  // NaN
    return std::clamp(light, -kLightingLimit, kLightingLimit);
}

}  // namespace

FilterLighting::FilterLighting(const char* name) : FilterCommonBuff(name) {
    const RGB48 white(0xFFFF, 0xFFFF, 0xFFFF);
    lamps.emplace_back(kLightingSpot, Vector3{0.0f, 0.0f, -500.0f}, 0.0f, 0.0f, 1.0f, white, 40.0f,
                       1.0f);
    ambientLamp = LightingLamp(kLightingSpot, Vector3{0.0f, 0.0f, -500.0f}, 0.0f, 0.0f,
                               30 * LightingLamp::kPercent, white, 40.0f, 1.0f);
}

void FilterLighting::setLamps(const std::vector<LightingLamp>& list, const LightingLamp& ambient,
                              float divisor) {
    lamps = list;
    ambientLamp = ambient;
    glowDivisor = divisor;
}

void FilterLighting::margins(JQ::Pinsel::FilterMargins& m) {
    m = JQ::Pinsel::FilterMargins{0, 0, 0, 0, 1, 1};
    rowCounter = 0;
    // lightsAt passes this table to every lamp, so margins must run before the first row.
    coneTable = lightingConeTable();
}

void FilterLighting::lightsAt(float X, float Y, std::array<float, 3>& coloured,
                              float& total) const {
    coloured = {0.0f, 0.0f, 0.0f};
    total = 0.0f;
    for (const LightingLamp& lamp : lamps) {
        const float f = lightingBounded(lamp.lightAt(X, Y, coneTable));
        for (size_t c = 0; c < 3; ++c) coloured[c] += f * lamp.colourFactors[c];
        total += f;
    }
}

bool FilterLighting::processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                                 const JQ::Pinsel::FilterRows& rows) {
    workWidth = std::abs(work.right - work.left) + 1;
    workHeight = std::abs(work.bottom - work.top) + 1;
    const int32_t r = rows.y - work.top;
    if (r >= workHeight) return true;
    const size_t channels = std::min<size_t>(rows.result.size(), 3);
    // Y grows upwards from the middle: a height of 100 runs from 50 down to -49.
    const auto Y = static_cast<float>(workHeight / 2 - r);
    std::array<float, 3> coloured{};
    float total = 0.0f;
    for (int32_t i = 0; i < workWidth && i < rows.width; ++i) {
        lightsAt(static_cast<float>(i - workWidth / 2), Y, coloured, total);
        for (size_t c = 0; c < channels; ++c) {
            const float level = ambientLamp.intensity * ambientLamp.colourFactors[c] + coloured[c];
            uint16_t& p = rows.result[c][i];
            // The first term scales the pixel, the second adds glow even to black. With ambient
            // 0.3 and one lamp of light 1, both white, level is 1.3; a half-bright pixel becomes
            // 0.65 + 1.3 / 30 = about 0.69.
            float v = level * static_cast<float>(p) / 65535.0f + level / glowDivisor * total;
            // Below 0 (a negative intensity) the value would wrap when truncated.
            if (!(v > 0.0f)) v = 0.0f;
            if (v > 1.0f) v = 1.0f;
            p = static_cast<uint16_t>(v * 65535.0f);
        }
    }
    ++rowCounter;
    return true;
}
