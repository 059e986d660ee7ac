/*
 * Implements the tile containers. TileList keeps its first four tiles inline and the rest in a
 * heap array, and its methods reach both through at(), which relies on the inline part filling up
 * first. PixBlk8Array instead builds its tiles by hand in one aligned allocation and must destroy
 * them the same way.
 */
#include "engine/bitmap/tiles/tile_list.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/tiles/tile_pool_alloc.h"

namespace JQ {

TileList& TileList::operator=(const TileList& other) {
    if (this == &other) return *this;
    more = other.more;  // shares the blocks of the heap tiles
    count = other.count;
    // All four slots are copied, used or not, so this list does not hold on to old tiles past
    // count.
    for (int32_t i = 0; i < 4; ++i) inlineTiles[i] = other.inlineTiles[i];
    return *this;
}

void TileList::append(const PixBlk16& tile) {
    // Nothing goes inline once more has entries, because that would shift their indices. Of six
    // tiles, four are inline and index 5 is more.data[1].
    if (count < 4 && more.count == 0)
        inlineTiles[count++] = tile;
    else
        more.append(tile);
}

void TileList::resize(int32_t n) {
    more.clear();
    count = 0;
    const PixBlk16& empty = PixBlk16::emptyTile();
    for (int32_t i = 0; i < n; ++i) append(empty);
    // Setting count to 0 released nothing: going from 3 tiles to 1, slots 1 and 2 would still hold
    // their old tiles.
    for (int32_t i = count; i < 4; ++i) inlineTiles[i].release();
}

bool TileList::compactModified() {
    const int32_t n = size();
    for (int32_t i = 0; i < n; ++i) at(i).compact();
    return n > 0;
}

bool TileList::anyUniform() const {
    const int32_t n = size();
    for (int32_t i = 0; i < n; ++i)
        if (!at(i).hasBlock()) return true;
    return false;
}

// Compares the stored form too: a block filled with one value differs from a uniform tile of that
// value.
bool TileList::equals(const TileList& other) const {
    const int32_t n = size();
    if (n != other.size()) return false;
    for (int32_t i = 0; i < n; ++i) {
        const PixBlk16& a = at(i);
        const PixBlk16& b = other.at(i);
        if (a.hasBlock() != b.hasBlock()) return false;
        if (!a.hasBlock() && a.value != b.value) return false;
        // Tiles sharing a block are equal without a look at the samples.
        if (a.hasBlock() && a.data != b.data &&
            std::memcmp(a.data, b.data, kTileSamples * sizeof(uint16_t)) != 0)
            return false;
    }
    return true;
}

// Tiles beyond the shorter list stay unchanged, and a zero mask writes nothing. A full mask
// assigns the tile instead of mixing samples.
int32_t TileList::maskedMix(const TileList& source, const PixBlk16& mask) {
    if (mask.isUniform(0)) return 0;
    const int32_t n = std::min(size(), source.size());
    const bool full = mask.isUniform(0xFFFF);
    for (int32_t i = 0; i < n; ++i) {
        const PixBlk16& s = source.at(i);
        if (full)
            at(i) = s;
        else
            at(i).copyUnderMask(s.data, s.value, mask);
    }
    return n;
}

void RgbTiles::reset(uint16_t red, uint16_t green, uint16_t blue) {
    r.setUniform(red);
    g.setUniform(green);
    b.setUniform(blue);
}

void RgbTiles::reset(uint64_t packed) {
    // 0x0000333322221111 gives red 0x1111, green 0x2222 and blue 0x3333; the top 16 bits are
    // ignored.
    reset(static_cast<uint16_t>(packed), static_cast<uint16_t>(packed >> 16),
          static_cast<uint16_t>(packed >> 32));
}

PixBlk8Array::~PixBlk8Array() {
    clear();
}

void PixBlk8Array::clear() {
    for (int32_t i = 0; i < count_; ++i) tiles_[i].~PixBlk8();
    // raw_ is the address that was allocated; tiles_ may lie further on.
    freeMemory(raw_);
    raw_ = nullptr;
    tiles_ = nullptr;
    count_ = 0;
}

void PixBlk8Array::allocate(int32_t n) {
    clear();
    if (n <= 0) return;
    // The 32 spare bytes leave room to round the start up.
    raw_ = allocMemory(static_cast<size_t>(n) * sizeof(PixBlk8) + 32);
    tiles_ = alignTo32<PixBlk8>(raw_);
    // count_ rises after each construction, so clear() destroys only tiles that were built.
    for (; count_ < n; ++count_) new (tiles_ + count_) PixBlk8();
}

PixBlk8Array& rendererScratch8(int which) {
    static PixBlk8Array arrays[2];
    return arrays[which & 1];
}

}  // namespace JQ
