#include "imgcore/dialogs/global_block.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GlobalBlock, NullHandlesAndZeroSizesAreTolerated) {
    EXPECT_EQ(globalAlloc(0), nullptr);
    EXPECT_EQ(globalLock(nullptr), nullptr);
    EXPECT_FALSE(globalUnlock(nullptr));
    EXPECT_EQ(globalFree(nullptr), nullptr);
    EXPECT_EQ(globalSize(nullptr), 0u);
    GlobalBlock empty;
    EXPECT_EQ(empty.lock(), nullptr);
    empty.unlock();
    empty.release();
    EXPECT_EQ(empty.handle(), nullptr);
}

TEST(GlobalBlock, HoldsZeroedBytesUntilReleased) {
    GlobalBlock block;
    ASSERT_TRUE(block.alloc(100));
    EXPECT_EQ(block.size(), 100u);
    auto* bytes = static_cast<unsigned char*>(block.lock());
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(bytes[i], 0) << i;
    std::memset(bytes, 0xAB, 100);
    // A second lock reaches the same bytes; unlocking once leaves one lock.
    EXPECT_EQ(globalLock(block.handle()), bytes);
    EXPECT_TRUE(globalUnlock(block.handle()));
    block.release();  // unlocks and frees while locked
    EXPECT_EQ(block.handle(), nullptr);
}

TEST(GlobalBlock, TakesOverAForeignHandle) {
    HGLOBAL h = globalAlloc(16);
    ASSERT_NE(h, nullptr);
    {
        GlobalBlock block(h);
        EXPECT_EQ(block.size(), 16u);
        block.reset(globalAlloc(8));  // frees the first
        EXPECT_EQ(block.size(), 8u);
    }  // and the destructor frees the second (ASan reports a leak otherwise)
}
