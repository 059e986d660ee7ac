/*
 * Turns the three dialog records into little-endian byte blocks and back. The two hue records are
 * plain runs of 32-bit integers and share one pair of helpers, so the order of each field list is
 * the block layout and must match between load and save. The colour-blur record mixes integers and
 * float bits at fixed offsets and is handled by hand. Loading checks sizes only; values come
 * through as stored.
 */
#include "filters/hue/hue_records.h"

#include <array>
#include <bit>
#include <cstring>

#include "engine/bitmap/runtime/little_endian.h"

namespace {

template <size_t N>
bool hueLoadFields(std::span<const uint8_t> blob, const std::array<int32_t*, N>& fields) {
    // The size is checked before the first write, so a refused block leaves the record as it was.
    if (blob.size() != N * 4) return false;
    for (size_t i = 0; i < N; ++i) *fields[i] = JQ::loadLEInt32(&blob[i * 4]);
    return true;
}

template <size_t N>
void hueSaveFields(std::span<uint8_t> blob, const std::array<int32_t, N>& fields) {
    std::memset(blob.data(), 0, blob.size());
    // Only whole fields are written: a 10-byte blob gets two fields and its last two bytes stay
    // zero.
    for (size_t i = 0; i < N && (i + 1) * 4 <= blob.size(); ++i)
        JQ::storeLEInt32(&blob[i * 4], fields[i]);
}

// The stored integer is reinterpreted, not converted, so NaN and infinity can come out of a block.
float hueFloatAt(const uint8_t* p) {
    return std::bit_cast<float>(static_cast<uint32_t>(JQ::loadLEInt32(p)));
}

void huePutFloat(uint8_t* p, float v) {
    JQ::storeLEInt32(p, static_cast<int32_t>(std::bit_cast<uint32_t>(v)));
}

}  // namespace

bool HueShiftParams::load(std::span<const uint8_t> blob) {
    return hueLoadFields<4>(blob, {&hue, &lightness, &saturation, &preview});
}

void HueShiftParams::save(std::span<uint8_t> blob) const {
    hueSaveFields<4>(blob, {hue, lightness, saturation, preview});
}

bool HueReplaceParams::load(std::span<const uint8_t> blob) {
    return hueLoadFields<9>(
        blob, {&sourceHue, &sourceSaturation, &sourceLightness, &targetHue, &targetSaturation,
               &targetLightness, &tolerance, &method, &preview});
}

void HueReplaceParams::save(std::span<uint8_t> blob) const {
    hueSaveFields<9>(blob, {sourceHue, sourceSaturation, sourceLightness, targetHue,
                            targetSaturation, targetLightness, tolerance, method, preview});
}

bool ColorSpecifiedParams::load(std::span<const uint8_t> blob) {
    const uint8_t* b = blob.data();
    if (blob.size() == 56) {
        radius = hueFloatAt(b);
        // Counts 32-bit words after the radius: at(0) is byte 4, at(7) byte 32 and at(10) byte 44.
        // Words 4 to 6, bytes 20 to 31, are floats and are read separately.
        const auto at = [b](size_t i) { return JQ::loadLEInt32(b + 4 + i * 4); };
        colour.model = at(0);
        colour.redValue = at(1);
        colour.greenValue = at(2);
        colour.blueValue = at(3);
        colour.hueValue = hueFloatAt(b + 20);
        colour.saturationValue = hueFloatAt(b + 24);
        colour.brightnessValue = hueFloatAt(b + 28);
        colour.cyanValue = at(7);
        colour.magentaValue = at(8);
        colour.yellowValue = at(9);
        colour.blackValue = at(10);
        preview = JQ::loadLEInt32(b + 48);
        formMarker = JQ::loadLEInt32(b + 52);
        return true;
    }
    if (blob.size() != 16 && blob.size() != 12) return false;
    // The size alone tells the two older layouts apart; both keep the colour at byte 4 and preview
    // at byte 8.
    radius = blob.size() == 16 ? hueFloatAt(b) : static_cast<float>(JQ::loadLEInt32(b));
    const auto rgb = static_cast<uint32_t>(JQ::loadLEInt32(b + 4));
    // Starts from a fresh colour so that nothing of the previous model remains beside the new RGB.
    colour = JQ::ColorSpec{};
    // Red is the lowest byte: 0x0000FF gives red 255 x 256 = 65280, with green and blue 0.
    colour.setRGB(static_cast<int32_t>(rgb & 0xFF) * 256,
                  static_cast<int32_t>(rgb >> 8 & 0xFF) * 256,
                  static_cast<int32_t>(rgb >> 16 & 0xFF) * 256);
    preview = JQ::loadLEInt32(b + 8);
    formMarker = kFormConverted;
    return true;
}

bool ColorSpecifiedParams::save(std::span<uint8_t> blob) const {
    // A larger blob is accepted, and the bytes past 56 are left zero.
    if (blob.size() < static_cast<size_t>(kSize)) return false;
    std::memset(blob.data(), 0, blob.size());
    uint8_t* b = blob.data();
    huePutFloat(b, radius);
    const std::array<int32_t, 4> head{colour.model, colour.redValue, colour.greenValue,
                                      colour.blueValue};
    for (size_t i = 0; i < head.size(); ++i) JQ::storeLEInt32(b + 4 + i * 4, head[i]);
    huePutFloat(b + 20, colour.hueValue);
    huePutFloat(b + 24, colour.saturationValue);
    huePutFloat(b + 28, colour.brightnessValue);
    const std::array<int32_t, 4> inks{colour.cyanValue, colour.magentaValue, colour.yellowValue,
                                      colour.blackValue};
    for (size_t i = 0; i < inks.size(); ++i) JQ::storeLEInt32(b + 32 + i * 4, inks[i]);
    JQ::storeLEInt32(b + 48, preview);
    JQ::storeLEInt32(b + 52, formMarker);
    return true;
}
