#pragma once
// The usage tables of the super-tiles, one per depth (16, 8 and 1 bits): one entry per live
// super-tile with the clock value of its last use. The idle step of the 16- and 8-bit tables
// packs super-tiles untouched for longer than idleTime, at most one per step; the 1-bit table
// is never swept. Process-wide and unlocked, like the tile memory.

#include <cstdint>

namespace JQ {

class SuperTileBase;

class TileUsageTable {
  public:
    struct UsageEntry {
        SuperTileBase* owner = nullptr;  // null when free
        int32_t lastUse = 0;             // clock value; compared as a signed difference
        uint8_t used = 0;
    };
    // Packs the 16 tiles of an owner; true when at least one tile was packed.
    using Packer = bool (*)(SuperTileBase& owner);
    // Millisecond clock; the default reads JQGlobal::clock.
    using Clock = int32_t (*)();

    static constexpr int32_t kInitialCapacity = 100000;
    static constexpr int32_t kGrowth = 100000;
    static constexpr int32_t kIdleTime = 30000;
    static constexpr int32_t kScanCount = 100;

    UsageEntry* entries = nullptr;  // allocated on first registration
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t growth = kGrowth;
    int32_t defaultStamp = 0;
    int32_t idleTime = kIdleTime;
    int32_t cursor = 0;
    int32_t scanCount = kScanCount;
    uint8_t hasFree = 0;
    uint8_t sweepDone = 0;
    uint8_t sweeping = 0;
    int32_t sweepStart = 0;
    int32_t freeHint = 0;

    explicit TileUsageTable(Packer packer) : packer_(packer) {}
    TileUsageTable(const TileUsageTable&) = delete;
    TileUsageTable& operator=(const TileUsageTable&) = delete;

    // Takes the lowest free entry (stamped now, used) or appends one (defaultStamp, unused).
    int32_t add(SuperTileBase* owner);
    void remove(int32_t index);
    void touch(int32_t index) {
        UsageEntry& e = entries[index];
        e.lastUse = cachedClock();
        e.used = 1;
    }
    // The clock as last read; re-read on the first use and then every 256th.
    int32_t cachedClock() {
        if (clockCounter_ == 0) clockValue_ = readClock();
        ++clockCounter_;
        return clockValue_;
    }
    // Makes the next cachedClock read the clock.
    void resyncClock() { clockCounter_ = 0; }
    // One idle step; true while work may remain.
    bool idleStep(bool restart);
    // Entries with an owner (for tests and statistics).
    int32_t liveCount() const;

    static void setClock(Clock clock);  // null restores the default
    static int32_t readClock();

  private:
    Packer packer_;
    uint8_t clockCounter_ = 0;
    int32_t clockValue_ = 0;
};

TileUsageTable& usageTable16();
TileUsageTable& usageTable8();
TileUsageTable& usageTable1();

// Plugs the 8- and 16-bit tables into JQGlobal::idle. Done on the first use of either table;
// callable again (start-up, tests) after something else was plugged in.
void installIdleSweepers();

}  // namespace JQ
