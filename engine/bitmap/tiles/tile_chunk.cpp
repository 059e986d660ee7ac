/*
 * Hands out fixed-size sample blocks and takes them back, through a ring of waiting blocks in
 * front of a pool of 32-block chunks. takeBlockFrom draws on the ring and has the pool refill it
 * when it is empty; releaseBlockTo puts a block in and may push the oldest out to its chunk. A
 * waiting block still counts as used in its chunk, so a chunk lives until its last block has left
 * both the tiles and the ring. One static object holds both pools and both rings.
 */
#include "engine/bitmap/tiles/tile_chunk.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "engine/bitmap/runtime/bulk_copy.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/runtime/ring_queue.h"
#include "engine/bitmap/runtime/row_kernels.h"
#include "engine/bitmap/tiles/pix_blk.h"
#include "engine/bitmap/tiles/tile_pool_alloc.h"

namespace JQ {

namespace {

// Kept outside TileMemory so that it can still be read after that object has been destroyed.
bool g_tileMemoryGone = false;

struct TileMemory {
    TilePool16 pool16;
    TilePool8 pool8;
    BlockRing ring16;
    BlockRing ring8;
    // The body runs before the members are destroyed, so the flag is already set while the rings
    // and pools go.
    ~TileMemory() { g_tileMemoryGone = true; }
};

TileMemory& tileMemory() {
    static TileMemory memory;
    return memory;
}

}  // namespace

TilePool16& tilePool16() {
    return tileMemory().pool16;
}
TilePool8& tilePool8() {
    return tileMemory().pool8;
}
BlockRing& blockRing16() {
    return tileMemory().ring16;
}
BlockRing& blockRing8() {
    return tileMemory().ring8;
}
bool tileMemoryGone() {
    return g_tileMemoryGone;
}

// ---- TileChunk ----

uint8_t* TileChunk::blockData(int32_t i) const {
    // Block 3 of a 16-bit chunk starts at byte 3 * 8192 = 24576.
    return data + static_cast<size_t>(i) * static_cast<size_t>(pool->blockSize());
}

// May delete this chunk: after the call the caller must not touch it unless it knows another block
// is still in use.
void TileChunk::freeBlock(int32_t i) {
    useMap &= ~bit(i);
    if (--used == 0) pool->freeChunk(this);
}

// ---- BlockRing ----

BlockRing::BlockRing() {
    entries_ = static_cast<BlockRef*>(tileAlloc(sizeof(BlockRef) * kInitialCapacity));
    capacity_ = kInitialCapacity;
}

BlockRing::~BlockRing() {
    tileFree(entries_);
}

// The strict comparison keeps one slot empty, so head_ == tail_ cannot also mean full. With 2047
// entries in 2048 slots, reserve(1) grows the ring to 2048 + 1 + 2048 = 4097. The new array is
// obtained before the old one is freed, so a throwing allocation leaves the ring as it was.
void BlockRing::reserve(int32_t n) {
    if (count_ + n < capacity_) return;
    const int32_t newCapacity = capacity_ + n + growth_;
    auto* fresh = static_cast<BlockRef*>(tileAlloc(sizeof(BlockRef) * newCapacity));
    copyRingInOrder(entries_, head_, count_, capacity_, fresh);
    tileFree(entries_);
    entries_ = fresh;
    capacity_ = newCapacity;
    head_ = 0;
    tail_ = count_;
}

void BlockRing::push(const BlockRef& ref) {
    reserve(1);
    entries_[tail_] = ref;
    tail_ = (tail_ + 1 == capacity_) ? 0 : tail_ + 1;
    ++count_;
}

bool BlockRing::popOldest(BlockRef& ref) {
    if (count_ == 0) return false;
    ref = entries_[head_];
    head_ = (head_ + 1 == capacity_) ? 0 : head_ + 1;
    if (--count_ == 0) head_ = tail_ = 0;
    return true;
}

bool BlockRing::popNewest(BlockRef& ref) {
    if (count_ == 0) return false;
    // tail_ is the next free slot, so the newest entry lies one step before it, wrapping from 0 to
    // the last slot.
    tail_ = (tail_ == 0) ? capacity_ - 1 : tail_ - 1;
    ref = entries_[tail_];
    if (--count_ == 0) head_ = tail_ = 0;
    return true;
}

void BlockRing::flush() {
    BlockRef ref;
    while (popOldest(ref)) ref.chunk->freeBlock(ref.index);
}

// ---- TilePool ----

void TilePool::destroyChunk(TileChunk* c) {
    // data points into raw and is not freed separately.
    arena_.give(c->raw);
    tileFree(c->shareCounts);
    delete c;
}

TilePool::TilePool(int32_t blockSize)
    : blockSize_(blockSize),
      arena_(static_cast<size_t>(TileChunk::kBlockCount) * static_cast<size_t>(blockSize)) {}

// Destroys live chunks even if blocks are still out, so a BlockRef must not be used after its pool
// is gone.
TilePool::~TilePool() {
    for (TileChunk* c : chunks_)
        if (c) destroyChunk(c);
}

int32_t TilePool::liveChunkCount() const {
    return static_cast<int32_t>(std::count_if(chunks_.begin(), chunks_.end(),
                                              [](const TileChunk* c) { return c != nullptr; }));
}

// The chunk comes back with no block marked and in no slot; refill does both. If the share counts
// cannot be allocated, the arena slot is handed back before the error travels on.
TileChunk* TilePool::newChunk() {
    auto chunk = std::make_unique<TileChunk>();
    chunk->pool = this;
    chunk->raw = arena_.take();
    try {
        chunk->shareCounts =
            static_cast<int32_t*>(tileAlloc(sizeof(int32_t) * TileChunk::kBlockCount));
    } catch (...) {
        arena_.give(chunk->raw);
        throw;
    }
    std::memset(chunk->shareCounts, 0, sizeof(int32_t) * TileChunk::kBlockCount);
    chunk->data = alignTo32<uint8_t>(chunk->raw);
    return chunk.release();
}

// May deliver more than n, as a new chunk goes in whole: with n = 32 and 5 free blocks in old
// chunks, the ring gains 5 + 32 = 37.
void TilePool::refill(BlockRing& ring, int32_t n) {
    // Covers the most that can be pushed below, so no push has to grow the ring after its block
    // was marked taken.
    ring.reserve(n + TileChunk::kBlockCount);
    // Free blocks of existing chunks first, last chunk first.
    for (int32_t s = chunks_.count; s-- > 0 && n > 0;) {
        TileChunk* c = chunks_[s];
        if (!c || c->used >= TileChunk::kBlockCount || c->useMap == 0xFFFFFFFFu) continue;
        for (int32_t i = 0; i < TileChunk::kBlockCount && n > 0; ++i) {
            if (c->useMap & TileChunk::bit(i)) continue;
            c->useMap |= TileChunk::bit(i);
            ++c->used;
            ring.push({i, c, c->blockData(i), &c->shareCounts[i]});
            --n;
        }
    }
    // Then whole new chunks, placed into null slots from the end of the array downwards.
    int32_t searchBelow = chunks_.count;
    while (n > 0) {
        ring.reserve(TileChunk::kBlockCount);
        TileChunk* c = newChunk();
        bool placed = false;
        // searchBelow is kept between new chunks, so slots already looked at are not searched
        // again.
        while (searchBelow > 0) {
            --searchBelow;
            if (!chunks_[searchBelow]) {
                chunks_[searchBelow] = c;
                placed = true;
                break;
            }
        }
        if (!placed) {
            try {
                // The array grows only when no null slot was found; if that throws, the chunk
                // belongs to no slot and must be destroyed here.
                chunks_.add(c);
            } catch (...) {
                destroyChunk(c);
                throw;
            }
        }
        c->useMap = 0xFFFFFFFFu;
        c->used = TileChunk::kBlockCount;
        for (int32_t i = 0; i < TileChunk::kBlockCount; ++i)
            ring.push({i, c, c->blockData(i), &c->shareCounts[i]});
        n -= TileChunk::kBlockCount;
    }
}

void TilePool::freeChunk(TileChunk* chunk) {
    // The slot is nulled, not removed, which keeps the other chunks in place and stops the pool's
    // destructor from destroying this one again.
    auto it = std::find(chunks_.begin(), chunks_.end(), chunk);
    if (it != chunks_.end()) *it = nullptr;
    destroyChunk(chunk);
}

// ---- taking and releasing blocks ----

BlockRef takeBlockFrom(TilePool& pool, BlockRing& ring) {
    if (ring.count() == 0) pool.refill(ring, TileChunk::kBlockCount);
    BlockRef ref;
    // Cannot fail, since refill has left at least 32 entries or thrown. The samples are not
    // cleared: the block holds whatever was there before.
    ring.popNewest(ref);
    *ref.shareCount = 1;
    return ref;
}

void releaseBlockTo(BlockRing& ring, const BlockRef& ref) {
    ring.push(ref);
    // One release sends at most one block home, so a ring that refill left above the limit does
    // not shrink through releases alone.
    if (ring.count() > BlockRing::kMaxWaiting) {
        BlockRef oldest;
        ring.popOldest(oldest);
        oldest.chunk->freeBlock(oldest.index);
    }
}

// ---- shared constant blocks and block kernels ----

namespace {

// A read-only block of V samples, filled on first use.
template <class T, T V>
const T* constantBlock() {
    // Each combination of T and V has its own static block, filled once and then shared by every
    // caller.
    alignas(32) static const std::array<T, kTileSamples> block = [] {
        std::array<T, kTileSamples> b;
        b.fill(V);
        return b;
    }();
    return block.data();
}

}  // namespace

const uint16_t* zeroBlock16() {
    return constantBlock<uint16_t, 0>();
}

const uint16_t* fullBlock16() {
    return constantBlock<uint16_t, 0xFFFF>();
}

const uint8_t* zeroBlock8() {
    return constantBlock<uint8_t, 0>();
}

const uint8_t* fullBlock8() {
    return constantBlock<uint8_t, 0xFF>();
}

void fillBlock16(uint16_t* block, uint16_t v) {
    fillWords(block, v, kTileSamples);
}

void copyTile16Data(uint16_t* dst, const uint16_t* src) {
    if (integerSsePathsEnabled()) {
        fastKernels().copyTile16SSE(dst, src);
        return;
    }
    // Two 16-bit samples make one dword, hence half the sample count.
    copyDwords(dst, src, kTileSamples / 2);
}

}  // namespace JQ
