/*
 * Holds a tile of single-bit samples either as one uniform value or as a private 512-byte bitmap,
 * and moves between the two forms. Writes that need bits expand a uniform tile and raise dirty;
 * compact and compactRegion look at the bits only while dirty is set, and fold an even bitmap back
 * into a value. Rectangles and shifts go through a temporary PixBlk16 that is thresholded back.
 */
#include "engine/bitmap/tiles/pix_blk1.h"

#include <cstring>

#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/value_grid.h"

namespace JQ {

PixBlk1::PixBlk1(const PixBlk16& tile16, uint16_t level) {
    fromThreshold(tile16, level);
}

PixBlk1::PixBlk1(const PixBlk1& other) : value(other.value), dirty(other.dirty) {
    if (other.bits) {
        bits = static_cast<uint8_t*>(allocMemory(kBytes));
        std::memcpy(bits, other.bits, kBytes);
    }
}

PixBlk1& PixBlk1::operator=(const PixBlk1& other) {
    if (this == &other) return *this;
    uint8_t* copy = nullptr;
    if (other.bits) {
        copy = static_cast<uint8_t*>(allocMemory(kBytes));
        std::memcpy(copy, other.bits, kBytes);
    }
    freeMemory(bits);
    bits = copy;
    value = other.value;
    dirty = other.dirty;
    return *this;
}

PixBlk1::~PixBlk1() {
    freeMemory(bits);
}

void PixBlk1::freeBits() {
    freeMemory(bits);
    bits = nullptr;
}

void PixBlk1::allocBits(uint8_t fill) {
    if (!bits) bits = static_cast<uint8_t*>(allocMemory(kBytes));
    std::memset(bits, fill, kBytes);
}

uint16_t PixBlk1::getPixel(int x, int y) const {
    if (!bits) return value;
    return (bits[y * 8 + (x >> 3)] & (0x80 >> (x & 7))) ? 0xFFFF : 0;
}

void PixBlk1::setPixel(int x, int y, uint16_t v) {
    const bool set = (v & 0x8000) != 0;
    if (!bits) {
        if (value == (set ? 0xFFFF : 0)) return;
        allocBits(value ? 0xFF : 0x00);
    }
    // Bits run from the most significant end: x = 10 lies in byte 1 of its row under mask 0x20
    // (0x80 >> 2).
    uint8_t& byte = bits[y * 8 + (x >> 3)];
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
    byte = set ? (byte | bit) : (byte & ~bit);
    dirty = 1;
}

void PixBlk1::materialize() {
    if (bits) return;
    allocBits(value ? 0xFF : 0x00);
    dirty = 1;
}

void PixBlk1::orWith(const PixBlk1& other) {
    if (!other.bits) {
        if (other.value == 0) return;
        if (bits) {
            std::memset(bits, 0xFF, kBytes);
            dirty = 1;
        } else {
            value = 0xFFFF;
        }
        return;
    }
    materialize();
    for (int i = 0; i < kBytes; ++i) bits[i] |= other.bits[i];
    dirty = 1;
}

void PixBlk1::fromThreshold(const PixBlk16& tile16, uint16_t level) {
    if (!tile16.data) {
        freeBits();
        dirty = 0;
        value = tile16.value >= level ? 0xFFFF : 0;
        return;
    }
    if (!bits) bits = static_cast<uint8_t*>(allocMemory(kBytes));
    for (int i = 0; i < kBytes; ++i) {
        const uint16_t* s = tile16.data + i * 8;
        uint8_t byte = 0;
        for (int b = 0; b < 8; ++b)
            if (s[b] >= level) byte |= static_cast<uint8_t>(0x80 >> b);
        bits[i] = byte;
    }
    // compact scans only a dirty tile, so dirty goes up first.
    value = 0;
    dirty = 1;
    compact();
}

bool PixBlk1::compact() {
    bool done = false;
    if (bits && dirty) {
        const uint8_t first = bits[0];
        // A mixed first byte already rules out a uniform tile. 0xFF * 257 gives 0xFFFF and 0 gives
        // 0, so the byte converts directly into the uniform value.
        if (first == 0 || first == 0xFF) {
            bool equal = true;
            for (int i = 1; i < kBytes && equal; ++i) equal = bits[i] == first;
            if (equal) {
                freeBits();
                value = static_cast<uint16_t>(first * 257);
                done = true;
            }
        }
    }
    dirty = 0;
    return done;
}

// Samples outside the top-left w x h area are not looked at and take its value when the bitmap
// goes, so the caller must not need them. An empty area counts as equal and yields the value of
// the first bit.
bool PixBlk1::compactRegion(int w, int h) {
    bool done = false;
    if (bits && dirty) {
        const bool b = (bits[0] & 0x80) != 0;
        bool equal = true;
        for (int y = 0; y < h && equal; ++y)
            for (int x = 0; x < w && equal; ++x)
                equal = ((bits[y * 8 + (x >> 3)] & (0x80 >> (x & 7))) != 0) == b;
        if (equal) {
            freeBits();
            value = b ? 0xFFFF : 0;
            done = true;
        }
    }
    dirty = 0;
    return done;
}

void PixBlk1::takeFrom16(const PixBlk16& tile16) {
    fromThreshold(tile16, 0x8000);
}

void PixBlk1::readRect(int sx, int sy, int gx, int gy, int w, int h, ValueGrid& grid) const {
    PixBlk16 tmp;
    tmp.convertFrom1(*this);
    tmp.readRect(sx, sy, gx, gy, w, h, grid);
}

// Bits widen to 0 or 0xFFFF, so samples outside the rectangle come back unchanged from the 0x8000
// threshold.
void PixBlk1::writeRect(int gx, int gy, int tx, int ty, int w, int h, const ValueGrid& grid) {
    PixBlk16 tmp;
    tmp.convertFrom1(*this);
    tmp.writeRect(gx, gy, tx, ty, w, h, grid);
    takeFrom16(tmp);
}

// The offsets are negated because copyShifted reads at (x + dx, y + dy): with dx = 10, sample 10
// here must come from source sample 0. Samples the source does not reach keep their old bits,
// which is why tmp starts from this tile.
void PixBlk1::copyShiftedFrom(const PixBlk16& src16, int dx, int dy) {
    PixBlk16 tmp;
    tmp.convertFrom1(*this);
    tmp.unshare();
    src16.copyShifted(tmp, -dx, -dy);
    takeFrom16(tmp);
}

}  // namespace JQ
