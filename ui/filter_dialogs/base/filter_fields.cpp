/*
 * Converts record fields between their stored 32-bit form, edit text and slider positions, and
 * copies whole records to and from little-endian byte blocks. Typed text is always brought into
 * the field's range, so a typed edit cannot fail, while a loaded block is checked and refused as a
 * whole. Real fields travel as the bits of a single inside an int32, with their limits given in
 * tenths.
 */
#include "ui/filter_dialogs/base/filter_fields.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/bitmap/runtime/little_endian.h"

int32_t parseFilterInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // The index moves past a sign only when there is one, so "-5" and "+5" both reach the digits.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Held here so a long run of digits cannot overflow; the range clamps it anyway.
        value = std::min<int64_t>(value, int64_t{std::numeric_limits<int32_t>::max()} + 1);
    }
    // The cap above is 2147483648, one more than the largest int32, so that "-2147483648" still
    // negates to the exact minimum; without the sign, the clamp below brings it to 2147483647.
    if (negative) value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

double parseFilterReal(std::string_view text) {
    // strtod wants a terminated string; edits are short.
    const std::string copy(text.substr(0, 64));
    const char* start = copy.c_str();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    // Text with no leading number leaves end at start; "inf", "nan" and overflow such as "1e999"
    // give a value that is not finite. All of these become 0.
    if (end == start || !std::isfinite(value)) return 0.0;
    return value;
}

float filterFieldReal(int32_t bits) {
    return std::bit_cast<float>(bits);
}

int32_t filterRealBits(float value) {
    return std::bit_cast<int32_t>(value);
}

bool filterFieldInRange(const FilterField& field, int32_t bits) {
    if (field.kind == FilterFieldKind::Real) {
        const float value = filterFieldReal(bits);
        return std::isfinite(value) && value >= static_cast<float>(field.minimum) / 10.0f &&
               value <= static_cast<float>(field.maximum) / 10.0f;
    }
    return bits >= field.minimum && bits <= field.maximum;
}

int32_t filterFieldFromText(const FilterField& field, std::string_view text) {
    if (field.kind == FilterFieldKind::Real) {
        const double value =
            std::clamp(parseFilterReal(text), field.minimum / 10.0, field.maximum / 10.0);
        // With limits 1 and 100 the range is 0.1 to 10.0, so a typed "25" is stored as the bits of
        // 10.0f.
        return filterRealBits(static_cast<float>(value));
    }
    return std::clamp(parseFilterInteger(text), field.minimum, field.maximum);
}

std::string_view filterFieldText(const FilterField& field, int32_t bits, char (&buffer)[32]) {
    int length = 0;
    if (field.kind == FilterFieldKind::Real)
        length = std::snprintf(buffer, sizeof buffer, "%.1f",
                               static_cast<double>(filterFieldReal(bits)));
    else
        length = std::snprintf(buffer, sizeof buffer, "%d", bits);
    // snprintf returns the length it wanted, which for a huge real exceeds the buffer, so the view
    // is held to the 31 characters written. The view points into the caller's buffer and lives
    // only as long as it.
    return {buffer, static_cast<size_t>(std::clamp(length, 0, int(sizeof buffer) - 1))};
}

int32_t filterSliderMinimum(const FilterField& field) {
    return field.mapping ? field.mapping->minimum : field.minimum;
}

int32_t filterSliderMaximum(const FilterField& field) {
    return field.mapping ? field.mapping->maximum : field.maximum;
}

int32_t filterSliderPosition(const FilterField& field, int32_t bits) {
    const int32_t position = field.mapping ? field.mapping->toPosition(bits) : bits;
    // Clamping after the mapping puts a value beyond the slider's range at the nearer end.
    return std::clamp(position, filterSliderMinimum(field), filterSliderMaximum(field));
}

int32_t filterFieldFromSlider(const FilterField& field, int32_t position) {
    // A mapped result is returned as it is; only unmapped positions are clamped here.
    if (field.mapping) return field.mapping->toField(position);
    return std::clamp(position, field.minimum, field.maximum);
}

bool loadFilterRecord(const FilterRecordTable& sheet, std::span<int32_t> record,
                      std::span<const uint8_t> block) {
    if (record.size() != sheet.defaults.size()) return false;
    // A block of another size can only be taken by loadOther, which gets the record itself; its
    // answer is returned without the checks below.
    if (block.size() != record.size() * 4) return sheet.loadOther && sheet.loadOther(record, block);
    std::vector<int32_t> fields(record.size());
    for (size_t i = 0; i < fields.size(); ++i) fields[i] = JQ::loadLEInt32(&block[i * 4]);
    if (fields[0] != sheet.tag()) return false;
    for (const FilterField& field : sheet.fields) {
        // Index 0 is the tag, so no field may describe it.
        if (field.index <= 0 || static_cast<size_t>(field.index) >= fields.size()) return false;
        const int32_t bits = fields[static_cast<size_t>(field.index)];
        if (field.loadsInRangeOnly
                ? !filterFieldInRange(field, bits)
                : field.kind == FilterFieldKind::Real && !std::isfinite(filterFieldReal(bits)))
            return false;
    }
    // Runs after the fields passed one by one, so it sees single values already checked.
    if (sheet.fieldsInRange && !sheet.fieldsInRange(fields)) return false;
    // Decoding went into a separate vector, so each refusal above leaves the record as it was.
    std::copy(fields.begin(), fields.end(), record.begin());
    return true;
}

bool saveFilterRecord(const FilterRecordTable& sheet, std::span<const int32_t> record,
                      std::span<uint8_t> block) {
    if (record.size() != sheet.defaults.size() || block.size() != record.size() * 4) return false;
    for (size_t i = 0; i < record.size(); ++i) JQ::storeLEInt32(&block[i * 4], record[i]);
    return true;
}
