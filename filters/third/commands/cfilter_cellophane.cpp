/*
 * Builds the cellophane engine from its record. The shape test works as a range, so
 * cellophaneTriangle and cellophaneBlob must stay the lowest and highest shapes.
 */
#include "filters/third/commands/cfilter_cellophane.h"

#include <algorithm>

#include "filters/third/engines/cellophane_sheets.h"

std::unique_ptr<FilterCellophaneWithData> CFilterCellophane::buildEngine(const Record& record) {
    const int32_t shape = record.fields[1];
    if (shape < cellophaneTriangle || shape > cellophaneBlob) return nullptr;
    auto engine = std::make_unique<FilterCellophaneWithData>();
    engine->shape = shape;
    engine->sheetSize = std::clamp(record.fields[2], 8, 200);
    return engine;
}
