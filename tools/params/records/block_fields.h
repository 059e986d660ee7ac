#pragma once
// The tool records' blocks list their fields once (fields(block, visit), in block order); the
// writer and the reader walk that list over the parameter block's cursors, so each layout is
// stated in one place.

#include <cstddef>
#include <cstdint>

#include "tools/params/cmd/param_block.h"

namespace JQ {

// A one-byte flag followed by three padding bytes that are neither written nor read.
struct FlagByte {
    uint8_t value = 0;
};

class BlockFieldWriter {
  public:
    explicit BlockFieldWriter(BlockWriter& w) : w_(w) {}
    void operator()(int32_t v) { w_.int32(v); }
    void operator()(const PathField& path) { w_.path(path); }
    void operator()(FlagByte flag) { w_.byte(flag.value).skip(3); }

  private:
    BlockWriter& w_;
};

class BlockFieldReader {
  public:
    explicit BlockFieldReader(BlockReader& r) : r_(r) {}
    void operator()(int32_t& v) { v = r_.int32(); }
    void operator()(PathField& path) { r_.path(path); }
    void operator()(FlagByte& flag) {
        flag.value = r_.byte();
        r_.skip(3);
    }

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

// Takes every field of a block of the tool and exact size, or changes nothing.
template <class Block>
bool readFieldsBlock(Block& block, int32_t toolId, const uint8_t* in, size_t available) {
    if (!acceptBlock(in, available, toolId, Block::kSize)) return false;
    BlockReader r(in);
    r.skip(8);
    BlockFieldReader visit(r);
    Block::fields(block, visit);
    return true;
}

}  // namespace JQ
