// The icon cache: layout and sample tables, the budgeted round-robin update on a fake clock, and
// what a layer, a transparent area and a colour plane show.
#include "engine/tree/icon/cache_icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/bitmap/runtime/jq_global.h"
#include "tests/engine/tree/render/render_scene.h"

namespace {

using namespace JQ;
using namespace rendertest;

// A clock that moves one millisecond each time it is read.
class TickingClock : public JQGlobal::Env {
  public:
    int32_t clock() override { return now_++; }

  private:
    int32_t now_ = 1000;
};

class ClockScope {
  public:
    ClockScope() : saved_(JQGlobal::environment()) { JQGlobal::setEnvironment(&clock_); }
    ~ClockScope() { JQGlobal::setEnvironment(saved_); }

  private:
    TickingClock clock_;
    JQGlobal::Env* saved_;
};

std::unique_ptr<FBitmap> blank(int32_t w, int32_t h) {
    return std::unique_ptr<FBitmap>(FBitmap::createPlane(w, h, 0, 8, nullptr));
}

TEST(CacheIcon, LayoutCentresAndNeverEnlarges) {
    struct Case {
        int32_t w, h;
        double scale;
        int32_t drawnW, drawnH, marginX, marginY;
    };
    const Case cases[] = {
        {64, 64, 0.5, 32, 32, 0, 0},
        {20, 10, 1.0, 20, 10, 6, 11},
        {300, 100, static_cast<double>(32.0f / 300.0f), 32, 10, 0, 11},
        {10, 300, 32.0 / 300.0, 1, 32, 15, 0},  // the height ratio is the smaller: in double
    };
    for (const Case& c : cases) {
        auto b = blank(c.w, c.h);
        FBitmap::CacheIcon icon(b.get(), 32, 32);
        EXPECT_EQ(icon.iconScale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(icon.drawnWidth, c.drawnW) << c.w << "x" << c.h;
        EXPECT_EQ(icon.drawnHeight, c.drawnH) << c.w << "x" << c.h;
        EXPECT_EQ(icon.marginX, c.marginX) << c.w << "x" << c.h;
        EXPECT_EQ(icon.marginY, c.marginY) << c.w << "x" << c.h;
    }
}

TEST(CacheIcon, SampleTablesMapTilesToIconPixels) {
    auto b = blank(64, 64);
    FBitmap::CacheIcon icon(b.get(), 32, 32);
    ASSERT_EQ(icon.columnTable.size(), 1u);
    EXPECT_EQ(icon.columnTable[0][5], (std::pair<int32_t, int32_t>{10, 5}));
    // 300 wide into 32: column c shows floor(c * 300 / 32); tile 4 (256..299) gets c 28..31.
    auto wide = blank(300, 100);
    FBitmap::CacheIcon w(wide.get(), 32, 32);
    ASSERT_EQ(w.columnTable.size(), 5u);
    ASSERT_EQ(w.columnTable[4].size(), 4u);
    EXPECT_EQ(w.columnTable[4][0], (std::pair<int32_t, int32_t>{262 - 256, 28}));
    EXPECT_EQ(w.rowTable[1][0], (std::pair<int32_t, int32_t>{70 - 64, 7}));  // 7 * 100 / 10
}

TEST(CacheIcon, EmptyBitmapHasAnEmptyLayout) {
    for (auto size : {std::pair{0, 50}, std::pair{50, 0}, std::pair{0, 0}}) {
        auto b = blank(size.first, size.second);
        FBitmap::CacheIcon icon(b.get(), 32, 32);
        EXPECT_EQ(icon.drawnWidth, 0);
        EXPECT_TRUE(icon.columnTable.empty());
        EXPECT_EQ(icon.update(100), 0);
        EXPECT_EQ(icon.pixels[0], 128);
    }
}

TEST(CacheIcon, ZeroBudgetLeavesThePictureGrey) {
    auto b = blank(40, 40);
    FBitmap::CacheIcon icon(b.get(), 32, 32);
    EXPECT_EQ(icon.update(0), 0);
    int32_t w = 0, h = 0;
    const uint8_t* p = icon.getIcon(w, h, 0);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    for (int i = 0; i < 32 * 32 * 3; ++i) ASSERT_EQ(p[i], 128);
}

TEST(CacheIcon, BudgetedUpdatesGoRoundInRowOrder) {
    ClockScope clock;
    installTreeServices();
    auto b = blank(256, 128);  // 4 x 2 tiles
    FBitmap::CacheIcon icon(b.get(), 32, 32);
    // Each call reads the clock for its deadline (budget 3), then after each tile: two tiles.
    const IntPoint resumes[] = {{2, 0}, {0, 1}, {2, 1}, {0, 0}};
    for (IntPoint want : resumes) {
        EXPECT_EQ(icon.update(3), 2);
        EXPECT_EQ(icon.scanX, want.x);
        EXPECT_EQ(icon.scanY, want.y);
    }
    EXPECT_EQ(icon.update(3), 0);
    // A change of the bitmap marks its tile again through the view link.
    b->addView(&icon, false);
    b->invalidate(tileRect({128, 64}), true);
    EXPECT_TRUE(icon.isMarked({2, 1}));
    EXPECT_EQ(icon.update(100), 1);
    b->removeView(&icon, false, false);
}

// Marking all sets the map's bits past the last tile column too; once a pass has seen every tile,
// nothing is left marked, so a quiet icon's update stops at its first look at the map instead of
// going round every tile on every idle round.
TEST(CacheIcon, APassOverEveryTileLeavesNothingMarked) {
    ClockScope clock;
    installTreeServices();
    auto b = blank(9 * 64, 3 * 64);  // 9 columns: a row of the map has bits past the last one
    FBitmap::CacheIcon icon(b.get(), 32, 32);
    EXPECT_EQ(icon.update(1000), 27);
    EXPECT_TRUE(std::all_of(icon.map, icon.map + icon.mapBytes, [](uint8_t v) { return v == 0; }));
    EXPECT_EQ(icon.update(1000), 0);
}

TEST(CacheIcon, LayerShowsColourOverWhite) {
    installTreeServices();
    // Left half opaque (10, 20, 30), right half transparent; icon 1:1.
    const auto colour = [](int32_t, int32_t, int32_t ch) {
        return static_cast<uint8_t>(10 * (ch + 1));
    };
    auto layer = formulaLayer(20, 10, colour);
    for (int y = 0; y < 10; ++y) layer->opequePlane->fillRow({10, y}, 10, PixVec(0), false);
    FBitmap::CacheIcon icon(layer.get(), 32, 32);
    EXPECT_EQ(icon.update(100), 1);
    const auto at = [&](int ch, int x, int y) {
        return icon.pixels[ch * icon.pixelCount + (icon.marginY + y) * 32 + icon.marginX + x];
    };
    EXPECT_EQ(at(0, 3, 3), 10);
    EXPECT_EQ(at(2, 9, 9), 30);
    EXPECT_EQ(at(0, 10, 0), 255);
    EXPECT_EQ(at(1, 19, 9), 255);
    EXPECT_EQ(icon.pixels[0], 128);  // margins stay grey
}

TEST(CacheIcon, RedPlaneShowsInRedOnly) {
    installTreeServices();
    auto layer = formulaLayer(16, 16, pattern);
    FBitmap* red = layer->plane(0);
    FBitmap::CacheIcon icon(red, 16, 16);
    icon.update(100);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const size_t at = static_cast<size_t>(y * 16 + x);
            ASSERT_EQ(icon.pixels[at], pattern(x, y, 0)) << x << "," << y;
            ASSERT_EQ(icon.pixels[icon.pixelCount + at], 0);
            ASSERT_EQ(icon.pixels[2 * icon.pixelCount + at], 0);
        }
    }
}

}  // namespace
