/*
 * Builds the three stroke engines from stored records, bringing numeric fields into range where
 * needed before packing them into parameter structs.
 */
#include "filters/strokes/stroke_commands.h"

#include <algorithm>

#include "filters/filter_factory.h"

std::unique_ptr<FilterScratchWithData> CFilterScratch::buildEngine(const Record& record) {
    const int32_t length = std::clamp(record.fields[1], 1, 20);
    return std::make_unique<FilterScratchWithData>(ScratchParams{length + 3, (length + 3) / 2});
}

std::unique_ptr<FilterByLineWithData> CFilterByLine::buildEngine(const Record& record) {
    ByLineParams p;
    p.length = std::clamp(record.fields[1], 4, 500);
    p.divisions = std::clamp(record.fields[2], 1, 180);
    // The angle wraps instead of clamping, so 190 becomes 10.
    p.baseAngle = byLineAngle(record.fields[3]);
    return std::make_unique<FilterByLineWithData>(p);
}

std::unique_ptr<FilterWrinklesWithData> CFilterWrinkles::buildEngine(const Record& record) {
    WrinklesParams p;
    p.strength = std::clamp(record.fields[1], 1, 200);
    p.level = std::clamp(record.fields[2], 1, 9);
    // Widened before subtracting, so the lowest 32-bit value cannot overflow; record type 1
    // becomes variant 0.
    p.variant = int64_t{record.fields[3]} - 1;
    // A field of 256 reads as off, its low byte being zero.
    p.smooth = (record.fields[4] & 0xFF) != 0;
    return std::make_unique<FilterWrinklesWithData>(p);
}

void registerStrokeFilterMakers() {
    registerFilterCommands<CFilterScratch, CFilterByLine, CFilterWrinkles>();
}
