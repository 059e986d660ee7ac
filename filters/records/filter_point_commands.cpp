#include "filters/records/filter_point_commands.h"

#include <algorithm>

#include "filters/filter_factory.h"

namespace {

// Amounts and contrast beyond these leave every sample clamped anyway; bounding them keeps the
// kernel's 64-bit products far from overflow.
constexpr int64_t kPointAmountLimit = 1 << 20;

}  // namespace

int32_t CFilterColorBalance::amountOf(int32_t percent) {
    // C's division: toward zero, so 37 is 94 and -33 is -84. The adjustment-layer editor shows an
    // amount to the nearest percent, which brings such a value back as it was typed.
    const int64_t amount = int64_t(percent) * 256 / 100;
    return static_cast<int32_t>(std::clamp(amount, -kPointAmountLimit, kPointAmountLimit));
}

std::unique_ptr<JQ::Pinsel::FilterColorBrance3> CFilterColorBalance::buildEngine(
    const Record& record) {
    auto engine = std::make_unique<JQ::Pinsel::FilterColorBrance3>();
    const int32_t range = record.fields[1];
    engine->mode = (range >= 0 && range <= 2) ? range : 1;
    engine->strengths = {amountOf(record.fields[2]), amountOf(record.fields[3]),
                         amountOf(record.fields[4])};
    engine->growthStep = 16;
    return engine;
}

std::unique_ptr<JQ::Pinsel::FilterBrightContrast> CFilterContrast::buildEngine(
    const Record& record) {
    auto engine = std::make_unique<JQ::Pinsel::FilterBrightContrast>();
    engine->contrast = static_cast<int32_t>(
        std::clamp<int64_t>(record.fields[1], -kPointAmountLimit, kPointAmountLimit));
    engine->brightness = static_cast<int32_t>(
        std::clamp<int64_t>(record.fields[2], -kPointAmountLimit, kPointAmountLimit));
    return engine;
}

std::array<uint16_t, 4> CFilterScroll::colourOf(const Record& record, int32_t slot) {
    const auto low = static_cast<uint32_t>(record.fields[4 + slot * 2]);
    const auto high = static_cast<uint32_t>(record.fields[5 + slot * 2]);
    return {static_cast<uint16_t>(low), static_cast<uint16_t>(low >> 16),
            static_cast<uint16_t>(high), static_cast<uint16_t>(high >> 16)};
}

void CFilterScroll::setColors(const std::array<std::array<uint16_t, 4>, 3>& colours) {
    Record& record = staticRecord();
    for (int32_t slot = 0; slot < 3; ++slot) {
        const auto& c = colours[static_cast<size_t>(slot)];
        record.fields[4 + slot * 2] = static_cast<int32_t>(uint32_t{c[0]} | uint32_t{c[1]} << 16);
        record.fields[5 + slot * 2] = static_cast<int32_t>(uint32_t{c[2]} | uint32_t{c[3]} << 16);
    }
}

std::unique_ptr<FilterScrollWithData> CFilterScroll::buildEngine(const Record& record) {
    auto engine = std::make_unique<FilterScrollWithData>();
    const int32_t mode = record.fields[3];
    // Background values outside 0..4 act as transparent; only colour modes read a slot.
    const std::array<uint16_t, 4> colour = (mode >= kScrollColour1 && mode <= kScrollBackground)
                                               ? colourOf(record, mode - kScrollColour1)
                                               : std::array<uint16_t, 4>{0, 0, 0, 0xFFFF};
    engine->kernel().setParams(record.fields[1], record.fields[2], mode, colour);
    return engine;
}

void registerPointFilterMakers() {
    registerFilterCommands<CFilterColorBalance, CFilterContrast, CFilterNichi, CFilterPostalization,
                           CFilterScroll>();
}
