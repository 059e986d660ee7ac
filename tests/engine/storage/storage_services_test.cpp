// installStorageServices fills the tree's seams: the resize and the edit list's outline mask.
#include <gtest/gtest.h>

#include <memory>

#include "engine/storage/storage_services.h"
#include "engine/storage/storage_test_support.h"

namespace storage_services_test {

using JQ::FBitmap;

TEST(StorageServices, ResizeAndOutlineMaskReachTheTree) {
    JQ::FBitmapServices& s = FBitmap::services();
    // Saved by value, because s refers to the shared table that the install call overwrites; it is
    // put back at the end for later tests.
    const JQ::FBitmapServices saved = s;
    JQ::installStorageServices();
    ASSERT_NE(s.createResized, nullptr);
    ASSERT_NE(s.create1BitMask, nullptr);
    auto p = storagetest::planeOf(2, 1, {100, 300});
    std::unique_ptr<FBitmap> wide(s.createResized(*p, 3, 1, false, 0, nullptr));
    // The middle sample lies halfway: (100 + 300) / 2 = 200.
    EXPECT_EQ(storagetest::samplesOf(*wide), (storagetest::Samples{100, 200, 300}));
    std::unique_ptr<FBitmap> outline(s.create1BitMask(*p, false, 200));
    ASSERT_TRUE(outline);
    // With a threshold of 200, 100 becomes 0 and 300 becomes 0xFFFF.
    EXPECT_EQ(storagetest::samplesOf(*outline), (storagetest::Samples{0, 0xFFFF}));
    s = saved;
}

}  // namespace storage_services_test
