#pragma once
// Helpers of the super-tile and plane tests: a settable usage clock and a plane of each depth.

#include <cstdint>

#include "engine/bitmap/planes/usage_table.h"

namespace JQ::testutil {

// Replaces the usage clock while alive; every table re-reads it on its next stamp.
class FakeUsageClock {
  public:
    FakeUsageClock(int32_t start = 1000000) {
        now() = start;
        TileUsageTable::setClock(&read);
        resync();
    }
    ~FakeUsageClock() {
        TileUsageTable::setClock(nullptr);
        resync();
    }
    void set(int32_t ms) {
        now() = ms;
        resync();
    }
    void advance(int32_t ms) { set(now() + ms); }
    static int32_t& now() {
        static int32_t value = 0;
        return value;
    }

  private:
    static int32_t read() { return now(); }
    static void resync() {
        usageTable16().resyncClock();
        usageTable8().resyncClock();
        usageTable1().resyncClock();
    }
};

}  // namespace JQ::testutil
