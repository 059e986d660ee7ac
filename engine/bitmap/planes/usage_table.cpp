/*
 * Records when each super-tile was last used and packs idle ones, at most one per idleStep call.
 * Owners keep the index from add for later calls, so entries stay in place: removal only empties
 * one, and add may fill it again. Idle steps walk the entries as a ring from a saved cursor and
 * return false once a sweep comes back to its start without finding work or recent use.
 */
#include "engine/bitmap/planes/usage_table.h"

#include <algorithm>
#include <new>

#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/planes/super_tile.h"

namespace JQ {

namespace {

constinit TileUsageTable::Clock g_clock = nullptr;

}  // namespace

void TileUsageTable::setClock(Clock clock) {
    g_clock = clock;
}

int32_t TileUsageTable::readClock() {
    return g_clock ? g_clock() : JQGlobal::clock();
}

int32_t TileUsageTable::add(SuperTileBase* owner) {
    if (hasFree) {
        // The hint lets the search pass over entries known to be taken; remove lowers it when an
        // earlier one becomes free.
        for (int32_t i = std::max(freeHint, 0); i < count; ++i) {
            if (entries[i].owner) continue;
            entries[i] = {owner, cachedClock(), 1};
            freeHint = i + 1;
            return i;
        }
        hasFree = 0;
    }
    if (count == capacity) {
        const int32_t wanted = capacity == 0 ? kInitialCapacity : count + 1 + growth;
        entries = static_cast<UsageEntry*>(
            reallocMemory(entries, static_cast<size_t>(wanted) * sizeof(UsageEntry)));
        capacity = wanted;
    }
    entries[count] = {owner, defaultStamp, 0};
    return count++;
}

void TileUsageTable::remove(int32_t index) {
    // Also covers the index -1 of an owner that was not registered.
    if (index < 0 || index >= count) return;
    entries[index].owner = nullptr;
    hasFree = 1;
    freeHint = std::min(freeHint, index);
}

int32_t TileUsageTable::liveCount() const {
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) n += entries[i].owner != nullptr;
    return n;
}

bool TileUsageTable::idleStep(bool restart) {
    if (restart) {
        sweepDone = 0;
        sweeping = 0;
    }
    if (count < 2) return false;
    if (cursor < 0 || cursor >= count) cursor = 0;
    int32_t limit = cursor + scanCount;
    if (limit >= count) {
        limit -= count;
        // With 10 entries, cursor 7 and scanCount 5, limit is 2 and entries 7, 8, 9, 0 and 1 are
        // looked at. A larger scanCount stops after one full round.
        if (limit >= cursor) limit = cursor;
    }
    const int32_t now = cachedClock();
    bool recentSeen = false;
    int32_t next = limit;
    int32_t i = cursor;
    const auto sweepTest = [&] {
        if (!recentSeen && sweeping && i == sweepStart) sweepDone = 1;
    };
    for (;;) {
        UsageEntry& e = entries[i];
        if (!e.owner || e.owner->isUniform()) {
            sweepTest();
        } else if (static_cast<int32_t>(static_cast<uint32_t>(now) -
                                        static_cast<uint32_t>(e.lastUse)) <= idleTime) {
            // Wrap-safe form of lastUse + idleTime >= now.
            recentSeen = true;
        } else if (packer_(*e.owner)) {
            // Packing restarts the sweep, so a later pass must go round again before reporting
            // that it is done.
            next = i;
            sweeping = 0;
            sweepDone = 0;
            break;
        } else {
            sweepTest();
        }
        if (++i == count) i = 0;
        if (i == limit) break;
        // Opened only after the first entry was examined, so the start entry cannot end its own
        // sweep at once.
        if (!sweeping) {
            sweeping = 1;
            sweepDone = 0;
            sweepStart = cursor;
        }
    }
    cursor = next;
    return !sweepDone;
}

}  // namespace JQ
