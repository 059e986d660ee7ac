/*
 * Turns a blind record into a ready engine, or none for an unknown type.
 */
#include "filters/third/commands/cfilter_blind.h"

#include <algorithm>

#include "filters/third/engines/blind_bars.h"

std::unique_ptr<FilterBlindWithData> CFilterBlind::buildEngine(const Record& record) {
    const int32_t type = record.fields[1];
    if (type != blindBarsFromTop && type != blindBarsCentred) return nullptr;
    auto engine = std::make_unique<FilterBlindWithData>();
    engine->barType = type;
    engine->slatSize = std::clamp(record.fields[2], 4, 200);
    engine->smoothing = std::clamp(record.fields[3], 1, 100);
    engine->vertical = record.fields[4] == 1 ? 1 : 0;
    // Derived from the clamped smoothing and slat size, so it must follow both. The orientation
    // likewise needs vertical, which is 0 for every direction but 1.
    engine->barStep = blindBarStep(engine->smoothing, engine->slatSize);
    engine->orientation = engine->vertical ? 3 : 0;
    return engine;
}
