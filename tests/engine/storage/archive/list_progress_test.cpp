// Progress of the plane and child lists while writing and reading.

#include <gtest/gtest.h>

#include <string>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/archive_test_support.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/scans/tree_services.h"

using namespace JQ;
using namespace archivetest;

namespace {

class ListProgress : public ::testing::Test {
  protected:
    void SetUp() override {
        installTreeServices();
        installArchiveServices();
        group_.appendChild(FBitmap::createPlane(5, 5, 0, 8, nullptr), false);
        group_.appendChild(FBitmap::createPlane(5, 5, 0, 8, nullptr), false);
    }
    FBitmapGroup group_{5, 5, 0};
};

TEST_F(ListProgress, WritingStepsOncePerEntryAroundEachNestedRecord) {
    BuffArc arc(0, 4096);
    arc.formatLevel = 2;
    ProgressLog progress;
    saveLayer(group_, arc, &progress);
    // Each plane: its one area, then its two empty lists; a step after each entry.
    const std::string plane = "b1s1eb0e";
    EXPECT_EQ(progress.log, "b2" + plane + "s1" + plane + "s1e");
}

TEST_F(ListProgress, ReadingCountsOnlyTheListsTheKindHas) {
    const std::vector<uint8_t> bytes = savedRecord(group_, 2);
    MemArc arc(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    arc.formatLevel = 2;
    ProgressLog progress;
    std::unique_ptr<FBitmap> back = createFromArc(arc, &progress);
    ASSERT_NE(back, nullptr);
    // A group counts its child list only; a plane counts both of its empty lists.
    const std::string plane = "b2s1s1e";
    EXPECT_EQ(progress.log, "b1b2" + plane + plane + "ee");
}

}  // namespace
