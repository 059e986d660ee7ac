// drawViewRect on a fake view cache and device context: the tile range it asks to draw, the
// budget passed through, and the active range put back.
#include "engine/tree/render/view_rect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace JQ;

class FakeCache : public ViewTileCache {
  public:
    double z = 1.0;
    TileRange active{0, 0, 3, 2};
    double zoom() override { return z; }
    int32_t columns() const override { return 10; }
    int32_t rows() const override { return 8; }
    TileRange activeRange() const override { return active; }
    void setActiveRange(const TileRange& r) override { active = r; }
};

class FakeDC : public DCBase {
  public:
    std::vector<TileRange> drawn;
    int32_t budgetSeen = -1;
    int32_t drawCacheRegion(IntPoint, ViewTileCache& cache, int32_t budget) override {
        // The range is noted during the call because drawViewRect puts the old one back
        // afterwards; reading the cache later would show only {0, 0, 3, 2}.
        drawn.push_back(cache.activeRange());
        budgetSeen = budget;
        // An arbitrary count, so the test can see that drawViewRect hands back what this call
        // returned.
        return 17;
    }
};

BoundRect rect(int32_t l, int32_t t, int32_t r, int32_t b) {
    BoundRect out;
    out.set(l, t, r, b, false);
    return out;
}

TEST(DrawViewRect, DrawsTheTilesOfTheRectangle) {
    struct Case {
        const char* why;
        double zoom;
        BoundRect r;
        TileRange want;
    };
    // Ranges are first column, first row, last column, last row, with both ends included. At 100 %
    // the near edges 10 and 70 give 10 / 64 = 0 and 70 / 64 = 1, and the far edges give (130 + 63)
    // / 64 = 3 and (200 + 63) / 64 = 4. At half size 256 becomes 128, tile 2, and 300 becomes 150,
    // tile 213 / 64 = 3.
    const Case cases[] = {
        {"100 %: right edge plus 63", 1.0, rect(10, 70, 130, 200), {0, 1, 3, 4}},
        {"corners in any order", 1.0, rect(130, 200, 10, 70), {0, 1, 3, 4}},
        {"half size", 0.5, rect(256, 0, 300, 10), {2, 0, 3, 1}},
        {"clipped to the grid", 1.0, rect(-500, 300, 5000, 9000), {0, 4, 9, 7}},
        {"3136 / 49 comes out just below 64; the bias lifts it",
         1.0 / 49.0,
         rect(3136, 0, 3136, 0),
         {1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        FakeCache cache;
        cache.z = c.zoom;
        FakeDC dc;
        EXPECT_EQ(dc.drawViewRect({0, 0}, cache, c.r, 50), 17) << c.why;
        ASSERT_EQ(dc.drawn.size(), 1u) << c.why;
        EXPECT_EQ(dc.drawn[0], c.want) << c.why;
        EXPECT_EQ(dc.budgetSeen, 50) << c.why;
        EXPECT_EQ(cache.active, (TileRange{0, 0, 3, 2})) << c.why;
    }
}

TEST(DrawViewRect, RectangleOutsideTheGridDrawsNothing) {
    FakeCache cache;
    FakeDC dc;
    // The last of the 10 columns is 9, so clipping leaves nothing; the result is 0 and not the
    // fake's 17, since the device context is not called.
    EXPECT_EQ(dc.drawViewRect({0, 0}, cache, rect(700, 0, 900, 10), 10), 0);  // tiles 10..15
    EXPECT_EQ(dc.drawViewRect({0, 0}, cache, BoundRect(), 10), 0);            // invalid
    EXPECT_TRUE(dc.drawn.empty());
    EXPECT_EQ(cache.active, (TileRange{0, 0, 3, 2}));
}

}  // namespace
