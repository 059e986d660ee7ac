/*
 * Scales a hue-shift record into a FilterHLS: hue x 100, percentages to 16-bit range.
 */
#include "filters/hue/hue_shift_engine.h"

#include <algorithm>

namespace {

// Division truncates toward zero: 50 gives 32767, -50 gives -32767 and -100 gives -65535.
int32_t hueShiftPercent16(int32_t percent) {
    return static_cast<int32_t>(int64_t{std::clamp(percent, -100, 100)} * 65535 / 100);
}

}  // namespace

std::unique_ptr<JQ::Pinsel::FilterHLS> hueShiftEngine(const HueShiftParams& record, int32_t mode) {
    auto engine = std::make_unique<JQ::Pinsel::FilterHLS>();
    engine->mode = mode;
    engine->hue = std::clamp(record.hue, -180, 180) * 100;
    engine->saturation = hueShiftPercent16(record.saturation);
    engine->lightness = hueShiftPercent16(record.lightness);
    return engine;
}
