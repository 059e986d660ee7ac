// Mask operations of 16-bit tiles: complement, levels, limits, union, intersection, sums and
// the grey of three colour tiles.

#include <algorithm>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_chunk.h"

namespace JQ {

void PixBlk16::invert() {
    if (!chunk) {
        value = static_cast<uint16_t>(~value);
        return;
    }
    // The block may be shared with other tiles, so this tile gets its own before the samples
    // change in place.
    unshare();
    for (int i = 0; i < kTileSamples; ++i) data[i] = static_cast<uint16_t>(~data[i]);
}

void PixBlk16::limitTo(uint16_t v) {
    if (v == 0) {
        setUniform(0);
        return;
    }
    // No sample exceeds 0xFFFF, so this limit changes nothing and the block can stay shared.
    if (v == 0xFFFF) return;
    if (!chunk) {
        value = std::min(value, v);
        return;
    }
    unshare();
    for (int i = 0; i < kTileSamples; ++i) data[i] = std::min(data[i], v);
}

void PixBlk16::unionWith(const PixBlk16& other) {
    if (!chunk && !other.chunk) {
        value = std::max(value, other.value);
        return;
    }
    PixBlk16 keep(other);  // other may be this tile
    alignas(32) static uint16_t scratch[kTileSamples];
    writableData();
    // Reading through the scratch buffer lets a uniform other take part in the same loop as one
    // with a block.
    const uint16_t* o = keep.readData(scratch);
    for (int i = 0; i < kTileSamples; ++i) data[i] = std::max(data[i], o[i]);
}

void PixBlk16::intersect(const PixBlk16& other) {
    multiply(other);
}

// Adds sample by sample, either modulo 65536 or saturating: 0xC000 + 0x8000 gives 0x4000 with wrap
// and 0xFFFF without.
void PixBlk16::add(const PixBlk16& other, bool wrap) {
    auto sum = [wrap](uint32_t a, uint32_t b) -> uint16_t {
        const uint32_t s = a + b;
        return static_cast<uint16_t>(wrap ? (s & 0xFFFF) : std::min<uint32_t>(s, 0xFFFF));
    };
    if (!other.chunk) {
        if (!chunk) {
            value = sum(value, other.value);
            return;
        }
        // Returning before unshare() avoids a private copy of the block when nothing would change.
        if (other.value == 0) return;
        unshare();
        for (int i = 0; i < kTileSamples; ++i) data[i] = sum(data[i], other.value);
        dirty = 1;
        return;
    }
    PixBlk16 keep(other);
    writableData();
    const uint16_t* o = keep.data;
    for (int i = 0; i < kTileSamples; ++i)
        if (o[i] != 0) data[i] = sum(data[i], o[i]);
    dirty = 1;
}

void PixBlk16::setGrayFromRGB(const PixBlk16& r, const PixBlk16& g, const PixBlk16& b) {
    // The weights add up to 256, so equal channels come back unchanged and 0xFFFF stays 0xFFFF.
    // The largest sum, 65535 * 256, fits in 32 bits.
    auto grey = [](uint32_t rv, uint32_t gv, uint32_t bv) {
        return static_cast<uint16_t>((76 * rv + 151 * gv + 29 * bv) >> 8);
    };
    if (!r.chunk && !g.chunk && !b.chunk) {
        // The value is worked out before the block is released, and this stays correct when the
        // tile is also one of the sources.
        value = grey(r.value, g.value, b.value);
        release();
        return;
    }
    // Pin the sources: one of them may be this tile.
    PixBlk16 kr(r), kg(g), kb(b);
    // One buffer per channel: two sources can be uniform at once here and must not overwrite each
    // other's samples.
    alignas(32) static uint16_t scratch[3][kTileSamples];
    const uint16_t* pr = kr.readData(scratch[0]);
    const uint16_t* pg = kg.readData(scratch[1]);
    const uint16_t* pb = kb.readData(scratch[2]);
    overwritableData();  // every sample is written below
    for (int i = 0; i < kTileSamples; ++i) data[i] = grey(pr[i], pg[i], pb[i]);
    dirty = 1;
}

}  // namespace JQ
