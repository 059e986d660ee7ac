#pragma once
// A colour stored in a filter record: four 16-bit words (red, green, blue, opacity) in two
// consecutive int32 fields, red and opacity in the high halves' partners (low word first).

#include <array>
#include <cstdint>
#include <span>

#include "engine/bitmap/values/fcolor16.h"

using RecordColour = std::array<uint16_t, 4>;

inline RecordColour recordColourAt(std::span<const int32_t> fields, size_t first) {
    const auto low = static_cast<uint32_t>(fields[first]);
    const auto high = static_cast<uint32_t>(fields[first + 1]);
    return {static_cast<uint16_t>(low), static_cast<uint16_t>(low >> 16),
            static_cast<uint16_t>(high), static_cast<uint16_t>(high >> 16)};
}

inline void setRecordColourAt(std::span<int32_t> fields, size_t first, const RecordColour& c) {
    fields[first] = static_cast<int32_t>(uint32_t{c[0]} | uint32_t{c[1]} << 16);
    fields[first + 1] = static_cast<int32_t>(uint32_t{c[2]} | uint32_t{c[3]} << 16);
}

inline RecordColour recordColourOf(const JQ::FColor16& c) {
    return {c.red, c.green, c.blue, c.alpha};
}

// Opaque black, the colour the dialogs start from.
inline constexpr RecordColour kRecordBlack{0, 0, 0, 0xFFFF};
// Opaque black as its two record fields.
inline constexpr int32_t kRecordBlackLow = 0;
inline constexpr int32_t kRecordBlackHigh = static_cast<int32_t>(0xFFFF0000u);
