#pragma once
// Small containers of tiles: the channel tiles of one 64 x 64 position (TileList), a growable
// tile array, the three tiles of an RGB position and a fixed array of scratch 8-bit tiles.
// Every container shares blocks on copy and releases them when emptied.

#include <cstdint>

#include "engine/bitmap/runtime/jq_array.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/pix_blk8.h"

namespace JQ {

// Growable array of 16-bit tiles (growth step 16); appending shares the block.
class TileArray : public Array<PixBlk16> {
  public:
    TileArray() = default;
    int32_t append(const PixBlk16& tile) { return add(tile); }
};

class TileList {
  public:
    int32_t count = 0;  // inline tiles in use (0 .. 4)
    PixBlk16 inlineTiles[4];
    TileArray more;

    TileList() = default;
    TileList(const TileList& other) { *this = other; }
    TileList& operator=(const TileList& other);

    int32_t size() const { return count + more.count; }
    PixBlk16& at(int32_t i) { return i < count ? inlineTiles[i] : more.data[i - count]; }
    const PixBlk16& at(int32_t i) const {
        return i < count ? inlineTiles[i] : more.data[i - count];
    }
    PixBlk16& operator[](int32_t i) { return at(i); }
    const PixBlk16& operator[](int32_t i) const { return at(i); }

    void append(const PixBlk16& tile);
    // Empties the list and appends n copies of the shared empty tile.
    void resize(int32_t n);
    // Uniform-compacts every modified tile; clears every dirty byte. True when not empty.
    bool compactModified();
    bool anyUniform() const;
    // Same count and each pair equal: both blocks with equal samples, or both uniform alike.
    bool equals(const TileList& other) const;
    // Copies the source list under one mask; returns the number of positions written.
    int32_t maskedMix(const TileList& source, const PixBlk16& mask);
};

// The three channel tiles of one RGB position.
struct RgbTiles {
    PixBlk16 r, g, b;
    // Uniform from a packed colour: three 16-bit channels (red in the low word).
    void reset(uint64_t packed);
    void reset(uint16_t red, uint16_t green, uint16_t blue);
};

// A fixed number of scratch 8-bit tiles, aligned to 32 bytes; released together.
class PixBlk8Array {
  public:
    PixBlk8Array() = default;
    ~PixBlk8Array();
    PixBlk8Array(const PixBlk8Array&) = delete;
    PixBlk8Array& operator=(const PixBlk8Array&) = delete;

    // Replaces the array with n empty tiles.
    void allocate(int32_t n);
    void clear();
    int32_t size() const { return count_; }
    PixBlk8* data() { return tiles_; }
    PixBlk8& operator[](int32_t i) { return tiles_[i]; }

  private:
    void* raw_ = nullptr;
    PixBlk8* tiles_ = nullptr;
    int32_t count_ = 0;
};

// The renderer's two scratch arrays, released at exit.
PixBlk8Array& rendererScratch8(int which);

}  // namespace JQ
