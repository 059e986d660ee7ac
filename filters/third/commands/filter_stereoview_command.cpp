#include "filters/third/commands/filter_stereoview_command.h"

#include <algorithm>

#include "filters/filter_factory.h"

namespace {

int32_t stereoReadInt32(const uint8_t* b) {
    return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                uint32_t(b[3]) << 24);
}

void stereoWriteInt32(uint8_t* b, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int k = 0; k < 4; ++k) b[k] = static_cast<uint8_t>(v >> (8 * k));
}

constexpr size_t kStereoFixedBytes = 16;

}  // namespace

int32_t StereoviewRecord::blockSize() const {
    return static_cast<int32_t>(kStereoFixedBytes + (path.empty() ? 0 : path.size() + 1));
}

bool StereoviewRecord::load(std::span<const uint8_t> block) {
    if (block.size() < kStereoFixedBytes) return false;
    period = stereoReadInt32(block.data());
    depth = stereoReadInt32(block.data() + 4);
    marks = stereoReadInt32(block.data() + 8);
    mode = stereoReadInt32(block.data() + 12);
    const std::span<const uint8_t> text = block.subspan(kStereoFixedBytes);
    const auto end = std::find(text.begin(), text.end(), uint8_t{0});
    path.assign(text.begin(), end);
    return true;
}

bool StereoviewRecord::save(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(blockSize())) return false;
    stereoWriteInt32(block.data(), period);
    stereoWriteInt32(block.data() + 4, depth);
    stereoWriteInt32(block.data() + 8, marks);
    stereoWriteInt32(block.data() + 12, mode);
    if (!path.empty()) {
        std::copy(path.begin(), path.end(), block.begin() + kStereoFixedBytes);
        block[block.size() - 1] = 0;
    }
    return true;
}

StereoviewRecord& CFilterStereoview::staticRecord() {
    static StereoviewRecord record;
    return record;
}

std::unique_ptr<FilterStereoviewWithData> CFilterStereoview::apply(const StereoviewRecord& record) {
    if (record.tag != kTag) return nullptr;
    auto engine = std::make_unique<FilterStereoviewWithData>();
    engine->setParams(record.mode, record.period, record.depth, record.path, record.marks);
    return engine;
}

void registerStereoviewFilterMaker() {
    registerFilterMaker(CFilterStereoview::kCommandId, []() -> std::unique_ptr<CFilterBase> {
        return std::make_unique<CFilterStereoview>();
    });
}
