// The plane reader's progress and usage stamps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bitmap/planes/plane_archive.h"
#include "engine/bitmap/planes/usage_table.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/archive_test_support.h"
#include "engine/storage/archive/buff_arc.h"

using namespace JQ;
using archivetest::ProgressLog;

namespace {

// A fixed time lets the test check the stamps for an exact value.
int32_t stoppedClock() {
    return 424242;
}

TEST(PlaneReading, ProgressCountsAreasAndEveryAreaIsStamped) {
    FBitmapNBit16 written(300, 10, 0);  // two areas
    written.setPixel({280, 5}, 0x1234, false);
    BuffArc arc(0, 4096);
    arc.formatLevel = 2;
    written.savePixels(arc, nullptr);

    // The clock is swapped after the plane is written and before it is loaded, with a resync after
    // each swap so that the table follows the new clock.
    TileUsageTable::setClock(stoppedClock);
    usageTable16().resyncClock();
    FBitmapNBit16 read(300, 10, 0);
    ProgressLog progress;
    loadPlanePixels(read, arc, &progress);
    TileUsageTable::setClock(nullptr);
    usageTable16().resyncClock();

    // A begin with total 2, one step for each of the two areas, then the end.
    EXPECT_EQ(progress.log, "b2s1s1e");
    for (int32_t k = 0; k < 2; ++k) {
        const TileUsageTable::UsageEntry& entry =
            usageTable16().entries[read.superTiles[k].usageIndex];
        EXPECT_EQ(entry.lastUse, 424242) << "area " << k;
        EXPECT_EQ(entry.used, 1) << "area " << k;
    }
    // Read last, so that the stamps checked above can only come from loading.
    EXPECT_EQ(read.getPixel({280, 5}), 0x1234);
}

}  // namespace
