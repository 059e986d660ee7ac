#pragma once
// The display tile pool: a process-wide ring of finished 8-bit screen tiles (on
// displaySlotPool()), so that scrolling back or redrawing an unchanged area costs a copy
// instead of a composite. A tile store keeps one DisplaySlot per screen tile; the pool clears
// the slot whenever it takes the entry back (first in, first out, on resize). At most
// count - 1 entries hold tiles at a time (one when the count is 1). User-interface thread only.

#include <cstdint>

#include "engine/bitmap/runtime/slot_ring.h"
#include "engine/bitmap/tiles/pix_blk.h"

namespace JQ {

class PixBlk8;
class PixBlk1;
struct DisplayPoolEntry;

inline constexpr int32_t kDefaultDisplayCacheSize = 20;

// A tile store's link to its entry. The pool writes it (the ring clears it when it reclaims the
// entry), so a slot never moves, and a slot that goes away gives its entry back first: the ring
// never writes a slot that no longer exists.
class DisplaySlot {
  public:
    DisplaySlot() = default;
    ~DisplaySlot();
    DisplaySlot(const DisplaySlot&) = delete;
    DisplaySlot& operator=(const DisplaySlot&) = delete;

    DisplayPoolEntry* entry() const { return static_cast<DisplayPoolEntry*>(link_); }
    bool empty() const { return link_ == nullptr; }

  private:
    friend class DisplayTilePool;
    void* link_ = nullptr;  // untyped: the ring writes it through its owner link
};

// One finished screen tile: red, green, blue and coverage at 8 bits, and the edit and selection
// outlines at 1 bit (room for four). A plane whose uniform flag is set holds no samples and is
// read as its value (on the 16-bit scale).
struct DisplayPoolEntry {
    static constexpr int kPlanes8 = 4;
    static constexpr int kPlanes1 = 2;
    static constexpr int kBytes1 = 512;

    uint8_t planes8[kPlanes8][kTileSamples];
    uint8_t planes1[4][kBytes1];
    uint16_t values8[kPlanes8];
    uint16_t values1[kPlanes1];
    uint8_t uniform8[kPlanes8];  // bytes, not bool: the ring's memory starts uninitialised
    uint8_t uniform1[kPlanes1];

    // Plane 0 .. 3 into an 8-bit tile: uniform with the value's high byte (block given up,
    // changed mark cleared), else the tile's own block with the samples, marked changed.
    // False when the slot holds no entry.
    static bool loadTile8(const DisplaySlot& slot, PixBlk8& tile, int plane);
    // Plane 0 .. 1 into a 1-bit tile, the same way. False when the slot holds no entry.
    static bool loadTile1(const DisplaySlot& slot, PixBlk1& tile, int plane);
    // An 8-bit tile into plane 0 .. 3, claiming an entry for an empty slot (nothing is stored
    // when the pool is empty). A tile without a block is stored as its value.
    static void storeTile8(DisplaySlot& slot, const PixBlk8& tile, int plane);
    // A 1-bit tile into plane 0 .. 1, the same way.
    static void storeTile1(DisplaySlot& slot, const PixBlk1& tile, int plane);
};

static_assert(sizeof(DisplayPoolEntry) <= kDisplaySlotBytes);

class DisplayTilePool {
  public:
    explicit DisplayTilePool(SlotRing& ring) : ring_(ring) {}

    // count entries: every owning slot is cleared first; count < 1 empties the pool. Nothing
    // happens when the pool has count entries already.
    void resize(int32_t count) { ring_.resize(count); }
    int32_t count() const { return ring_.capacity(); }
    // The next entry in ring order for the slot (the oldest tile is reclaimed when the ring is
    // full); any entry the slot held is given back first. Its planes read as uniform 0 until
    // stored. Null, and the slot empty, when the pool is empty.
    DisplayPoolEntry* claim(DisplaySlot& slot);
    // Gives the slot's entry back to the ring: the entry stays in ring order without an owner.
    void release(DisplaySlot& slot);

  private:
    SlotRing& ring_;
};

// The process-wide pool on displaySlotPool(), sized to displayCacheSize() on first use.
DisplayTilePool& displayTilePool();

}  // namespace JQ
