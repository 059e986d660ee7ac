#pragma once
// Tile memory: blocks of 8192 (16-bit) or 4096 (8-bit) bytes live in chunks of 32 allocated at
// once. Freed blocks wait in a deferred-free ring and are reused newest first; the oldest goes
// back to its chunk once 32 wait. A chunk whose last block comes back is freed.
// The pools and rings are process-wide and unlocked: one thread at a time works on tiles.

#include <cstdint>

#include "engine/bitmap/runtime/jq_array.h"
#include "engine/bitmap/tiles/tile_arena.h"

namespace JQ {

class TilePool;

class TileChunk {
  public:
    static constexpr int32_t kBlockCount = 32;

    int32_t blockCount = kBlockCount;
    TilePool* pool = nullptr;
    int32_t used = 0;                // blocks taken out, including those waiting in a ring
    uint32_t useMap = 0;             // block i in bit 0x80000000 >> i
    void* raw = nullptr;             // the pool's arena slot (32 blocks, 32-byte aligned)
    uint8_t* data = nullptr;         // raw rounded up to 32 bytes
    int32_t* shareCounts = nullptr;  // 32 counts, a separate allocation

    static constexpr uint32_t bit(int32_t i) { return 0x80000000u >> i; }
    uint8_t* blockData(int32_t i) const;
    // Returns block i to the chunk; the chunk frees itself through its pool at used == 0.
    void freeBlock(int32_t i);
};

// Everything a tile needs to own a block.
struct BlockRef {
    int32_t index = -1;
    TileChunk* chunk = nullptr;
    void* data = nullptr;
    int32_t* shareCount = nullptr;
};

// Growable FIFO of free blocks; never completely full, so head == tail only when empty.
class BlockRing {
  public:
    static constexpr int32_t kInitialCapacity = 2048;
    static constexpr int32_t kGrowth = 2048;
    static constexpr int32_t kMaxWaiting = 31;  // one more sends the oldest back to its chunk

    BlockRing();
    ~BlockRing();
    BlockRing(const BlockRing&) = delete;
    BlockRing& operator=(const BlockRing&) = delete;

    void push(const BlockRef& ref);
    bool popOldest(BlockRef& ref);
    bool popNewest(BlockRef& ref);
    void reserve(int32_t n);
    // Sends every waiting block back to its chunk (the idle step's periodic flush).
    void flush();

    int32_t count() const { return count_; }
    int32_t capacity() const { return capacity_; }
    int32_t head() const { return head_; }
    int32_t tail() const { return tail_; }

  private:
    int32_t head_ = 0;
    int32_t tail_ = 0;
    BlockRef* entries_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
    int32_t growth_ = kGrowth;
};

// Owner of the chunks of one block size. Freed chunks leave null slots that new chunks reuse.
// The chunks' blocks live in the pool's arena; their share counts are separate allocations.
class TilePool {
  public:
    TilePool(int32_t blockSize);
    ~TilePool();
    TilePool(const TilePool&) = delete;
    TilePool& operator=(const TilePool&) = delete;

    int32_t blockSize() const { return blockSize_; }
    // Puts at least n free blocks into the ring, from existing chunks (last first) or new ones.
    void refill(BlockRing& ring, int32_t n);
    void freeChunk(TileChunk* chunk);

    const Array<TileChunk*>& chunks() const { return chunks_; }
    int32_t liveChunkCount() const;
    const TileArena& arena() const { return arena_; }

  private:
    TileChunk* newChunk();
    void destroyChunk(TileChunk* chunk);
    int32_t blockSize_;
    TileArena arena_;
    Array<TileChunk*> chunks_{2048, 2048};  // slots; a freed chunk leaves null
};

class TilePool16 : public TilePool {
  public:
    TilePool16() : TilePool(8192) {}
};

class TilePool8 : public TilePool {
  public:
    TilePool8() : TilePool(4096) {}
};

// The process-wide pools and rings. After program exit has begun they report gone, and
// tiles released later merely forget their blocks.
TilePool16& tilePool16();
TilePool8& tilePool8();
BlockRing& blockRing16();
BlockRing& blockRing8();
bool tileMemoryGone();

// Takes the newest waiting block of the ring (refilling it with 32 when empty); share count 1.
BlockRef takeBlockFrom(TilePool& pool, BlockRing& ring);
// Puts a block whose last share went into the ring; 32 waiting send the oldest home.
void releaseBlockTo(BlockRing& ring, const BlockRef& ref);

// Shared constant blocks of 0 and 0xFFFF samples (read only; filled on first use).
const uint16_t* zeroBlock16();
const uint16_t* fullBlock16();
const uint8_t* zeroBlock8();
const uint8_t* fullBlock8();

void fillBlock16(uint16_t* block, uint16_t v);
void copyTile16Data(uint16_t* dst, const uint16_t* src);

}  // namespace JQ
