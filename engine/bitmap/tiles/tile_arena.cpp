/*
 * Serves fixed-size slots out of larger regions and tracks in each area which slots are taken.
 * take() looks through the existing areas before it fetches a new region, and give() finds the
 * owning area by address. heldBytes_ is the sum of the region sizes and steers the size of the
 * next one, so it must change whenever a region is added or released.
 */
#include "engine/bitmap/tiles/tile_arena.h"

#include <algorithm>

namespace JQ {

TileArena::TileArena(size_t slotBytes) : slotBytes_(slotBytes) {}

TileArena::~TileArena() {
    for (Area& a : areas_) release(a);
}

size_t TileArena::nextRegionBytes() const {
    const size_t grown = std::clamp(heldBytes_, kFirstRegionBytes, kMaxRegionBytes);
    // The extra 32 bytes leave room to align the first slot.
    const size_t wanted = std::max(grown, slotBytes_ + 32);
    return (wanted + kFirstRegionBytes - 1) / kFirstRegionBytes * kFirstRegionBytes;
}

// With memory short a smaller region may still be had: halve the size down to one chunk of
// slot before the shortage goes to the reserve and the user.
Region TileArena::takeRegion() const {
    constexpr size_t kPage = 4096;
    // For slots of 8192 bytes this is 8224 rounded up to whole pages, 12288.
    const size_t least = (slotBytes_ + 32 + kPage - 1) / kPage * kPage;
    size_t bytes = nextRegionBytes();
    while (bytes > least) {
        if (Region region = tryAllocRegion(bytes); region.base) return region;
        bytes = std::max(least, (bytes / 2 + kPage - 1) / kPage * kPage);
    }
    return allocRegion(bytes);
}

void TileArena::release(Area& area) {
    // The size is subtracted first, since the reset below clears it.
    heldBytes_ -= area.region.size;
    freeRegion(area.region);
    area.region = Region{};
}

void* TileArena::take() {
    for (Area& a : areas_) {
        // Skipping full areas guarantees that the search below finds a free slot.
        if (a.used == a.slots) continue;
        const auto free = std::find(a.taken.begin(), a.taken.end(), false);
        const auto i = static_cast<size_t>(free - a.taken.begin());
        *free = true;
        ++a.used;
        return a.first + i * slotBytes_;
    }
    Area area;
    area.region = takeRegion();
    // Other heaps than the C library's may give a block aligned to less than 32 bytes.
    area.first = alignTo32<uint8_t>(area.region.base);
    const size_t lost = static_cast<size_t>(area.first - static_cast<uint8_t*>(area.region.base));
    area.slots = static_cast<int32_t>((area.region.size - lost) / slotBytes_);
    area.taken.assign(static_cast<size_t>(area.slots), false);
    area.taken[0] = true;
    area.used = 1;
    // Counted before the push, so that release() in the handler subtracts what was added.
    heldBytes_ += area.region.size;
    try {
        areas_.push_back(std::move(area));
    } catch (...) {
        release(area);
        throw;
    }
    return areas_.back().first;
}

void TileArena::give(void* slot) {
    auto* p = static_cast<uint8_t*>(slot);
    for (auto it = areas_.begin(); it != areas_.end(); ++it) {
        if (p < it->first || p >= it->first + static_cast<size_t>(it->slots) * slotBytes_) continue;
        it->taken[static_cast<size_t>(p - it->first) / slotBytes_] = false;
        if (--it->used == 0) {
            release(*it);
            // Erasing invalidates the iterator, so the loop must not continue after it.
            areas_.erase(it);
        }
        return;
    }
}

}  // namespace JQ
