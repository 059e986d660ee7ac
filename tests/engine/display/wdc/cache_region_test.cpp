#include <gtest/gtest.h>

#include "engine/display/wdc/outline_shapes.h"
#include "engine/display/wdc/wdc.h"
#include "tests/engine/display/wdc/fake_region_cache.h"
#include "tests/engine/display/wdc/recording_surface.h"

namespace JQ {
namespace {

using testing::FakeRegionCache;
using testing::RecordingSurface;

std::vector<std::string> blits(const RecordingSurface& s) {
    std::vector<std::string> out;
    for (const std::string& c : s.calls)
        if (c.rfind("dib ", 0) == 0 || c.rfind("stretch ", 0) == 0) out.push_back(c);
    return out;
}

TEST(DrawCacheRegion, DirtyTilesGoOutInBandsClippedToTheView) {
    // 3 x 2 tiles over a 150 x 100 view; tiles (0,0), (1,0) and (2,1) are dirty.
    FakeRegionCache cache(150, 100);
    cache.setAllClean();
    cache.setDirty(0, 0);
    cache.setDirty(1, 0);
    cache.setDirty(2, 1);
    RecordingSurface s;
    WDC dc(s);
    EXPECT_EQ(dc.drawCacheRegion({-10, -20}, cache, 1000), 3);
    EXPECT_EQ(blits(s), (std::vector<std::string>{"dib -10,-20 128x64", "dib 118,44 22x36"}));
    // The second band's buffer holds only the rows inside the view: 36 rows of the stride
    // of a 192-pixel band, the tile's own colour in blue, green, red.
    ASSERT_EQ(s.dibs.size(), 2u);
    const auto& second = s.dibs[1];
    EXPECT_EQ(second.stride, 576);
    EXPECT_EQ(second.bits.size(), size_t(36 * 576));
    EXPECT_EQ(second.bits[0], 0x40);
    EXPECT_EQ(second.bits[1], 1);  // row 1
    EXPECT_EQ(second.bits[2], 2);  // column 2, packed at the start of its band
    EXPECT_EQ(cache.scanPosition.x, 0) << "the pass ends back at the top-left tile";
    EXPECT_EQ(cache.scanPosition.y, 0);
}

TEST(DrawCacheRegion, AnUnchangedRedrawRendersAndBlitsNothing) {
    FakeRegionCache cache(200, 130);
    RecordingSurface s;
    WDC dc(s);
    EXPECT_EQ(dc.drawCacheRegion({0, 0}, cache, 1000), 12);
    EXPECT_EQ(cache.renders, 12);
    s.calls.clear();
    EXPECT_EQ(dc.drawCacheRegion({0, 0}, cache, 1000), 0);
    EXPECT_EQ(cache.renders, 12);
    EXPECT_TRUE(blits(s).empty());
}

TEST(DrawCacheRegion, BudgetZeroOnlyErases) {
    FakeRegionCache cache(100, 100);
    auto* rubberBand = new GStrokeLine;  // owned by the cache's list until erased
    rubberBand->from = {1, 1};
    rubberBand->to = {5, 1};
    cache.temporary.add(rubberBand);
    cache.scale = 2;
    RecordingSurface s;
    WDC dc(s);
    EXPECT_EQ(dc.drawCacheRegion({10, 0}, cache, 0), 0);
    EXPECT_EQ(cache.renders, 0);
    // The clip is the bitmap's extent within the active tiles, widened to 2000 pixels, moved
    // by the origin; the shapes are inverted at the zoom, then deleted.
    EXPECT_EQ(s.calls, (std::vector<std::string>{"save", "clip 10,0-110,100", "invert", "move 12,2",
                                                 "line 20,2 #000000", "restore 1"}));
    EXPECT_EQ(cache.temporary.size(), 0);
}

TEST(DrawCacheRegion, AWideViewGoesOutInBandsOfAtMost32Tiles) {
    FakeRegionCache cache(47 * 64, 64);
    RecordingSurface s;
    WDC dc(s);
    EXPECT_EQ(dc.drawCacheRegion({0, 0}, cache, 1000), 47);
    EXPECT_EQ(blits(s), (std::vector<std::string>{"dib 0,0 2048x64", "dib 2048,0 960x64"}));
}

TEST(DrawCacheRegion, ACleanTileEndsTheBandAndTheNextBandStartsAfterIt) {
    FakeRegionCache cache(4 * 64, 64);
    cache.setAllClean();
    for (int tx : {0, 1, 3}) cache.setDirty(tx, 0);
    RecordingSurface s;
    WDC dc(s);
    EXPECT_EQ(dc.drawCacheRegion({0, 0}, cache, 1000), 3);
    EXPECT_EQ(blits(s), (std::vector<std::string>{"dib 0,0 128x64", "dib 192,0 64x64"}));
}

TEST(DrawCacheRegion, AttachmentsAreInvertedOverEachBand) {
    FakeRegionCache cache(64, 64);
    GStrokeRect handle;
    handle.corners = {2, 2, 6, 6};
    cache.attachments.add(&handle);
    RecordingSurface s;
    WDC dc(s);
    EXPECT_EQ(dc.drawCacheRegion({5, 5}, cache, 1000), 1);
    const std::vector<std::string> tail(s.calls.end() - 7, s.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"dib 5,5 64x64", "save", "clip 5,5-69,69", "invert",
                                              "rect 7,7-11,11 #ffffff", "copy", "restore 1"}));
}

}  // namespace
}  // namespace JQ
