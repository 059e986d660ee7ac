#pragma once
// One 64 x 64 tile of 8-bit samples. Same sharing rules as PixBlk16 over its own pool and ring.
// The uniform word keeps the byte in both halves (v * 257); a stored byte b reads as b * 257.

#include <cstdint>

#include "engine/bitmap/tiles/pix_blk.h"

namespace JQ {

class PixBlk16;
class PixBlk1;
class ValueGrid;

class PixBlk8 : public PixBlkOf<uint8_t> {
  public:
    // Keeps the high byte of v in both halves of the value.
    explicit PixBlk8(uint16_t v = 0) : PixBlkOf(static_cast<uint16_t>((v >> 8) * 257)) {}
    explicit PixBlk8(const PixBlk16& src);  // the 8-bit form of a 16-bit tile

    // --- block ownership (attach, release, takeBlock, materialize, unshare, share,
    // writableData, overwritableData: see PixBlkOf) ---

    // --- samples and uniformity ---
    uint8_t getByte(int x, int y) const {
        return data ? data[y * kTileSide + x] : static_cast<uint8_t>(value >> 8);
    }
    uint16_t getPix(int x, int y) const { return static_cast<uint16_t>(getByte(x, y) * 257); }

    // --- operations on 8-bit tiles (copyShifted, readRect, writeRect: see PixBlkOf) ---
    void convertFrom16(const PixBlk16& src);
    // Called on the source: dst(x, y) = this(x + dx, y + dy), widened.
    void copyShiftedTo16(PixBlk16& dst, int dx, int dy) const;
    // Called on the destination; (dx, dy) is the source's position in this tile.
    void copyShiftedFrom16(const PixBlk16& src, int dx, int dy);
    void blendMasked(const PixBlk8& src, const PixBlk8& mask);

    // --- archive forms (the tile codec) ---
    void write(ARCBase& arc, int level) const;
    void read(ARCBase& arc);
};

}  // namespace JQ
