/*
 * Stores and loads one-bit tiles, joins quadrants into a tile, reduces blocks of tiles and widens
 * a tile into a deeper one. A tile without bits is uniform and stands for its value; otherwise it
 * has 64 rows of 8 bytes, leftmost pixel in the highest bit. The bits and values that
 * readQuadrant() delivers are the input of assembleQuadrants(). Both readers consume their fields
 * in a fixed order, so a change to the tile record must be made in write() and read() together.
 */
#include "engine/bitmap/tiles/pix_blk1_ops.h"

#include <cstring>

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/pix_blk8.h"

namespace JQ {

namespace {

constexpr int kQuadrantBytes = 128;

// At a distance of 64 or more the shifted tile no longer overlaps the target; at 63 one row or
// column still does.
bool offsetInRange(int dx, int dy) {
    return dx >= -63 && dx <= 63 && dy >= -63 && dy <= 63;
}

bool sourceBit(const PixBlk1& t, int x, int y) {
    if (!t.bits) return t.value != 0;
    // For x = 10 this tests byte 1 of the row with the mask 0x80 >> 2 = 0x20.
    return (t.bits[y * 8 + (x >> 3)] & (0x80 >> (x & 7))) != 0;
}

// The tile widened to target's depth, shifted by (dx, dy) into it.
template <class Tile>
void readInto(const PixBlk1& tile, Tile& target, int dx, int dy) {
    if (!offsetInRange(dx, dy)) return;
    // Widening comes first, so the shift runs between two tiles of the same depth.
    Tile tmp;
    tmp.convertFrom1(tile);
    if (dx == 0 && dy == 0)
        target = tmp;
    else
        tmp.copyShifted(target, dx, dy);
}

}  // namespace

void PixBlk1Ops::write(const PixBlk1& tile, ARCBase& arc) {
    arc.writeShort(tile.value);
    arc.writeByte(tile.dirty);
    arc.writeByte(tile.depth);
    arc.writeInt(tile.bits ? 1 : 0);
    if (tile.bits) arc.write(tile.bits, PixBlk1::kBytes);
}

void PixBlk1Ops::read(PixBlk1& tile, ARCBase& arc) {
    uint16_t value = 0;
    uint8_t dirty = 0, depth = 0;
    int32_t present = 0;
    arc.readShort(value);
    arc.readByte(dirty);
    arc.readByte(depth);
    arc.readInt(present);
    uint8_t* bits = nullptr;
    if (present != 0) {
        arc.require(PixBlk1::kBytes);
        bits = static_cast<uint8_t*>(allocMemory(PixBlk1::kBytes));
        try {
            arc.read(bits, PixBlk1::kBytes);
        } catch (...) {
            // Until the tile takes it over, nothing else owns this buffer, so a failed read has to
            // free it here.
            freeMemory(bits);
            throw;
        }
    }
    // The tile changes only once the whole record was read.
    tile.freeBits();
    tile.bits = bits;
    tile.value = (value & 0x8000) ? 0xFFFF : 0;
    tile.dirty = dirty;
    // The stored depth is read only to move past it; the tile is one bit deep whatever the record
    // says.
    tile.depth = 1;
}

QuadrantBits PixBlk1Ops::readQuadrant(ARCBase& arc, uint16_t& value) {
    uint16_t dropped = 0;
    int32_t present = 0;
    arc.readShort(value);
    arc.readShort(dropped);
    arc.readInt(present);
    if (present == 0) return nullptr;
    arc.require(kQuadrantBytes);
    QuadrantBits bits;
    try {
        // An allocation error is reported as errNoTileBuffer instead. Once the buffer is held by
        // bits, a failing read below frees it automatically.
        bits.reset(static_cast<uint8_t*>(allocMemoryNoReserve(kQuadrantBytes)));
    } catch (const Err&) {
        throwError(errNoTileBuffer);
    }
    arc.read(bits.get(), kQuadrantBytes);
    return bits;
}

void PixBlk1Ops::assembleQuadrants(PixBlk1& tile, const uint8_t* const quadrants[4],
                                   const uint16_t values[4]) {
    tile.freeBits();
    tile.materialize();  // a fresh buffer; every byte is overwritten below
    tile.value = 0;
    tile.dirty = 1;
    tile.depth = 1;
    for (int q = 0; q < 4; ++q) {
        const uint8_t fill = (values[q] & 0x8000) ? 0xFF : 0x00;
        for (int k = 0; k < 32; ++k) {
            // q / 2 selects the upper or lower 32 rows and q % 2 the left or right 4 bytes;
            // quadrant 3 starts at byte 32 * 8 + 4 = 260.
            uint8_t* row = tile.bits + (32 * (q / 2) + k) * 8 + 4 * (q % 2);
            if (quadrants[q])
                std::memcpy(row, quadrants[q] + k * 4, 4);
            else
                std::memset(row, fill, 4);
        }
    }
}

bool PixBlk1Ops::reduceFrom(PixBlk1& tile, int step, const PixBlk1* const* sources, int w, int h,
                            int mode) {
    tile.materialize();
    tile.dirty = 1;
    if (step < 1) return tile.compact();
    // Out-of-range sizes are clamped to the tile, and pixels beyond w x h are not written by the
    // loop.
    w = w < 0 ? 0 : (w > 64 ? 64 : w);
    h = h < 0 ? 0 : (h > 64 ? 64 : h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // mode 0: any set bit decides "set"; mode 1: any clear bit decides "clear".
            const bool decider = mode == 0;
            bool found = false;
            // The search ends at the first deciding bit, which leaves both loops.
            for (int Y = y * step; Y < (y + 1) * step && !found; ++Y) {
                for (int X = x * step; X < (x + 1) * step && !found; ++X) {
                    // With step 3, pixel x = 30 covers source columns 90 to 92, which are columns
                    // 26 to 28 of the second tile in its row.
                    const PixBlk1& s = *sources[(Y / 64) * step + X / 64];
                    found = sourceBit(s, X % 64, Y % 64) == decider;
                }
            }
            const bool set = mode == 0 ? found : !found;
            uint8_t& byte = tile.bits[y * 8 + (x >> 3)];
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
            byte = set ? (byte | bit) : (byte & ~bit);
        }
    }
    return tile.compact();
}

void PixBlk1Ops::readInto8(const PixBlk1& tile, PixBlk8& target, int dx, int dy) {
    readInto(tile, target, dx, dy);
}

void PixBlk1Ops::readInto16(const PixBlk1& tile, PixBlk16& target, int dx, int dy) {
    readInto(tile, target, dx, dy);
}

}  // namespace JQ
