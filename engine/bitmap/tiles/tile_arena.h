#pragma once
// Where a tile pool's chunks live: slots of one chunk size cut from large regions. A region of
// the C library heap is 2 MiB-aligned and advised for huge pages, so filling a big picture
// faults in 2 MiB at a time rather than 4 KiB. Regions grow with the pool (2 MiB, then the
// size already held, up to 32 MiB), so a small document keeps a small footprint; slots are
// handed out lowest address first, and a region whose last slot comes back is freed.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/bitmap/runtime/jq_allocator.h"

namespace JQ {

class TileArena {
  public:
    static constexpr size_t kFirstRegionBytes = size_t{2} << 20;
    static constexpr size_t kMaxRegionBytes = size_t{32} << 20;

    explicit TileArena(size_t slotBytes);
    ~TileArena();
    TileArena(const TileArena&) = delete;
    TileArena& operator=(const TileArena&) = delete;

    // A slot of slotBytes, 32-byte aligned; throws the allocator's error when none can be had.
    void* take();
    // Gives back a slot from take().
    void give(void* slot);

    size_t slotBytes() const { return slotBytes_; }
    size_t regionCount() const { return areas_.size(); }
    size_t heldBytes() const { return heldBytes_; }

  private:
    struct Area {
        Region region;
        uint8_t* first = nullptr;  // the first slot (the region rounded up to 32 bytes)
        int32_t slots = 0;
        int32_t used = 0;
        std::vector<bool> taken;
    };
    size_t nextRegionBytes() const;
    Region takeRegion() const;
    void release(Area& area);

    size_t slotBytes_;
    size_t heldBytes_ = 0;
    std::vector<Area> areas_;  // in the order they were made
};

}  // namespace JQ
