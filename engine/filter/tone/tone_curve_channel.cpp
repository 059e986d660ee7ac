/*
 * Resamples a 256-value curve into a 257-entry table and runs sample planes through it. setCurve
 * does the resampling once, and map interpolates between neighbouring entries for each sample.
 * applyToneCurves works in place, so where records share a plane, a later curve receives the
 * output of the earlier one.
 */
#include "engine/filter/tone/tone_curve_channel.h"

#include <algorithm>
#include <cmath>

namespace JQ::Pinsel {

void ToneCurveChannel::setCurve(const int32_t* values) {
    for (int32_t i = 0; i < 256; ++i) curve[i] = values ? values[i] : i * 257;
    curve[256] = curve[255];
    for (int32_t i = 0; i <= 256; ++i) {
        // The factor is 255/256, which spreads table positions 0..256 over curve positions 0..255.
        // Position 128 falls on 127.5, so the identity curve gives the mean of 32639 and 32896,
        // truncated to 32767.
        const double x = i * 0.99609375;
        const int32_t k = static_cast<int32_t>(x);
        const double f = x - k;
        const int32_t next = curve[std::min(k + 1, 256)];
        // Clamped in double first: archived curves may hold any 32-bit value.
        double v = std::trunc(curve[k] * (1.0 - f) + f * next);
        v = std::clamp(v, -1.0, 65536.0);
        int32_t t = static_cast<int32_t>(v);
        if (t > 65534) t = 65535;
        if (t < 1) t = 0;
        table[i] = t;
    }
}

uint16_t ToneCurveChannel::map(uint16_t v) const {
    const int32_t h = v >> 8;
    const int64_t l = v & 0xFF;
    // The high byte selects an entry and the low byte blends toward the next, which is why the
    // table needs a 257th entry for h = 255. Both quotients truncate separately: through the
    // identity curve 384 (h 1, l 128) becomes 127 + 256 = 383.
    const int64_t out = int64_t{table[h]} * (255 - l) / 255 + l * int64_t{table[h + 1]} / 255;
    return static_cast<uint16_t>(std::clamp<int64_t>(out, 0, 65535));
}

namespace {

void toneCurveApplyPlane(const ToneCurveChannel& record, uint16_t* plane, const uint16_t* mask,
                         const uint16_t* opacity, int32_t count) {
    for (int32_t i = 0; i + 1 < count; i += 2) {
        if ((mask[i] | mask[i + 1]) == 0 || (opacity[i] | opacity[i + 1]) == 0) continue;
        plane[i] = record.map(plane[i]);
        plane[i + 1] = record.map(plane[i + 1]);
    }
}

}  // namespace

void applyToneCurves(std::span<const ToneCurveChannel> records, int32_t model,
                     std::span<uint16_t* const> planes, const uint16_t* mask,
                     const uint16_t* opacity, int32_t count) {
    const auto planeCount = static_cast<int32_t>(planes.size());
    for (const ToneCurveChannel& record : records) {
        if (!record.enabled || record.model != model) continue;
        if (record.channel == ToneCurveChannel::kAllPlanes) {
            for (uint16_t* plane : planes) toneCurveApplyPlane(record, plane, mask, opacity, count);
        } else if (record.channel >= 0 && record.channel < planeCount) {
            toneCurveApplyPlane(record, planes[record.channel], mask, opacity, count);
        }
    }
}

}  // namespace JQ::Pinsel
