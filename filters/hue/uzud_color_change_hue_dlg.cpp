/*
 * Builds the replacement engine from a record, turning both HLS colours into single-colour bitmaps
 * the engine owns.
 */
#include "filters/hue/uzud_color_change_hue_dlg.h"

#include <algorithm>

#include "engine/tree/solid/fbitmap_simple_color.h"
#include "filters/hue/hls_colour.h"

namespace {

std::unique_ptr<JQ::FBitmap> hueReplaceColour(int32_t h, int32_t s, int32_t l) {
    const uint32_t ref = hlsToColorRef(h, s, l);
    const auto wide = [ref](int shift) {
        // Multiplying by 257 fills the 16-bit range exactly: 255 becomes 65535 and 128 becomes
        // 32896.
        return static_cast<uint16_t>((ref >> shift & 0xFF) * 257);
    };
    return std::make_unique<JQ::FBitmapSimpleColor>(
        JQ::FColor16{wide(0), wide(8), wide(16), 0xFFFF});
}

}  // namespace

std::unique_ptr<JQ::Pinsel::FilterReplace> UZudColorChangeHueDlg::buildEngine(
    const HueReplaceParams& record) {
    auto engine = std::make_unique<JQ::Pinsel::FilterReplace>();
    engine->mode = record.method == 1 || record.method == 2 ? record.method : 0;
    engine->tolerance = 0.005f;
    // A tolerance of 50 gives 50 x 65535 / 200 = 16383.
    engine->value =
        static_cast<uint16_t>(int64_t{std::clamp(record.tolerance, 0, 200)} * 65535 / 200);
    // The record's source colour goes into second and its target into first; exchanging them would
    // reverse the replacement.
    engine->second =
        hueReplaceColour(record.sourceHue, record.sourceSaturation, record.sourceLightness);
    engine->first =
        hueReplaceColour(record.targetHue, record.targetSaturation, record.targetLightness);
    return engine;
}
