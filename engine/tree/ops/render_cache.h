#pragma once
// A node's cache of subtree composites: one RenderCacheRow per 64 x 64 tile of the node, each
// holding up to four composites of ranges of elements (-1 the node's own content, 0 and up its
// children). The pixels live in buffers lent by the global tile-group cache, which may take any
// buffer back at any time: an entry without its buffer is a miss.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"

namespace JQ {

class RenderCacheRow {
  public:
    struct Entry {
        void* group = nullptr;  // the lent buffer; the ring clears this link when it takes it back
        int32_t first = 0;
        int32_t last = 0;
        float scale = 1.0f;
        uint8_t inUse = 0;
    };
    static constexpr int kEntries = 4;

    RenderCacheRow() = default;
    ~RenderCacheRow() { releaseAll(); }
    RenderCacheRow(const RenderCacheRow&) = delete;
    RenderCacheRow& operator=(const RenderCacheRow&) = delete;

    // A hit fills three channel tiles and the opacity and makes the entry the most recent.
    bool lookup(int32_t first, int32_t last, float scale, TileList& out, PixBlk16& opacity);
    // Keeps a composite of exactly three channel tiles in the least recently used entry.
    void store(int32_t first, int32_t last, float scale, const TileList& tiles,
               const PixBlk16& opacity);
    // Frees every entry whose range holds the element (keeping its buffer for reuse).
    void dropElement(int32_t element);
    // Frees every entry and gives its buffer back.
    void releaseAll();

    const Entry& entry(int32_t i) const { return entries_[i]; }
    // Entry indices from most to least recently used (always a permutation of 0..3).
    const uint8_t* order() const { return order_; }

  private:
    void freeEntry(Entry& e);

    Entry entries_[kEntries];
    uint8_t order_[kEntries] = {0, 1, 2, 3};
};

// The rows of one node: ceil(width / 64) x ceil(height / 64).
class RenderCacheRows : public RenderCacheTable {
  public:
    RenderCacheRows(int32_t columns, int32_t rows);
    void releaseBuffers() override;

    int32_t columns() const { return columns_; }
    int32_t rows() const { return rows_; }
    // The row of a tile of the grid, null outside it.
    RenderCacheRow* cell(int32_t column, int32_t row);

  private:
    int32_t columns_;
    int32_t rows_;
    std::unique_ptr<RenderCacheRow[]> cells_;
};

// The node's rows, made (or remade for a changed size) on first use.
RenderCacheRows& renderCacheOf(FBitmap& node);

}  // namespace JQ
