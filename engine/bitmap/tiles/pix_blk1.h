#pragma once
// One 64 x 64 tile of 1-bit samples: 512 bytes of bits owned by this tile alone (8 bytes a row,
// leftmost sample in the most significant bit, a set bit stands for 0xFFFF), or null when the
// tile is uniform (value 0 or 0xFFFF). Copying copies the bits.

#include <cstdint>
#include <memory>

#include "engine/bitmap/tiles/pix_blk.h"

namespace JQ {

class PixBlk16;
class ValueGrid;

class PixBlk1 {
  public:
    static constexpr int kBytes = 512;

    uint8_t* bits = nullptr;  // null while uniform
    uint16_t value = 0;       // 0 or 0xFFFF
    uint8_t dirty = 0;
    uint8_t depth = 1;

    // Uniform 0xFFFF when bit 15 of v is set, else 0.
    explicit PixBlk1(uint16_t v = 0) : value((v & 0x8000) ? 0xFFFF : 0) {}
    PixBlk1(const PixBlk16& tile16, uint16_t level);  // fromThreshold
    PixBlk1(const PixBlk1& other);
    PixBlk1& operator=(const PixBlk1& other);
    ~PixBlk1();

    bool hasBits() const { return bits != nullptr; }
    uint16_t getPixel(int x, int y) const;
    void setPixel(int x, int y, uint16_t v);
    void materialize();
    void freeBits();
    // Bit set where the sample is at least the level; compacted afterwards.
    void fromThreshold(const PixBlk16& tile16, uint16_t level);
    void assignThreshold(const PixBlk16& tile16) { fromThreshold(tile16, 0x8000); }
    bool compact();
    // Bitwise OR: a uniform 0xFFFF other sets every bit, a uniform 0 other changes nothing; bits
    // from other first expand a uniform this into bits. Not compacted.
    void orWith(const PixBlk1& other);
    bool compactRegion(int w, int h);
    void readRect(int sx, int sy, int gx, int gy, int w, int h, ValueGrid& grid) const;
    void writeRect(int gx, int gy, int tx, int ty, int w, int h, const ValueGrid& grid);
    // Receives src16 placed at offset (dx, dy) from this tile, thresholded at 0x8000.
    void copyShiftedFrom(const PixBlk16& src16, int dx, int dy);

  private:
    void allocBits(uint8_t fill);
    void takeFrom16(const PixBlk16& tile16);  // threshold 0x8000 into value, dirty and bits
};

}  // namespace JQ
