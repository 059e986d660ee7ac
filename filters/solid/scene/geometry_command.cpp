/*
 * Translates between the command's flat record of integers and a configured engine. defaultRecord
 * fills the starting values, setColors copies a drawing colour into the current record, and
 * buildEngine unpacks the fields for the engine's setParams.
 */
#include "filters/solid/scene/geometry_command.h"

CFilter3DGeometry::Record CFilter3DGeometry::defaultRecord() {
    Record record{{kTag, 0, 24, 0, 5, 1, 5}};
    setRecordColour(record, kSolidColourField, JQ::FColor16(0, 0, 0, 0xFFFF));
    setRecordColour(record, kLightColourField, JQ::FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF));
    // Scaled by kLightScale these become about -0.35, 0.35 and 0.25, the engine's own default
    // light position.
    record.fields[11] = -70;
    record.fields[12] = 70;
    record.fields[13] = 50;
    return record;
}

JQ::FColor16 CFilter3DGeometry::recordColour(const Record& record, size_t field) {
    const auto low = static_cast<uint32_t>(record.fields[field]);
    const auto high = static_cast<uint32_t>(record.fields[field + 1]);
    return JQ::FColor16(static_cast<uint16_t>(low), static_cast<uint16_t>(low >> 16),
                        static_cast<uint16_t>(high), static_cast<uint16_t>(high >> 16));
}

// Must mirror recordColour: red and blue take the low halves, green and opacity the high ones.
// Opaque black is stored as 0 and 0xFFFF0000.
void CFilter3DGeometry::setRecordColour(Record& record, size_t field, const JQ::FColor16& c) {
    record.fields[field] = static_cast<int32_t>(uint32_t{c.red} | uint32_t{c.green} << 16);
    record.fields[field + 1] = static_cast<int32_t>(uint32_t{c.blue} | uint32_t{c.alpha} << 16);
}

void CFilter3DGeometry::setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                                  const JQ::FColor16& third) {
    colours = {first, second, third};
    Record& record = staticRecord();
    const int32_t mode = record.fields[3];
    // Mode 2 takes the second colour, at index 1. In mode 0 the record stays as it is, since the
    // engine then picks colours from the picture.
    if (mode >= 1 && mode <= 3)
        setRecordColour(record, kSolidColourField, colours[static_cast<size_t>(mode - 1)]);
}

int32_t CFilter3DGeometry::shapeKindOf(int32_t type) {
    if (type == 1) return kGeometryCube;
    if (type == 2) return kGeometryPyramid;
    return kGeometrySphere;
}

std::unique_ptr<Filter3DGeometryWithData> CFilter3DGeometry::buildEngine(const Record& record) {
    const auto& f = record.fields;
    auto engine = std::make_unique<Filter3DGeometryWithData>();
    const Vector3 light{static_cast<float>(f[11]) * kLightScale,
                        static_cast<float>(f[12]) * kLightScale,
                        static_cast<float>(f[13]) * kLightScale};
    // The arguments do not follow field order: scatter (5) and ratio (6) come before density (4).
    // Out-of-range sizes, ratios and densities are clamped in setParams.
    engine->setParams(shapeKindOf(f[1]), f[2], f[3], recordColour(record, kSolidColourField), f[5],
                      f[6], f[4], light, recordColour(record, kLightColourField));
    return engine;
}
