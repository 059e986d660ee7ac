// The adjustment-layer shell: its record, its tiles and its copies, with a fake filter.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/support/record_bytes.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "engine/tree/multi/multi_test_support.h"

namespace filter_pix_blk_test {

using JQ::FBitmap;
using JQ::FBitmapFilterPixBlk;
using JQ::testutil::RecordBytes;

// Writes three bytes as its record and counts the live instances.
class FakeFilter : public FBitmapFilterPixBlk::PixelFilter {
  public:
    // The count is shared by all tests in the process, and the ownership test compares it with
    // absolute numbers, so each test has to end with no filter left alive.
    static inline int live = 0;
    FakeFilter() { ++live; }
    ~FakeFilter() override { --live; }
    void write(JQ::ARCBase& arc) const override {
        const uint8_t record[3] = {0xF1, 0xF2, 0xF3};
        arc.write(record, 3);
    }
};

// Runs savePixels into a fixed buffer and cuts it to the bytes the archive position says were
// written. The longest record here, level 1 with a filter, takes 8 + 4 + 3 + 8 = 23 bytes, so 64
// leave room.
std::vector<uint8_t> saved(FBitmapFilterPixBlk& layer, int32_t level) {
    std::vector<uint8_t> buffer(64);
    JQ::MemArc arc(buffer.data(), static_cast<int32_t>(buffer.size()));
    arc.formatLevel = level;
    layer.savePixels(arc, nullptr);
    buffer.resize(static_cast<size_t>(arc.position));
    return buffer;
}

TEST(FilterPixBlk, RecordAtEveryLevelWithAndWithoutAFilter) {
    struct Case {
        int32_t level;
        bool withFilter;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{0, true},
                         Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " filter " << c.withFilter);
        FBitmapFilterPixBlk layer(10, 10, 0);
        // release() hands the bare pointer to the layer, which from then on has to delete it.
        if (c.withFilter) layer.setFilter(std::make_unique<FakeFilter>().release(), true);
        RecordBytes want;
        auto marker = [&] {
            // Level 1 marks with two integers, the others with a single different one. The same
            // marker opens and closes the record.
            if (c.level == 1) {
                want.i32(99999998).i32(0);
            } else {
                want.i32(99999999);
            }
        };
        marker();
        if (c.withFilter) {
            // A one announces the filter, whose own bytes follow directly. Without a filter a zero
            // stands in that place and nothing follows.
            want.i32(1).u8(0xF1).u8(0xF2).u8(0xF3);
        } else {
            want.i32(0);
        }
        marker();
        EXPECT_EQ(saved(layer, c.level), want.b);
    }
    // Each layer goes out of scope at the end of its round, so a count above zero here means a
    // destructor left its filter behind.
    EXPECT_EQ(FakeFilter::live, 0) << "each layer deleted its filter";
}

TEST(FilterPixBlk, KindAndFilterOwnership) {
    FBitmapFilterPixBlk layer(10, 10, 0);
    EXPECT_EQ(layer.kind(), JQ::kindFilter);
    EXPECT_TRUE(layer.isFilterBitmap());
    EXPECT_TRUE(layer.isMultiPlane());
    EXPECT_EQ(layer.isGenerated(), 1);
    auto* first = std::make_unique<FakeFilter>().release();
    EXPECT_EQ(layer.setFilter(first, true), nullptr);
    // With false the replaced filter is not deleted but returned, so the caller must own it from
    // here. Both filters are then alive, and releaseParts takes away only the one still in the
    // layer.
    std::unique_ptr<FBitmapFilterPixBlk::PixelFilter> handed(
        layer.setFilter(std::make_unique<FakeFilter>().release(), false));
    EXPECT_EQ(handed.get(), first) << "kept for the caller";
    EXPECT_EQ(FakeFilter::live, 2);
    layer.releaseParts();
    EXPECT_EQ(layer.filter(), nullptr);
    EXPECT_EQ(FakeFilter::live, 1);
}

TEST(FilterPixBlk, TilesAreFullCoverageWithoutAPlane) {
    FBitmapFilterPixBlk layer(100, 100, 0);
    JQ::TileList tiles;
    layer.getTiles(tiles, {0, 0});
    ASSERT_EQ(tiles.size(), 1);
    EXPECT_TRUE(tiles[0].isUniform(0xFFFF));

    layer.appendPlane(true);
    layer.setPlane(0, FBitmap::createPlane(100, 100, 0, 8, nullptr), true);
    layer.plane(0)->setPixel({70, 3}, 0x4000, false);
    // The plane's x 70 is column 6 of the tile that starts at 64. The 8-bit plane keeps 0x40 of
    // 0x4000, which reads back as 0x40 * 257 = 0x4040. The list is reused, and its size of 1 shows
    // that the earlier tile is not kept beside the new one.
    layer.getTiles(tiles, {64, 0});
    ASSERT_EQ(tiles.size(), 1);
    EXPECT_EQ(tiles[0].getPix(6, 3), 0x4040);
    EXPECT_EQ(tiles[0].getPix(7, 3), 0);
}

TEST(FilterPixBlk, CopiesHoldOnePlaneAndNoFilter) {
    FBitmapFilterPixBlk layer(40, 30, 2);
    layer.setFilter(std::make_unique<FakeFilter>().release(), true);
    // The source has no plane yet, so the copy gets its one slot but nothing in it.
    std::unique_ptr<FBitmap> bare(layer.createEmpty(20, 10, 2));
    EXPECT_EQ(bare->kind(), JQ::kindFilter);
    EXPECT_EQ(bare->planeCount(), 1);
    EXPECT_EQ(bare->plane(0), nullptr);

    layer.appendPlane(true);
    layer.setPlane(0, FBitmap::createPlane(40, 30, 2, 8, nullptr), true);
    layer.plane(0)->setPixel({1, 1}, 0xFF00, false);
    // Now that the source has a plane, the copy gets a blank one of the same depth: the sample
    // written at 1,1 must not come along.
    std::unique_ptr<FBitmap> empty(layer.createEmpty(20, 10, 2));
    ASSERT_NE(empty->plane(0), nullptr);
    EXPECT_EQ(empty->plane(0)->kind(), JQ::kind8Bit);
    EXPECT_EQ(empty->plane(0)->getPixel({1, 1}), 0);
    EXPECT_EQ(static_cast<FBitmapFilterPixBlk&>(*empty).filter(), nullptr);

    // 0xFF00 was stored as the byte 0xFF, and widening to 16 bits gives 255 * 257 = 0xFFFF, not
    // the value first written.
    std::unique_ptr<FBitmap> converted(layer.convert(nullptr, 1, 16, false, false, false, false));
    ASSERT_EQ(converted->planeCount(), 1);
    ASSERT_NE(converted->plane(0), nullptr);
    EXPECT_EQ(converted->plane(0)->kind(), JQ::kind16Bit);
    EXPECT_EQ(converted->plane(0)->getPixel({1, 1}), 0xFFFF);
}

}  // namespace filter_pix_blk_test
