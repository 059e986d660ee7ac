/*
 * Reads and writes the crack command's variable-length block and starts its engine. One static
 * record backs dialog, macro and repeat runs, so a successful load changes what applyLast uses
 * next.
 */
#include "filters/third/commands/filter_crack_command.h"

#include <cstring>

#include "engine/bitmap/runtime/little_endian.h"

bool CrackRecord::load(std::span<const uint8_t> blob) {
    const size_t n = blob.size();
    // Checked before any field is touched, so a refused block changes nothing. With 16 points at
    // most, 16 to 136 bytes pass; 24 bytes hold two points.
    if (n % 8 != 0 || n < 16 || n > 8 + 8 * static_cast<size_t>(kPointLimit)) return false;
    degree = JQ::loadLEInt32(blob.data());
    transparent = JQ::loadLEInt32(blob.data() + 4);
    points.clear();
    for (size_t at = 8; at < n; at += 8)
        points.push_back(
            {JQ::loadLEInt32(blob.data() + at), JQ::loadLEInt32(blob.data() + at + 4)});
    return true;
}

bool CrackRecord::save(std::span<uint8_t> blob) const {
    if (blob.size() != static_cast<size_t>(size())) return false;
    JQ::storeLEInt32(blob.data(), degree);
    JQ::storeLEInt32(blob.data() + 4, transparent);
    for (size_t i = 0; i < points.size(); ++i) {
        JQ::storeLEInt32(blob.data() + 8 + 8 * i, points[i].x);
        JQ::storeLEInt32(blob.data() + 12 + 8 * i, points[i].y);
    }
    return true;
}

CrackRecord& CFilterCrack::staticRecord() {
    static CrackRecord record;
    return record;
}

std::unique_ptr<FilterCrackWithData> CFilterCrack::apply(const CrackRecord& record) {
    auto engine = std::make_unique<FilterCrackWithData>("ヒビ");
    engine->setParams(record.points, record.degree, record.transparent, 20);
    return engine;
}

// The dereferenced record picks the overload that builds an engine; a null pointer passes a null
// engine to startPreview.
void CFilterCrack::apply(const CrackRecord* record) {
    startPreview(record ? apply(*record) : nullptr);
}

void CFilterCrack::saveParams(std::span<uint8_t> blob) const {
    // save writes nothing when the size differs, so clearing first leaves zeros instead of stale
    // bytes.
    std::memset(blob.data(), 0, blob.size());
    staticRecord().save(blob);
}

bool CFilterCrack::loadParams(const uint8_t* blob, int32_t size) {
    // The sign is tested before the cast, which would turn -1 into a huge length.
    return blob && size >= 0 && staticRecord().load({blob, static_cast<size_t>(size)});
}

bool CFilterCrack::saveParams(uint8_t* blob, int32_t size) {
    return blob && size >= 0 && staticRecord().save({blob, static_cast<size_t>(size)});
}
