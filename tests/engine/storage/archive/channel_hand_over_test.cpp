// A selection channel read back into a root whose channel setter throws after taking it: the
// root owns it from then on, so it is deleted once, by the root.

#include <gtest/gtest.h>

#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/storage/archive/archive_test_support.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/root/root_neighbours.h"
#include "engine/tree/scans/tree_services.h"

using namespace JQ;

namespace {

// Makes every selection channel's display cache fail while it lives.
class FailingChannelCaches {
  public:
    FailingChannelCaches() : saved_(rootNeighbours().newSelectionCache) {
        rootNeighbours().newSelectionCache = [](FBitmap&) -> FBitmap::Cache* {
            throwError(errNoTileBuffer);
        };
    }
    ~FailingChannelCaches() { rootNeighbours().newSelectionCache = saved_; }
    FailingChannelCaches(const FailingChannelCaches&) = delete;
    FailingChannelCaches& operator=(const FailingChannelCaches&) = delete;

  private:
    FBitmap::Cache* (*saved_)(FBitmap&);
};

TEST(ChannelHandOver, AChannelTakenByASetterThatThrowsIsDeletedOnce) {
    installTreeServices();
    installArchiveServices();
    FBitmapRoot root(70, 60);
    const int32_t slot = root.appendPlane();
    FBitmap* channel = FBitmap::createPlane(70, 60, 0, 8, nullptr);
    channel->setPixel({3, 4}, 0x8000, false);
    root.replacePlane(slot, channel);
    for (int32_t level : {1, 2}) {
        const std::vector<uint8_t> bytes = archivetest::savedRecord(root, level);
        FailingChannelCaches failing;
        try {
            archivetest::readRecord(bytes, level);
            ADD_FAILURE() << "level " << level << ": the setter's failure was not passed on";
        } catch (JQ::Err e) {
            EXPECT_EQ(e, errNoTileBuffer) << "level " << level;
        }
    }
}

}  // namespace
