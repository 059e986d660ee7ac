// The table of plug-in memory blocks: only tokens it issued find a block, sizes are bounded per
// block and in total.

#include <gtest/gtest.h>

#include "engine/filter/plugin/plugin_handle_table.h"

using JQ::Pinsel::PluginHandleTable;

TEST(PluginHandleTable, TokensFindOnlyLiveBlocks) {
    PluginHandleTable table(100);
    const uint64_t a = table.allocate(10);
    const uint64_t b = table.allocateCopy("xyz", 3);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(table.size(a), 10);
    EXPECT_EQ(table.data(b)[2], 'z');
    EXPECT_TRUE(table.release(a));
    EXPECT_FALSE(table.release(a));
    EXPECT_EQ(table.data(a), nullptr);
    EXPECT_EQ(table.size(a), -1);
    EXPECT_FALSE(table.resize(a, 5));
    EXPECT_EQ(table.size(0), -1);
    EXPECT_NE(table.allocate(10), a) << "a released token is not issued again";
}

TEST(PluginHandleTable, SizesBoundedPerBlockAndInTotal) {
    PluginHandleTable table(100);
    EXPECT_EQ(table.allocate(-1), 0u);
    EXPECT_EQ(table.allocate(101), 0u);
    const uint64_t a = table.allocate(100);
    EXPECT_FALSE(table.resize(a, 101));
    EXPECT_TRUE(table.resize(a, 40));
    EXPECT_EQ(table.size(a), 40);
    // The budget is eight blocks of the largest size: 760 more bytes fit after these 40.
    std::vector<uint64_t> more;
    for (int i = 0; i < 7; ++i) more.push_back(table.allocate(100));
    for (uint64_t t : more) EXPECT_NE(t, 0u);
    EXPECT_NE(table.allocate(60), 0u);
    EXPECT_EQ(table.allocate(1), 0u) << "the total is spent";
    EXPECT_FALSE(table.resize(a, 41));
    EXPECT_TRUE(table.release(more[0]));
    EXPECT_NE(table.allocate(100), 0u) << "released bytes can be used again";
}
