/*
 * Stores the stereogram settings as a little-endian parameter block and builds the engine from
 * them. The block is four int32 values plus an optional zero-terminated path, so its size varies
 * with the path. Commands made by the registered maker share one static record.
 */
#include "filters/third/commands/filter_stereoview_command.h"

#include <algorithm>

#include "engine/bitmap/runtime/little_endian.h"
#include "filters/filter_factory.h"

namespace {

constexpr size_t kStereoFixedBytes = 16;

}  // namespace

int32_t StereoviewRecord::blockSize() const {
    // A path of 3 bytes gives 16 + 3 + 1 = 20; an empty path adds nothing, not even the zero.
    return static_cast<int32_t>(kStereoFixedBytes + (path.empty() ? 0 : path.size() + 1));
}

bool StereoviewRecord::load(std::span<const uint8_t> block) {
    // The check comes before any field is written, which keeps the record whole when the block is
    // refused.
    if (block.size() < kStereoFixedBytes) return false;
    period = JQ::loadLEInt32(block.data());
    depth = JQ::loadLEInt32(block.data() + 4);
    marks = JQ::loadLEInt32(block.data() + 8);
    mode = JQ::loadLEInt32(block.data() + 12);
    const std::span<const uint8_t> text = block.subspan(kStereoFixedBytes);
    const auto end = std::find(text.begin(), text.end(), uint8_t{0});
    // If no zero byte is found, end is the end of the block, so an unterminated path is taken in
    // full; a 16-byte block clears the path.
    path.assign(text.begin(), end);
    return true;
}

bool StereoviewRecord::save(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(blockSize())) return false;
    JQ::storeLEInt32(block.data(), period);
    JQ::storeLEInt32(block.data() + 4, depth);
    JQ::storeLEInt32(block.data() + 8, marks);
    JQ::storeLEInt32(block.data() + 12, mode);
    if (!path.empty()) {
        std::copy(path.begin(), path.end(), block.begin() + kStereoFixedBytes);
        // The size check above guarantees that this last byte is the one blockSize reserved for
        // the terminator.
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
    // The argument order differs from the block's: mode leads and marks come last.
    engine->setParams(record.mode, record.period, record.depth, record.path, record.marks);
    return engine;
}

void registerStereoviewFilterMaker() {
    registerFilterMaker(CFilterStereoview::kCommandId, []() -> std::unique_ptr<CFilterBase> {
        return std::make_unique<CFilterStereoview>();
    });
}
