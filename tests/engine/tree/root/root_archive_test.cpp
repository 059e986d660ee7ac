/*
 * Compares the bytes FBitmapRoot::savePixels writes with records put together by hand. savedPixels
 * runs the save at a given format level, and recordHead builds the part that comes before the
 * paths at each level. The tests then append the path list, which level 0 leaves out, and the
 * closing block.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/tree/root/archive_bytes.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/root/root_test_support.h"

using namespace JQ;
using namespace roottest;

namespace {

std::vector<uint8_t> savedPixels(FBitmapRoot& root, int32_t level) {
    std::vector<uint8_t> buffer(4096);
    MemArc arc(buffer.data(), static_cast<int32_t>(buffer.size()));
    arc.formatLevel = level;
    root.savePixels(arc, nullptr);
    // The position after saving is the record's length; without the cut the unused rest of the
    // 4096 bytes would be compared too.
    buffer.resize(static_cast<size_t>(arc.position));
    return buffer;
}

// Items 1 to 5 of the record: group block, active channel, view mode, reserved tiles.
ArchiveBytes recordHead(int32_t level, int32_t active, int32_t viewMode) {
    ArchiveBytes b;
    if (level == 1)
        b.i32(99999998).i32(0);
    else
        b.i32(99999999);
    // A uniform tile takes 2 + 1 + 1 + 4 = 8 bytes, so the head is 4 + 8 + 32 = 44 bytes at levels
    // 0 and 2, and 48 at level 1.
    b.i32(active).i32(viewMode);
    b.uniformTile16(0).uniformTile16(0).uniformTile16(255).uniformTile16(0x8000);
    return b;
}

TEST(RootArchive, FreshRootAtEachLevel) {
    struct Case {
        int32_t level;
        ArchiveBytes want;
    };
    std::vector<Case> cases;
    // Between head and closing block stand the path marker, the number of paths and the index of
    // the current one, -1 for none.
    cases.push_back({2, recordHead(2, 0, 16).i32(99999900).i32(0).i32(-1).i32(99999999)});
    cases.push_back({1, recordHead(1, 0, 16).i32(99999900).i32(0).i32(-1).i32(99999998).i32(0)});
    cases.push_back({0, recordHead(0, 0, 16).i32(99999999)});
    for (const Case& c : cases) {
        FBitmapRoot root(100, 50);
        EXPECT_EQ(savedPixels(root, c.level), c.want.bytes) << "level " << c.level;
    }
}

TEST(RootArchive, PathsAreWrittenInListOrderWithTheCurrentIndex) {
    FBitmapRoot root(10, 10);
    root.activeChannel = 2;
    root.channelViewMode = 3;
    auto* named = new FakePath;
    named->name = "ab";
    named->links[0] = 3;
    named->guides[0] = {5, -1};
    named->body = {1, 2, 3};
    auto* unnamed = new FakePath;
    unnamed->links[1] = 7;
    auto* emptyName = new FakePath;
    emptyName->name = "";
    root.addPath(named);
    root.addPath(unnamed);
    root.addPath(emptyName);
    root.currentPath = unnamed;

    ArchiveBytes want = recordHead(2, 2, 3).i32(99999900).i32(3).i32(1);
    // The name length counts the closing zero: "ab" gives 3, an empty name 1 and a missing name 0
    // with no bytes, so the last two stay distinct. The two links follow, -1 where unset. The
    // guides {5, -1} are written as count 2 and then the values, and the next count is 0.
    want.i32(0).i32(3).u8('a').u8('b').u8(0).i32(3).i32(-1);
    want.i32(2).i32(5).i32(-1).i32(0).i32(99999998).i32(0).raw({1, 2, 3});
    want.i32(0).i32(0).i32(-1).i32(7).i32(0).i32(0).i32(99999998).i32(0);
    want.i32(0).i32(1).u8(0).i32(-1).i32(-1).i32(0).i32(0).i32(99999998).i32(0);
    want.i32(99999999);
    EXPECT_EQ(savedPixels(root, 2), want.bytes);

    // Level 0 keeps no paths; a current path no longer listed is written as -1.
    EXPECT_EQ(savedPixels(root, 0), recordHead(0, 2, 3).i32(99999999).bytes);
    root.removePath(unnamed);
    const std::vector<uint8_t> level2 = savedPixels(root, 2);
    // The path counts start right behind the 44-byte head.
    const size_t at = recordHead(2, 2, 3).bytes.size();
    ArchiveBytes counts;
    counts.i32(99999900).i32(2).i32(-1);
    EXPECT_TRUE(std::equal(counts.bytes.begin(), counts.bytes.end(),
                           level2.begin() + static_cast<long>(at)));
    // removePath hands the path back, so the root will not delete it.
    delete unnamed;
}

}  // namespace
