/*
 * Checks how a layer group behaves as a bitmap that has children but no pixels of its own. Its
 * channel layout is worked out from its children and decides how many tiles it hands out, each a
 * uniform 0. Swapping two groups exchanges their geometry and leaves the children where they are.
 * Saving its pixels writes just an empty block, whose form depends on the archive's format level;
 * the expected bytes are built separately with ArchiveBytes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/root/archive_bytes.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/root_test_support.h"

using namespace JQ;
using namespace roottest;

namespace {

// An adjustment layer with an RGB layout.
class FakeAdjustment : public FBitmap {
  public:
    FakeAdjustment() : FBitmap(4, 4, 0) {}
    int32_t kind() const override { return kindFilter; }
    bool isFilterBitmap() const override { return true; }
    // Three channels and flag 7 differ from the grey plane's one channel and flag 0, so the layout
    // test can tell which child the group took its layout from.
    void updateChannelList() override {
        channelColors.setRGB();
        channelColors.flag = 7;
    }
    FBitmap* createEmpty(int32_t, int32_t, uint8_t) override { return nullptr; }
};

TEST(LayerGroup, KindAndDefaults) {
    FBitmapGroup g(30, 20, 5);
    EXPECT_EQ(g.kind(), kindGroup);
    EXPECT_TRUE(g.isGroup());
    EXPECT_EQ(g.defaultValue(), 0);
    FBitmapGroup other(1, 1, 0);
    FBitmapRoot root(1, 1);
    EXPECT_TRUE(g.isCompatible(other));
    EXPECT_FALSE(g.isCompatible(root));
    std::unique_ptr<FBitmap> empty(g.createEmpty(7, 8, 3));
    EXPECT_EQ(empty->kind(), kindGroup);
    EXPECT_EQ(empty->width, 7);
    EXPECT_EQ(empty->tag, 3);
}

TEST(LayerGroup, LayoutIsTheFirstChildWithChannelsThatIsNotAnAdjustment) {
    struct Case {
        const char* why;
        std::vector<int> children;  // 0 adjustment (RGB), 1 grey plane, 2 empty group
        int32_t wantChannels;
        int32_t wantFlag;
    };
    // An adjustment is passed over while another child has channels, wherever it stands in the
    // list, but it is used when it is the only source: {0} gives its 3 channels and flag 7. An
    // empty group offers no channels and counts for nothing.
    for (const Case& c : std::vector<Case>{
             {"adjustment then grey", {0, 1}, 1, 0},
             {"grey then adjustment", {1, 0}, 1, 0},
             {"only an adjustment", {0}, 3, 7},
             {"nothing with channels", {2}, 0, 0},
             {"no children", {}, 0, 0},
         }) {
        FBitmapGroup g(8, 8, 0);
        for (int k : c.children) {
            FBitmap* child = k == 0   ? static_cast<FBitmap*>(new FakeAdjustment)
                             : k == 1 ? namedPlane("grey", 8, 8, 0)
                                      : new FBitmapGroup(8, 8, 0);
            g.appendChild(child, false);
        }
        const FColorList& layout = g.getChannelColors();
        EXPECT_EQ(layout.size(), c.wantChannels) << c.why;
        EXPECT_EQ(layout.flag, c.wantFlag) << c.why;
        // Asking for the layout brings it up to date, so the stale mark must be cleared by now.
        EXPECT_EQ(g.channelsStale, 0) << c.why;
        TileList tiles;
        // The list starts with one tile of value 5. getTiles has to resize it to the channel
        // count, down to 0 for a group without channels, and overwrite what was there.
        tiles.append(PixBlk16(5));
        g.getTiles(tiles, {64, 0});
        ASSERT_EQ(tiles.size(), c.wantChannels) << c.why;
        for (int32_t i = 0; i < tiles.size(); ++i) EXPECT_TRUE(tiles[i].isUniform(0)) << c.why;
    }
}

TEST(LayerGroup, SwapContentExchangesPlaceAndSizeButNotChildren) {
    FBitmapGroup a(10, 20, 0);
    FBitmapGroup b(30, 40, 0);
    a.setOffset({1, 2}, false);
    b.setOffset({3, 4}, false);
    a.appendChild(namedPlane("kid", 4, 4, 0), false);
    a.editMask = FBitmap::createPlane(10, 20, 0, 1, nullptr);
    b.editMask = FBitmap::createPlane(30, 40, 0, 1, nullptr);
    a.swapContent(b, true);
    EXPECT_EQ(a.width, 30);
    EXPECT_EQ(a.height, 40);
    EXPECT_EQ(a.offset.x, 3);
    EXPECT_EQ(a.offset.y, 4);
    EXPECT_EQ(b.width, 10);
    EXPECT_EQ(b.offset.x, 1);
    EXPECT_EQ(a.childCount(), 1);
    EXPECT_EQ(b.childCount(), 0);
    // Neither mask moves across with the size: both groups end up without one.
    EXPECT_EQ(a.editMask, nullptr);
    EXPECT_EQ(b.editMask, nullptr);
}

TEST(LayerGroup, PixelRecordIsOneEmptyBlock) {
    for (int32_t level : {0, 1, 2}) {
        FBitmapGroup g(8, 8, 0);
        std::vector<uint8_t> buffer(64);
        MemArc arc(buffer.data(), static_cast<int32_t>(buffer.size()));
        arc.formatLevel = level;
        g.savePixels(arc, nullptr);
        ArchiveBytes want;
        // Level 1 writes a different marker followed by a 0, 8 bytes in all; levels 0 and 2 write
        // a single 4-byte marker.
        if (level == 1)
            want.i32(99999998).i32(0);
        else
            want.i32(99999999);
        // Cut to the bytes really written, so that the comparison also catches a record that is
        // too long or too short.
        buffer.resize(static_cast<size_t>(arc.position));
        EXPECT_EQ(buffer, want.bytes) << "level " << level;
    }
}

}  // namespace
