#include "filters/third/commands/filter_crack_command.h"

#include <cstring>

namespace {

int32_t crackReadInt(const uint8_t* b) {
    return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                uint32_t(b[3]) << 24);
}

void crackWriteInt(uint8_t* b, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int k = 0; k < 4; ++k) b[k] = static_cast<uint8_t>(v >> (8 * k));
}

}  // namespace

bool CrackRecord::load(std::span<const uint8_t> blob) {
    const size_t n = blob.size();
    if (n % 8 != 0 || n < 16 || n > 8 + 8 * static_cast<size_t>(kPointLimit)) return false;
    degree = crackReadInt(blob.data());
    transparent = crackReadInt(blob.data() + 4);
    points.clear();
    for (size_t at = 8; at < n; at += 8)
        points.push_back({crackReadInt(blob.data() + at), crackReadInt(blob.data() + at + 4)});
    return true;
}

bool CrackRecord::save(std::span<uint8_t> blob) const {
    if (blob.size() != static_cast<size_t>(size())) return false;
    crackWriteInt(blob.data(), degree);
    crackWriteInt(blob.data() + 4, transparent);
    for (size_t i = 0; i < points.size(); ++i) {
        crackWriteInt(blob.data() + 8 + 8 * i, points[i].x);
        crackWriteInt(blob.data() + 12 + 8 * i, points[i].y);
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

void CFilterCrack::apply(const CrackRecord* record) {
    startPreview(record ? apply(*record) : nullptr);
}

void CFilterCrack::saveParams(std::span<uint8_t> blob) const {
    std::memset(blob.data(), 0, blob.size());
    staticRecord().save(blob);
}

bool CFilterCrack::loadParams(const uint8_t* blob, int32_t size) {
    return blob && size >= 0 && staticRecord().load({blob, static_cast<size_t>(size)});
}

bool CFilterCrack::saveParams(uint8_t* blob, int32_t size) {
    return blob && size >= 0 && staticRecord().save({blob, static_cast<size_t>(size)});
}
