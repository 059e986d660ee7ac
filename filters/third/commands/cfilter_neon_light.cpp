/*
 * Moves the neon command's settings between record and engine, with both colours packed as pairs
 * of fields. The colour accessors are the one place that knows the layout, and defaults, dialog
 * colours and buildEngine go through them.
 */
#include "filters/third/commands/cfilter_neon_light.h"

#include "filters/third/base/record_colour.h"

CFilterNeonLight::Record CFilterNeonLight::defaultRecord() {
    Record record{{kTag, 50, 20}};
    setColourOf(record, 0, JQ::FColor16(0, 0, 0, 0xFFFF));
    setColourOf(record, 1, JQ::FColor16(0, 0, 0, 0xFFFF));
    return record;
}

// Slot 0 reads fields 3 and 4, slot 1 fields 5 and 6, the last of the seven.
JQ::FColor16 CFilterNeonLight::colourOf(const Record& record, int32_t slot) {
    const RecordColour c = recordColourAt(record.fields, static_cast<size_t>(3 + slot * 2));
    return JQ::FColor16(c[0], c[1], c[2], c[3]);
}

void CFilterNeonLight::setColourOf(Record& record, int32_t slot, const JQ::FColor16& c) {
    setRecordColourAt(record.fields, static_cast<size_t>(3 + slot * 2), recordColourOf(c));
}

// Writes into the shared static record, so the colours stay there for later runs.
void CFilterNeonLight::setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                                 const JQ::FColor16&) {
    setColourOf(staticRecord(), 0, first);
    setColourOf(staticRecord(), 1, second);
}

std::unique_ptr<FilterNeonLightWithData> CFilterNeonLight::buildEngine(const Record& record) {
    auto engine = std::make_unique<FilterNeonLightWithData>();
    engine->position = record.fields[1];
    engine->width = record.fields[2];
    const JQ::FColor16 neon = colourOf(record, 0);
    const JQ::FColor16 ground = colourOf(record, 1);
    // The opacity words stay in the record; the engine gets three values per colour.
    engine->neonColor = {neon.red, neon.green, neon.blue};
    engine->groundColor = {ground.red, ground.green, ground.blue};
    return engine;
}
