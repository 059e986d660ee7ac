/*
 * Lets 16-bit tiles share pooled blocks and copy them on write. A tile is either uniform,
 * described by value alone, or refers to a block whose share count lives in the chunk.
 * writableData gives a uniform tile a filled block and a shared one its own copy; compact and
 * compactArea turn an even block back into a value. Code that writes through the returned pointer
 * has to set dirty, or compaction passes the tile by.
 */
#include "engine/bitmap/pix_blk16.h"

#include <algorithm>
#include <cstring>

#include "engine/bitmap/tile_chunk.h"

namespace JQ {

// The base is built from the value alone, so a uniform copy starts with null pointers.
PixBlk16::PixBlk16(const PixBlk16& other) : PixBlk(other.value, 16) {
    dirty = other.dirty;
    if (other.chunk) {
        index = other.index;
        chunk = other.chunk;
        data = other.data;
        shareCountPtr = other.shareCountPtr;
        ++*shareCountPtr;
    }
}

PixBlk16& PixBlk16::operator=(const PixBlk16& other) {
    if (this == &other) return *this;
    value = other.value;
    dirty = other.dirty;
    share(other);
    return *this;
}

PixBlk16::~PixBlk16() {
    release();
}

// Drops the pointers without touching the share count; callers settle the count themselves.
void PixBlk16::forget() {
    chunk = nullptr;
    data = nullptr;
    shareCountPtr = nullptr;
}

void PixBlk16::attach(TileChunk* c, int32_t i) {
    index = i;
    if (!c) {
        forget();
        return;
    }
    // Neither raises the share count nor releases a block already held.
    chunk = c;
    data = reinterpret_cast<uint16_t*>(c->blockData(i));
    shareCountPtr = &c->shareCounts[i];
}

void PixBlk16::release() {
    if (!chunk) return;
    // The memory test comes first, because the count lies in that memory. A count of 2 drops to 1
    // and the block lives on; from 1 it drops to 0 and the block goes back.
    if (tileMemoryGone() || --*shareCountPtr > 0) {
        forget();
        return;
    }
    const BlockRef ref{index, chunk, data, shareCountPtr};
    forget();
    releaseBlockTo(blockRing16(), ref);
}

void PixBlk16::takeBlock() {
    release();  // a tile that still holds a block gives it up first
    const BlockRef ref = takeBlockFrom(tilePool16(), blockRing16());
    index = ref.index;
    chunk = ref.chunk;
    data = static_cast<uint16_t*>(ref.data);
    shareCountPtr = ref.shareCount;
}

void PixBlk16::materialize() {
    if (chunk) return;
    takeBlock();
    fillBlock16(data, value);
    dirty = 1;
}

void PixBlk16::unshare() {
    if (!chunk || *shareCountPtr <= 1) return;
    const uint16_t* old = data;
    // Take the new block before dropping the share so a failure leaves the tile intact.
    PixBlk16 fresh;
    fresh.takeBlock();
    copyTile16Data(fresh.data, old);
    // Still the old block's count, as the pointer is replaced below.
    --*shareCountPtr;
    index = fresh.index;
    chunk = fresh.chunk;
    data = fresh.data;
    shareCountPtr = fresh.shareCountPtr;
    // Without this, the destructor of fresh would release the block just handed over.
    fresh.forget();
}

void PixBlk16::share(const PixBlk16& other) {
    // Also true for two uniform tiles; value is left to the caller.
    if (other.chunk == chunk && other.data == data) return;
    if (other.chunk) ++*other.shareCountPtr;
    release();
    if (other.chunk) {
        index = other.index;
        chunk = other.chunk;
        data = other.data;
        shareCountPtr = other.shareCountPtr;
    }
}

uint16_t* PixBlk16::writableData() {
    if (chunk)
        unshare();
    else
        materialize();
    return data;
}

// Unlike writableData, this answers null for a uniform tile.
uint16_t* PixBlk16::unsharedData() {
    unshare();
    return data;
}

// scratch needs room for 4096 samples and must outlive the use of the result, since other uniform
// values are expanded into it.
const uint16_t* PixBlk16::readData(uint16_t* scratch) const {
    if (data) return data;
    if (value == 0) return zeroBlock16();
    if (value == 0xFFFF) return fullBlock16();
    fillBlock16(scratch, value);
    return scratch;
}

void PixBlk16::setSample(int x, int y, uint16_t v) {
    if (!chunk && value == v) return;
    // Rows are 64 samples long: x 3, y 2 is sample 131.
    writableData()[y * kTileSide + x] = v;
    dirty = 1;
}

void PixBlk16::setUniform(uint16_t v) {
    value = v;
    dirty = 0;
    release();
}

void PixBlk16::load(const uint16_t* samples, uint16_t v) {
    value = v;
    if (!samples) {
        dirty = 0;
        release();
        return;
    }
    // Every sample is overwritten, so a shared block is swapped for a new one without copying it.
    if (!chunk || *shareCountPtr > 1) {
        release();
        takeBlock();
    }
    copyTile16Data(data, samples);
    dirty = 1;
}

bool PixBlk16::allSamplesEqual() const {
    if (!data) return true;
    const uint16_t first = data[0];
    return std::all_of(data + 1, data + kTileSamples, [first](uint16_t s) { return s == first; });
}

bool PixBlk16::compact() {
    bool done = false;
    if (chunk && dirty) {
        // Comparing two samples at each end rejects most uneven tiles before the full scan.
        if (data[0] == data[1] && data[kTileSamples - 2] == data[kTileSamples - 1] &&
            allSamplesEqual()) {
            value = data[0];
            release();
            done = true;
        }
    }
    // Cleared either way, so a block is not scanned again until something is written.
    dirty = 0;
    return done;
}

bool PixBlk16::compactArea(int w, int h) {
    bool done = false;
    if (chunk && dirty) {
        const uint16_t first = data[0];
        bool equal = true;
        // Only the top left w by h samples count. If they are equal, the whole tile takes their
        // value and whatever lay outside is dropped. Neither size may exceed 64.
        for (int y = 0; y < h && equal; ++y) {
            const uint16_t* row = data + y * kTileSide;
            equal = std::all_of(row, row + w, [first](uint16_t s) { return s == first; });
        }
        if (equal) {
            value = first;
            release();
            done = true;
        }
    }
    dirty = 0;
    return done;
}

const PixBlk16& PixBlk16::emptyTile() {
    static const PixBlk16 empty(0);
    return empty;
}

}  // namespace JQ
