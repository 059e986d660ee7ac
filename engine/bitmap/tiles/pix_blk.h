#pragma once
// Common part of the 16- and 8-bit tiles: a 64 x 64 tile either holds one uniform value and no
// memory, or refers to a pooled block that tiles share copy-on-write through a share count.

#include <cstdint>

namespace JQ {

inline constexpr int kTileSide = 64;
inline constexpr int kTileSamples = kTileSide * kTileSide;

class TileChunk;
class ARCBase;
class ValueGrid;
class PixBlk1;

class PixBlk {
  public:
    int32_t index = -1;                // block number within its chunk; -1 when never had one
    TileChunk* chunk = nullptr;        // null: no block, the tile is uniform
    int32_t* shareCountPtr = nullptr;  // the block's share count inside the chunk
    uint16_t value = 0;                // uniform value, meaningful while there is no block
    uint8_t dirty = 0;                 // 1 when samples were written since the last compaction
    uint8_t depth = 0;                 // 16 or 8

    bool hasBlock() const { return chunk != nullptr; }
    bool isUniform(uint16_t v) const { return chunk == nullptr && value == v; }

    // Share-count access; each answers -1 (or null) for a tile without a block.
    int32_t addShare();
    int32_t shareCount() const;
    int32_t dropShare();
    int32_t* setShareCount(int32_t n);

  protected:
    PixBlk(uint16_t v, uint8_t d) : value(v), depth(d) {}
    ~PixBlk() = default;
    PixBlk(const PixBlk&) = default;
    PixBlk& operator=(const PixBlk&) = default;
};

// The block bookkeeping of a tile whose samples are of type Sample (uint16_t or uint8_t), over
// the pool and ring of its size. The uniform value is on the 16-bit scale; a byte b reads as
// b * 257. Copying shares the block; the last share sends it back to the ring.
template <class Sample>
class PixBlkOf : public PixBlk {
  public:
    Sample* data = nullptr;  // the 4096 samples inside the chunk; null without a block

    void attach(TileChunk* c, int32_t i);
    void release();
    void takeBlock();    // a free block (any old one released), share count 1, uninitialised
    void materialize();  // a uniform tile gets a block filled with its value, dirty 1
    void unshare();      // copy on write; dirty byte unchanged
    void share(const PixBlkOf& other);  // shares other's block, keeps value and dirty byte
    // Samples the caller may write: unshared, or materialized (dirty 1) when uniform.
    Sample* writableData();
    // Samples the caller overwrites whole: the tile's own block, or a fresh uninitialised one.
    Sample* overwritableData();

    // Uniform v as the tile stores it (an 8-bit tile keeps the high byte in both halves);
    // dirty 0, block released.
    void setUniform(uint16_t v);
    bool allSamplesEqual() const;  // true for a uniform tile
    // A dirty block whose samples (all, or the top-left w x h) are equal becomes uniform;
    // dirty ends 0. True when the block went.
    bool compact();
    bool compactArea(int w, int h);

    // The samples of a 1-bit tile: a set bit gives the largest sample, a clear one 0.
    void convertFrom1(const PixBlk1& src);
    // Called on the source: dst(x, y) = this(x + dx, y + dy) where both lie in the tile; the
    // rest of dst stays. dst may be this tile; it ends compacted (dirty 0).
    void copyShifted(PixBlkOf& dst, int dx, int dy) const;
    // The w x h samples at (tx, ty) in this tile to and from grid cells at (gx, gy), on the
    // 16-bit scale. Reading into a uniform grid of this tile's value leaves it uniform.
    void readRect(int tx, int ty, int gx, int gy, int w, int h, ValueGrid& grid) const;
    void writeRect(int gx, int gy, int tx, int ty, int w, int h, const ValueGrid& grid);

    // The joining of four 32 x 32 quarter records (top left, top right, bottom left, bottom
    // right): each the quarter's samples, or null for a quarter filled with its value.
    void setFromQuarters(const Sample* const quarters[4], const uint16_t values[4]);

    // The uniform value of a stored sample, and the stored sample of a value.
    static uint16_t valueOf(Sample s) { return static_cast<uint16_t>(s * kScale); }
    static Sample sampleOf(uint16_t v) {
        return static_cast<Sample>(sizeof(Sample) == 1 ? v >> 8 : v);
    }
    Sample valueSample() const { return sampleOf(value); }

  protected:
    static constexpr unsigned kScale = sizeof(Sample) == 1 ? 257 : 1;

    explicit PixBlkOf(uint16_t v) : PixBlk(v, sizeof(Sample) * 8) {}
    PixBlkOf(const PixBlkOf& other);
    PixBlkOf& operator=(const PixBlkOf& other);
    ~PixBlkOf() { release(); }

    // dst(x, y) = this(x + dx, y + dy) converted to dst's samples, for a shift other than
    // (0, 0); dst ends compacted. The body of the shifted copies of either depth.
    template <class To>
    void shiftInto(PixBlkOf<To>& dst, int dx, int dy) const;

    void forget();  // clears the block pointers without touching the share count
    void adopt(const PixBlkOf& other);  // other's block pointers, share count untouched
};

extern template class PixBlkOf<uint16_t>;
extern template class PixBlkOf<uint8_t>;

}  // namespace JQ
