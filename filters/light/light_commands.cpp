/*
 * Turns the int32 records of the three light commands into engine parameters. Loading a record
 * checks nothing but its size, so out-of-range fields are clamped, replaced or refused here, while
 * the engine is built. Floats and 16-bit colour words sit in the fields as raw bits, so each
 * setter and its getter must agree on the layout. Drawing colours go into the command's one static
 * record, where the next engine built from it finds them.
 */
#include "filters/light/light_commands.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "filters/filter_factory.h"

CFilterLensFlare::Record CFilterLensFlare::defaultRecord() {
    Record record{{kTag, 1, 100, 0}};
    setFloatField(record, 4, 20.0f);
    setFloatField(record, 5, 20.0f);
    setFloatField(record, 6, 80.0f);
    setFloatField(record, 7, 80.0f);
    setFloatField(record, 8, 30.0f);
    return record;
}

float CFilterLensFlare::floatField(const Record& record, size_t index) {
    return std::bit_cast<float>(record.fields[index]);
}

// Stores the bits, not the number: a plain conversion would turn 20.5 into 20, and floatField
// would then read those bits as a different value.
void CFilterLensFlare::setFloatField(Record& record, size_t index, float value) {
    record.fields[index] = std::bit_cast<int32_t>(value);
}

std::optional<LensFlareParams> CFilterLensFlare::paramsOf(const Record& record) {
    LensFlareParams p;
    p.colourType = record.fields[1] >= 0 && record.fields[1] <= 2 ? record.fields[1] : 1;
    p.strength = std::clamp(record.fields[2], 1, 100);
    p.shape = record.fields[3] >= 0 && record.fields[3] <= 2 ? record.fields[3] : 0;
    std::array<float, 5> values{};
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = floatField(record, 4 + i);
        // The finite test is needed besides the limit, since a NaN compares false with everything
        // and would pass the second test alone.
        if (!std::isfinite(values[i]) || std::fabs(values[i]) > kPercentLimit) return std::nullopt;
    }
    p.lightX = values[0], p.lightY = values[1], p.endX = values[2], p.endY = values[3];
    p.size = std::clamp(values[4], 1.0f, 100.0f);
    return p;
}

std::unique_ptr<FilterLensFlareWithData> CFilterLensFlare::buildEngine(const Record& record) {
    const auto params = paramsOf(record);
    // A null engine is a valid outcome: applyLast skips the progress flag and hands the null on to
    // startPreview.
    if (!params) return nullptr;
    return std::make_unique<FilterLensFlareWithData>(*params);
}

CFilterCrossLight::Record CFilterCrossLight::defaultRecord() {
    Record record{{kTag, 30, 1, 0, 0, 0, 90, 100}};
    const JQ::FColor16 black(0, 0, 0, 0xFFFF);
    setRecordColour(record, 0, black);
    setRecordColour(record, 1, black);
    return record;
}

// Slot 0 fills fields 8 and 9, slot 1 fields 10 and 11. The first word goes in the low half: red
// 0x1234 and green 0xABCD give 0xABCD1234.
void CFilterCrossLight::setRecordColour(Record& record, int32_t slot, const JQ::FColor16& c) {
    const size_t at = 8 + static_cast<size_t>(slot) * 2;
    record.fields[at] = static_cast<int32_t>(uint32_t{c.red} | uint32_t{c.green} << 16);
    record.fields[at + 1] = static_cast<int32_t>(uint32_t{c.blue} | uint32_t{c.alpha} << 16);
}

JQ::FColor16 CFilterCrossLight::recordColour(const Record& record, int32_t slot) {
    const size_t at = 8 + static_cast<size_t>(slot) * 2;
    // Unsigned before the shift, so a green or opacity word with its top bit set comes down
    // without sign bits.
    const auto low = static_cast<uint32_t>(record.fields[at]);
    const auto high = static_cast<uint32_t>(record.fields[at + 1]);
    return JQ::FColor16(static_cast<uint16_t>(low), static_cast<uint16_t>(low >> 16),
                        static_cast<uint16_t>(high), static_cast<uint16_t>(high >> 16));
}

void CFilterCrossLight::setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                                  const JQ::FColor16&) {
    setRecordColour(staticRecord(), 0, first);
    setRecordColour(staticRecord(), 1, second);
}

CrossLightParams CFilterCrossLight::paramsOf(const Record& record) {
    const auto& f = record.fields;
    CrossLightParams p;
    p.size = std::clamp(f[1], 0, 100);
    p.seed = static_cast<uint32_t>(f[2]);
    p.brightness = std::clamp(f[3], 0, 100);
    p.pattern = f[4] >= 0 && f[4] <= 4 ? f[4] : kCrossEight;
    p.colourMode = f[5] >= 0 && f[5] <= 4 ? f[5] : kCrossOriginal;
    // The threshold ends may be stored in either order: 100 and 90 still give low 90, high 100.
    p.low = std::min(f[6], f[7]);
    p.high = std::max(f[6], f[7]);
    if (p.colourMode == kCrossColour1 || p.colourMode == kCrossColour2) {
        // The mode minus one is the slot, so the two colour modes must stay numbered 1 and 2. The
        // colour's opacity word is not passed on.
        const JQ::FColor16 c = recordColour(record, p.colourMode - 1);
        p.colour = {c.red, c.green, c.blue};
    }
    return p;
}

std::unique_ptr<FilterLightAndShadowWithData> CFilterLightAndShadow::buildEngine(
    const Record& record) {
    // The stencils are numbered by the order the engine keeps them in: the lower two swap.
    static constexpr std::array<int32_t, 4> kStencilOf{0, 1, 3, 2};
    const int32_t position = record.fields[3];
    // A position the dialog never writes lights from the upper left.
    const int32_t stencil =
        position >= 0 && position <= 3 ? kStencilOf[static_cast<size_t>(position)] : 0;
    return std::make_unique<FilterLightAndShadowWithData>(
        std::clamp(record.fields[1], 1, 10), std::clamp(record.fields[2], 1, 100), stencil);
}

void registerLightFilterMakers() {
    registerFilterCommands<CFilterLensFlare, CFilterCrossLight, CFilterLightAndShadow>();
}
