#pragma once
// Operations on one 64 x 64 one-bit tile beyond those of the tile itself: its archive record,
// the 32 x 32 quadrants of older data, reduction of step x step tiles into one, and reading the
// tile converted into an 8- or 16-bit tile at an offset.
//
// Tile record: uniform value (u16), dirty (u8), depth (u8), present (int32), then 512 bytes of
// bits when present is not 0. Quadrant record: uniform value (u16), two ignored bytes, present
// (int32), then 128 bytes (32 rows of 4) when present is not 0.

#include <cstdint>
#include <memory>

#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/tiles/pix_blk1.h"

namespace JQ {

class ARCBase;
class PixBlk8;
class PixBlk16;

struct FreeMemoryDeleter {
    void operator()(uint8_t* p) const { freeMemory(p); }
};
using QuadrantBits = std::unique_ptr<uint8_t, FreeMemoryDeleter>;

struct PixBlk1Ops {
    static void write(const PixBlk1& tile, ARCBase& arc);
    // Replaces the tile by the record. A value other than 0 / 0xFFFF is read by its bit 15.
    static void read(PixBlk1& tile, ARCBase& arc);
    // 128 bytes of bits, or null for a uniform quadrant whose value goes to `value`.
    static QuadrantBits readQuadrant(ARCBase& arc, uint16_t& value);
    // Quadrants top left, top right, bottom left, bottom right; a null quadrant is filled from
    // bit 15 of its value. Dirty 1, not compacted.
    static void assembleQuadrants(PixBlk1& tile, const uint8_t* const quadrants[4],
                                  const uint16_t values[4]);
    // Bits (x, y) below w x h from the step x step block of source bits (sources: step rows of
    // step tiles); mode 0 any bit set, mode 1 all bits set. Returns the tile's compact().
    static bool reduceFrom(PixBlk1& tile, int step, const PixBlk1* const* sources, int w, int h,
                           int mode);
    // target(x, y) = tile(x + dx, y + dy) where both lie in the tile, converted (set bits 255 or
    // 0xFFFF); offset (0, 0) replaces the target; offsets beyond -63..63 leave it unchanged.
    static void readInto8(const PixBlk1& tile, PixBlk8& target, int dx, int dy);
    static void readInto16(const PixBlk1& tile, PixBlk16& target, int dx, int dy);
};

}  // namespace JQ
