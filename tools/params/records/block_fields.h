#pragma once
// The tool records' blocks list their fields once (fields(block, visit), in block order); the
// writer and the reader walk that list over the parameter block's cursors, so each layout is
// stated in one place.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "tools/params/cmd/param_block.h"

namespace JQ {

// A one-byte flag followed by three padding bytes that are neither written nor read.
struct FlagByte {
    uint8_t value = 0;
};

// The values an int32 field may hold, as its control gives them. A stored value outside is a
// damaged block: the tools use these values as indexes, counts and sizes.
struct FieldRange {
    int32_t lowest;
    int32_t highest;
};
inline constexpr FieldRange kOpacityRange{0, 65535};    // also the 16-bit tolerances and lengths
inline constexpr FieldRange kToleranceRange{0, 65535};  // the sliders' tolerances
inline constexpr FieldRange kBlendModeRange{0, 15};
inline constexpr FieldRange kSwitchRange{0, 1};  // check buttons
inline constexpr FieldRange kEvaluationTargetRange{0, 3};
inline constexpr FieldRange kFunctionRange{0, 2};  // replace, add, remove
inline constexpr FieldRange kJitterRange{0, 3};    // none, small, middle, large
inline constexpr FieldRange kBlurRange{0, 32};
inline constexpr FieldRange kCornerRange{0, 100};  // a radius up to 100 or a count up to 32
// Edit fields take any integer that is typed and apply it unchanged.
inline constexpr FieldRange kTypedRange{INT32_MIN, INT32_MAX};
// Fed by edit fields too: the tolerance group's (the typed number times 256), the antialias and
// range-extension spins' and the eyedropper's free range. Their spins end at 4 or 5, the edits
// do not; the tools hold each value to what they can use.
inline constexpr FieldRange kTypedToleranceRange = kTypedRange;
inline constexpr FieldRange kAntialiasRange = kTypedRange;
inline constexpr FieldRange kRangeExtensionRange = kTypedRange;
inline constexpr FieldRange kFreeSampleRange = kTypedRange;
// A recorded step may carry any value here: its use takes the nearest end of the list, or builds
// nothing for a sub-tool beyond its group.
inline constexpr FieldRange kHeldAtUseRange{INT32_MIN, INT32_MAX};

class BlockFieldWriter {
  public:
    explicit BlockFieldWriter(BlockWriter& w) : w_(w) {}
    void operator()(int32_t v) { w_.int32(v); }
    void operator()(int32_t v, FieldRange) { w_.int32(v); }
    void operator()(const PathField& path) { w_.path(path); }
    void operator()(FlagByte flag) { w_.byte(flag.value).skip(3); }

  private:
    BlockWriter& w_;
};

class BlockFieldReader {
  public:
    explicit BlockFieldReader(BlockReader& r) : r_(r) {}
    void operator()(int32_t& v) { v = r_.int32(); }
    void operator()(int32_t& v, FieldRange range) {
        v = r_.int32();
        if (v < range.lowest || v > range.highest) inRange = false;
    }
    void operator()(PathField& path) { r_.path(path); }
    void operator()(FlagByte& flag) {
        flag.value = r_.byte();
        if (flag.value > 1) inRange = false;
        r_.skip(3);
    }

    bool inRange = true;  // every field read so far within its range

  private:
    BlockReader& r_;
};

// Writes the block (when out is not null) and returns its size.
template <class Block>
int32_t writeFieldsBlock(const Block& block, int32_t toolId, uint8_t* out) {
    if (out) {
        BlockWriter w = beginBlock(out, toolId, Block::kSize);
        BlockFieldWriter visit(w);
        Block::fields(block, visit);
    }
    return Block::kSize;
}

// Takes every field of a block of the tool and exact size with each value in its range, or
// changes nothing.
template <class Block>
bool readFieldsBlock(Block& block, int32_t toolId, const uint8_t* in, size_t available) {
    if (!acceptBlock(in, available, toolId, Block::kSize)) return false;
    BlockReader r(in);
    r.skip(8);
    BlockFieldReader visit(r);
    Block read = block;
    Block::fields(read, visit);
    if (!visit.inRange) return false;
    block = std::move(read);
    return true;
}

}  // namespace JQ
