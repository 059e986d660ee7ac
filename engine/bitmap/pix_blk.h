#pragma once
// Common part of the 16- and 8-bit tiles: a 64 x 64 tile either holds one uniform value and no
// memory, or refers to a pooled block that tiles share copy-on-write through a share count.

#include <cstdint>

namespace JQ {

inline constexpr int kTileSide = 64;
inline constexpr int kTileSamples = kTileSide * kTileSide;

class TileChunk;
class ARCBase;

class PixBlk {
  public:
    int32_t index = -1;                // block number within its chunk; -1 when never had one
    TileChunk* chunk = nullptr;        // null: no block, the tile is uniform
    int32_t* shareCountPtr = nullptr;  // the block's share count inside the chunk
    uint16_t value = 0;                // uniform value, meaningful while there is no block
    uint8_t dirty = 0;                 // 1 when samples were written since the last compaction
    uint8_t depth = 0;                 // 16 or 8

    bool hasBlock() const { return chunk != nullptr; }
    bool isUniform(uint16_t v) const { return chunk == nullptr && value == v; }

    // Share-count access; each answers -1 (or null) for a tile without a block.
    int32_t addShare();
    int32_t shareCount() const;
    int32_t dropShare();
    int32_t* setShareCount(int32_t n);

  protected:
    PixBlk(uint16_t v, uint8_t d) : value(v), depth(d) {}
    ~PixBlk() = default;
    PixBlk(const PixBlk&) = default;
    PixBlk& operator=(const PixBlk&) = default;
};

}  // namespace JQ
