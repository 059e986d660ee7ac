/*
 * Keeps screen tiles in a pool of entries that display slots claim, each entry holding several
 * 8-bit and 1-bit planes. Storing claims an entry for a slot that has none, and loading copies a
 * plane back or reports a miss. A plane of one single value is kept as a flag and that value,
 * without samples. A slot gives its entry back when it is destroyed or claims again.
 */
#include "engine/color/display/display_tile_pool.h"

#include <cstring>

#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/color/display/display_registry.h"

namespace JQ {

namespace {

// The slot's entry, claimed when it has none; null when the pool is empty.
DisplayPoolEntry* entryToStore(DisplaySlot& slot) {
    // An entry already held must be reused: claiming again would reset the planes stored in it
    // earlier.
    return slot.empty() ? displayTilePool().claim(slot) : slot.entry();
}

// A tile without samples is stored as its value alone.
void storePlane(uint8_t& uniform, uint16_t& value, uint8_t* plane, const uint8_t* samples,
                size_t bytes, uint16_t tileValue) {
    // The flag decides which of the two is valid; the other keeps stale content.
    uniform = samples ? 0 : 1;
    if (samples)
        std::memcpy(plane, samples, bytes);
    else
        value = tileValue;
}

}  // namespace

DisplaySlot::~DisplaySlot() {
    if (link_) displayTilePool().release(*this);
}

DisplayPoolEntry* DisplayTilePool::claim(DisplaySlot& slot) {
    release(slot);
    auto* entry = static_cast<DisplayPoolEntry*>(ring_.acquire(&slot.link_));
    if (!entry) return nullptr;
    // Every plane starts as uniform 0, so one not stored yet loads as 0 and not as samples left
    // from an earlier use of the entry.
    for (int p = 0; p < DisplayPoolEntry::kPlanes8; ++p) {
        entry->uniform8[p] = 1;
        entry->values8[p] = 0;
    }
    for (int p = 0; p < DisplayPoolEntry::kPlanes1; ++p) {
        entry->uniform1[p] = 1;
        entry->values1[p] = 0;
    }
    return entry;
}

void DisplayTilePool::release(DisplaySlot& slot) {
    if (!slot.link_) return;
    ring_.release(slot.link_);
    // With the link cleared, a second release, or the destructor after one, does nothing.
    slot.link_ = nullptr;
}

DisplayTilePool& displayTilePool() {
    static DisplayTilePool pool = [] {
        DisplayTilePool p(displaySlotPool());
        // Resizes p directly, because applyDisplayCacheSize calls displayTilePool() and would
        // re-enter this initialisation. A pool that already has entries keeps its size.
        if (p.count() == 0) p.resize(displayCacheSize());
        return p;
    }();
    return pool;
}

// A miss returns false and leaves the tile untouched; loading never claims an entry.
bool DisplayPoolEntry::loadTile8(const DisplaySlot& slot, PixBlk8& tile, int plane) {
    const DisplayPoolEntry* e = slot.entry();
    if (!e) return false;
    if (e->uniform8[plane]) {
        // Keeps the high byte and repeats it, matching the 8-bit precision of stored samples:
        // 0x1234 becomes 0x1212.
        tile.setUniform(static_cast<uint16_t>((e->values8[plane] >> 8) * 257));
        return true;
    }
    std::memcpy(tile.overwritableData(), e->planes8[plane], kTileSamples);
    tile.dirty = 1;
    return true;
}

bool DisplayPoolEntry::loadTile1(const DisplaySlot& slot, PixBlk1& tile, int plane) {
    const DisplayPoolEntry* e = slot.entry();
    if (!e) return false;
    if (e->uniform1[plane]) {
        // The bits go first, since a 1-bit tile without them stands for its value alone.
        tile.freeBits();
        tile.value = e->values1[plane];
        tile.dirty = 0;
        return true;
    }
    // The copy needs a buffer to write to; its previous content is overwritten.
    if (!tile.hasBits()) tile.materialize();
    std::memcpy(tile.bits, e->planes1[plane], kBytes1);
    tile.dirty = 1;
    return true;
}

// When the pool has no entry to give, the tile is silently not stored and a later load misses.
void DisplayPoolEntry::storeTile8(DisplaySlot& slot, const PixBlk8& tile, int plane) {
    if (DisplayPoolEntry* e = entryToStore(slot))
        storePlane(e->uniform8[plane], e->values8[plane], e->planes8[plane], tile.data,
                   kTileSamples, tile.value);
}

void DisplayPoolEntry::storeTile1(DisplaySlot& slot, const PixBlk1& tile, int plane) {
    if (DisplayPoolEntry* e = entryToStore(slot))
        storePlane(e->uniform1[plane], e->values1[plane], e->planes1[plane], tile.bits, kBytes1,
                   tile.value);
}

}  // namespace JQ
