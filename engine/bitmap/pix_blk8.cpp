/*
 * Manages the samples of one 8-bit tile, held either as a single uniform value or as a block of
 * kTileSamples bytes that several tiles can share. A null chunk means uniform; otherwise the
 * block's share count, kept in its chunk, tells how many tiles hold it. Copying a tile raises the
 * count, writableData() gives a writer a block of its own, and compact() or compactArea() turn a
 * block of equal samples back into a value.
 */
#include "engine/bitmap/pix_blk8.h"

#include <algorithm>
#include <cstring>

#include "engine/bitmap/tile_chunk.h"

namespace JQ {

PixBlk8::PixBlk8(const PixBlk8& other) : PixBlk(other.value, 8) {
    dirty = other.dirty;
    if (other.chunk) {
        index = other.index;
        chunk = other.chunk;
        data = other.data;
        shareCountPtr = other.shareCountPtr;
        ++*shareCountPtr;
    }
}

PixBlk8::PixBlk8(const PixBlk16& src) : PixBlk(0, 8) {
    // A failed conversion releases the half-built tile through the destructor of the member
    // state: nothing is owned until convertFrom16 succeeds in taking a block.
    try {
        convertFrom16(src);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so a block taken by
        // then has to be given back here.
        release();
        throw;
    }
}

PixBlk8& PixBlk8::operator=(const PixBlk8& other) {
    if (this == &other) return *this;
    value = other.value;
    dirty = other.dirty;
    share(other);
    return *this;
}

PixBlk8::~PixBlk8() {
    release();
}

void PixBlk8::forget() {
    chunk = nullptr;
    data = nullptr;
    shareCountPtr = nullptr;
}

void PixBlk8::attach(TileChunk* c, int32_t i) {
    index = i;
    if (!c) {
        forget();
        return;
    }
    chunk = c;
    data = c->blockData(i);
    shareCountPtr = &c->shareCounts[i];
}

void PixBlk8::release() {
    if (!chunk) return;
    // Once tile memory is gone the count must not be touched, hence the order of the two tests.
    // Only the last holder goes on to return the block to the ring.
    if (tileMemoryGone() || --*shareCountPtr > 0) {
        forget();
        return;
    }
    const BlockRef ref{index, chunk, data, shareCountPtr};
    forget();
    releaseBlockTo(blockRing8(), ref);
}

void PixBlk8::takeBlock() {
    release();  // a tile that still holds a block gives it up first
    const BlockRef ref = takeBlockFrom(tilePool8(), blockRing8());
    index = ref.index;
    chunk = ref.chunk;
    data = static_cast<uint8_t*>(ref.data);
    shareCountPtr = ref.shareCount;
}

void PixBlk8::ensureBlock() {
    if (chunk) return;
    takeBlock();
    std::memset(data, value >> 8, kTileSamples);
    dirty = 1;
}

void PixBlk8::unshare() {
    if (!chunk || *shareCountPtr <= 1) return;
    const uint8_t* old = data;
    PixBlk8 fresh;
    fresh.takeBlock();
    std::memcpy(fresh.data, old, kTileSamples);
    --*shareCountPtr;
    index = fresh.index;
    chunk = fresh.chunk;
    data = fresh.data;
    shareCountPtr = fresh.shareCountPtr;
    // The hold on the new block has moved to this tile; without this, the destructor of fresh
    // would release it.
    fresh.forget();
}

void PixBlk8::share(const PixBlk8& other) {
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

uint8_t* PixBlk8::writableData() {
    if (chunk)
        unshare();
    else
        ensureBlock();
    return data;
}

void PixBlk8::setUniform(uint16_t v) {
    dirty = 0;
    // Repeats the high byte in both halves: 0x12FF becomes 0x12 * 257 = 0x1212.
    value = static_cast<uint16_t>((v >> 8) * 257);
    release();
}

bool PixBlk8::allSamplesEqual() const {
    if (!data) return true;
    const uint8_t first = data[0];
    return std::all_of(data + 1, data + kTileSamples, [first](uint8_t s) { return s == first; });
}

bool PixBlk8::compact() {
    bool done = false;
    if (chunk && dirty) {
        // Comparing a pair of samples at each end can reject an uneven tile without a full scan.
        if (data[0] == data[1] && data[kTileSamples - 2] == data[kTileSamples - 1] &&
            allSamplesEqual()) {
            value = static_cast<uint16_t>(data[0] * 257);
            release();
            done = true;
        }
    }
    // Cleared whatever the outcome, so later calls skip the tile until it is marked dirty again.
    dirty = 0;
    return done;
}

// Samples outside the w by h corner are not compared; when the block is released they take the
// uniform value too.
bool PixBlk8::compactArea(int w, int h) {
    bool done = false;
    if (chunk && dirty) {
        const uint8_t first = data[0];
        bool equal = true;
        for (int y = 0; y < h && equal; ++y) {
            const uint8_t* row = data + y * kTileSide;
            equal = std::all_of(row, row + w, [first](uint8_t s) { return s == first; });
        }
        if (equal) {
            value = static_cast<uint16_t>(first * 257);
            release();
            done = true;
        }
    }
    dirty = 0;
    return done;
}

}  // namespace JQ
