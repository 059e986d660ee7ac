#pragma once
// One 64 x 64 tile of 16-bit samples (row-major, sample (x, y) at y * 64 + x). A value type:
// copying shares the block (copy on write); a tile without a block holds one uniform value.
// Every write first makes the block the tile's own (unshare) or creates it (materialize).

#include <cstdint>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/tiles/pix_blk.h"

namespace JQ {

class PixBlk8;
class PixBlk1;
class ValueGrid;

class PixBlk16 : public PixBlkOf<uint16_t> {
  public:
    explicit PixBlk16(uint16_t v = 0) : PixBlkOf(v) {}

    // --- block ownership (attach, release, takeBlock, materialize, unshare, share,
    // writableData, overwritableData: see PixBlkOf) ---
    // Samples after copy on write; null for a tile without a block.
    uint16_t* unsharedData();
    // Samples to read: the block, a shared constant block for 0/0xFFFF, else scratch filled.
    const uint16_t* readData(uint16_t* scratch) const;

    // --- samples and uniformity ---
    uint16_t getPix(int x, int y) const { return data ? data[y * kTileSide + x] : value; }
    void setSample(int x, int y, uint16_t v);
    void load(const uint16_t* samples, uint16_t v);  // null samples: uniform v
    // Same samples and same form: a tile with a block never equals a uniform tile.
    bool equals(const PixBlk16& other) const;

    // --- mask operations ---
    void invert();
    void limitTo(uint16_t v);
    void unionWith(const PixBlk16& other);
    void intersect(const PixBlk16& other);
    void add(const PixBlk16& other, bool wrap);
    void setGrayFromRGB(const PixBlk16& r, const PixBlk16& g, const PixBlk16& b);

    // --- arithmetic (65535 scale) ---
    void scale(uint16_t level);
    void multiply(const PixBlk16& other);
    void divideByLevel(uint16_t level);
    void divide(const PixBlk16& other);
    void screenLevel(uint16_t level);
    void screen(const PixBlk16& other);
    // Layer mix: a1 weighs A, a2 weighs B, C is their blend; this receives the result.
    void composite(const PixBlk16& a, const PixBlk16& b, const PixBlk16& c, const PixBlk16& a1,
                   const PixBlk16& a2);
    // Moves this toward the source (samples, or value when null) by the mask.
    void copyUnderMask(const uint16_t* source, uint16_t sourceValue, const PixBlk16& mask);
    void maskedMix(const PixBlk16& source, const PixBlk16& mask);
    // This is the coverage below: becomes below + layer - below * layer; share gets the
    // layer's part of the new coverage.
    void accumulateCoverage(const PixBlk16& layer, PixBlk16& share);
    void accumulateCoverageBlocks(const PixBlk16& layer, PixBlk16& share);
    void threshold(uint16_t level);
    uint32_t addToHistogram(uint32_t counters[256], const PixBlk16* mask) const;

    // --- copies, conversions and geometry (copyShifted, readRect, writeRect: see PixBlkOf) ---
    void copyFrom(const PixBlk8& src);  // each byte b widened to b * 257
    void copyShiftedTo8(PixBlk8& dst, int dx, int dy) const;
    void copyShiftedFrom8(const PixBlk8& src, int dx, int dy);
    int flipHorizontal();
    void flipVertical();
    void turn(int turns);
    // 0xFFFF where the tile at origin (x, y) lies inside the rectangle, 0 elsewhere.
    void fillRectMask(int x, int y, const BoundRect& rect);
    void fillSpan(int x, int y, int count, uint16_t v);
    // step:1 reduction of step * step sources (row by row), optionally weighted by alphas;
    // steps outside 1 .. kMaxReduceStep leave the tile unchanged.
    static constexpr int kMaxReduceStep = 1024;
    void reduceFrom(int step, const PixBlk16* const* sources, const PixBlk16* const* alphas,
                    uint8_t pointSampling);

    // --- archive forms (the tile codec) ---
    void write(ARCBase& arc, int level) const;
    void read(ARCBase& arc);

    // The shared uniform-0 tile.
    static const PixBlk16& emptyTile();
};

}  // namespace JQ
