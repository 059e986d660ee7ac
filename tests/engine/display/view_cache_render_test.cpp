// Screen tiles of a view cache: the composite on the checker background, stored tiles reused
// until they go stale or are reclaimed, the channel switches, and the grid's lattice.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/color/display/display_registry.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/default_tables.h"
#include "engine/display/display_settings.h"
#include "tests/engine/display/view_cache_fixture.h"

namespace JQ {
namespace {

using testing::screenPixel;
using testing::ViewDocument;
using testing::ViewRgba;

// Plain display conversion (the high byte), so expected screens follow from the pixels.
class ViewCacheRender : public ::testing::Test {
  protected:
    void SetUp() override {
        savedMode = displayColorMode();
        setDisplayColorMode(displayModeNone);
    }
    void TearDown() override { setDisplayColorMode(savedMode); }
    int32_t savedMode = 0;
};

// Opaque left half in a colour from the position, transparent right half (x >= 96).
ViewRgba halfOpaque(int32_t x, int32_t y) {
    if (x >= 96) return {0, 0, 0, 0};
    return {uint16_t(x * 600 + 0x80), uint16_t(y * 500 + 0x40), 0x9A00, 0xFFFF};
}

std::array<uint8_t, 3> checkerAt(int32_t x, int32_t y) {
    const RgbTiles& c = displayColorTables();
    auto hi = [](const PixBlk16& t, int32_t px, int32_t py) {
        return uint8_t(t.getPix(px, py) >> 8);
    };
    return {hi(c.r, x % 64, y % 64), hi(c.g, x % 64, y % 64), hi(c.b, x % 64, y % 64)};
}

TEST_F(ViewCacheRender, OpaquePixelsOverTheCheckerAtZoomOne) {
    ViewDocument doc(160, 70, halfOpaque);
    CacheView view(&doc.root);
    for (int32_t ty = 0; ty < 2; ++ty)
        for (int32_t tx = 0; tx < 3; ++tx) {
            RgbTiles8 out;
            view.renderTile({tx, ty}, out);
            for (int32_t y = 0; y < 64; ++y)
                for (int32_t x = 0; x < 64; ++x) {
                    const int32_t sx = tx * 64 + x, sy = ty * 64 + y;
                    if (sx >= 160 || sy >= 70) continue;
                    const ViewRgba p = halfOpaque(sx, sy);
                    const auto want =
                        p[3] ? std::array<uint8_t, 3>{uint8_t(p[0] >> 8), uint8_t(p[1] >> 8),
                                                      uint8_t(p[2] >> 8)}
                             : checkerAt(sx, sy);
                    ASSERT_EQ(screenPixel(out, x, y), want) << sx << "," << sy;
                }
            EXPECT_FALSE(view.redrawMap->isMarked({tx, ty}));
            EXPECT_FALSE(view.recomputeMap->isMarked({tx, ty}));
        }
}

TEST_F(ViewCacheRender, WholeEnlargementReplicatesPixels) {
    ViewDocument doc(50, 40, halfOpaque);
    CacheView view(&doc.root);
    view.setZoom(3);
    RgbTiles8 out;
    view.renderTile({1, 0}, out);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const ViewRgba p = halfOpaque((64 + x) / 3, y / 3);
            ASSERT_EQ(screenPixel(out, x, y),
                      (std::array<uint8_t, 3>{uint8_t(p[0] >> 8), uint8_t(p[1] >> 8),
                                              uint8_t(p[2] >> 8)}))
                << x << "," << y;
        }
}

TEST_F(ViewCacheRender, HiddenChannelShowsZeroOverPictureBackgroundElsewhere) {
    ViewDocument doc(128, 64, halfOpaque);
    CacheView view(&doc.root);
    view.showRed = false;
    RgbTiles8 out;
    view.renderTile({1, 0}, out);  // x 64 .. 95 opaque, 96 .. 127 transparent
    EXPECT_EQ(screenPixel(out, 10, 5)[0], 0);
    EXPECT_EQ(screenPixel(out, 10, 5)[1], uint8_t(halfOpaque(74, 5)[1] >> 8));
    EXPECT_EQ(screenPixel(out, 40, 5), checkerAt(104, 5));
}

TEST_F(ViewCacheRender, StoredTilesServeUntilStaleOrReclaimed) {
    ViewDocument doc(64, 64, [](int32_t, int32_t) {
        return ViewRgba{0x1000, 0x2000, 0x3000, 0xFFFF};
    });
    CacheView view(&doc.root);
    RgbTiles8 out;
    view.renderTile({0, 0}, out);
    EXPECT_EQ(screenPixel(out, 0, 0), (std::array<uint8_t, 3>{0x10, 0x20, 0x30}));

    // Pixels change while the view is not registered with the tree, so it does not hear of it:
    // the stored tile is what it shows.
    auto repaint = [&](uint16_t red) {
        std::vector<uint16_t> r(64, red), g(64, 0x2000), b(64, 0x3000);
        uint16_t* rows[3] = {r.data(), g.data(), b.data()};
        for (int32_t y = 0; y < 64; ++y) doc.layer->putRow({0, y}, 64, rows, true);
    };
    repaint(0x7000);
    view.renderTile({0, 0}, out);
    EXPECT_EQ(screenPixel(out, 5, 5)[0], 0x10);

    // A content mark recomposes.
    view.markPoint({3, 3}, true);
    view.renderTile({0, 0}, out);
    EXPECT_EQ(screenPixel(out, 5, 5)[0], 0x70);

    // The pool took the entry back: composed anew although the tile is clean.
    repaint(0x4400);
    const int32_t size = displayCacheSize();
    applyDisplayCacheSize(size + 1);
    view.renderTile({0, 0}, out);
    EXPECT_EQ(screenPixel(out, 5, 5)[0], 0x44);
    applyDisplayCacheSize(size);

    // A display change drops the stores: composed anew once.
    repaint(0x5500);
    notifyDisplayViews();
    view.renderTile({0, 0}, out);
    EXPECT_EQ(screenPixel(out, 5, 5)[0], 0x55);
}

TEST_F(ViewCacheRender, AnEmptyPoolStillRenders) {
    ViewDocument doc(64, 64, [](int32_t, int32_t) {
        return ViewRgba{0x1000, 0x2000, 0x3000, 0xFFFF};
    });
    CacheView view(&doc.root);
    const int32_t size = displayCacheSize();
    applyDisplayCacheSize(0);
    RgbTiles8 out;
    view.renderTile({0, 0}, out);
    EXPECT_EQ(screenPixel(out, 1, 1), (std::array<uint8_t, 3>{0x10, 0x20, 0x30}));
    EXPECT_TRUE(view.tileStores.front()->slotAt({0, 0})->empty());
    applyDisplayCacheSize(size);
}

TEST_F(ViewCacheRender, GridShowsOnlyWhenTheLatticeIsWiderThanFour) {
    struct Case {
        float spacing;
        double zoom;
        bool shows;
    };
    const Case cases[] = {{5, 1, true}, {4.9f, 1, false}, {2, 2, false},
                          {3, 2, true}, {20, 0.25, true}, {20, 0.24, false}};
    ViewDocument doc(64, 64, [](int32_t, int32_t) {
        return ViewRgba{0x4000, 0x4000, 0x4000, 0xFFFF};
    });
    for (const Case& c : cases) {
        CacheView view(&doc.root);
        view.setZoom(c.zoom);
        view.setGridSpacing(c.spacing, c.spacing);
        view.setShowGrid(true);
        RgbTiles8 out;
        view.renderTile({0, 0}, out);
        EXPECT_EQ(screenPixel(out, 0, 0)[0], c.shows ? 0xBF : 0x40) << c.spacing << " x " << c.zoom;
    }
}

// The lattice written out independently: point k of an axis lies at k x spacing; it shows in a
// tile at origin o when k x s - o falls inside, at its truncated position.
std::set<int32_t> latticeColumns(double s, int32_t origin, int32_t width) {
    std::set<int32_t> out;
    for (int32_t k = 0; k * s < origin + width + 1; ++k) {
        const double at = k * s - origin;
        if (at >= 0 && int32_t(at + 0.00001) < width) out.insert(int32_t(at + 0.00001));
    }
    return out;
}

TEST(ViewCacheGrid, InvertsTheLatticePoints) {
    struct Case {
        float grid;
        double zoom;
        IntPoint origin;
    };
    const Case cases[] = {
        {3, 2, {0, 0}}, {5, 1.5, {64, 128}}, {16, 1, {192, 64}}, {10, 0.7, {0, 64}}};
    ViewDocument doc(64, 64, [](int32_t, int32_t) { return ViewRgba{0, 0, 0, 0xFFFF}; });
    for (const Case& c : cases) {
        CacheView view(&doc.root);
        view.setZoom(c.zoom);
        view.gridX = view.gridY = c.grid;
        std::vector<uint8_t> planes[3];
        for (auto& p : planes) p.assign(64 * 64, 0x11);
        uint8_t* ptrs[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
        view.drawGrid(c.origin, 64, 64, ptrs);
        const double s = c.grid * c.zoom;
        const auto cols = latticeColumns(float(s), c.origin.x, 64);
        const auto rows = latticeColumns(s, c.origin.y, 64);
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                const bool point = cols.count(x) && rows.count(y);
                for (auto& p : planes)
                    ASSERT_EQ(p[size_t(y * 64 + x)], point ? 0xEE : 0x11)
                        << c.grid << " x " << c.zoom << " at " << x << "," << y;
            }
    }
}

TEST(ViewCacheTileOps, ScaleLevelAndMixUnderMask) {
    PixBlk8 full(0xFFFF);
    scaleLevel(full, 0x6000);
    EXPECT_TRUE(full.isUniform(0x6060)) << "full coverage darkens to 0x60";
    PixBlk8 some(0x8080);
    scaleLevel(some, 0xFFFF);
    EXPECT_TRUE(some.isUniform(0x8080));
    scaleLevel(some, 0);
    EXPECT_TRUE(some.isUniform(0));
    PixBlk8 small(0x8080);
    scaleLevel(small, 0x00FF);  // level >> 8 is 0
    EXPECT_TRUE(small.isUniform(0));

    PixBlk8 tile(0x2020), source(0xC0C0);
    mixUnderMask(tile, source, PixBlk8(0));
    EXPECT_TRUE(tile.isUniform(0x2020));
    mixUnderMask(tile, source, PixBlk8(0xFFFF));
    EXPECT_TRUE(tile.isUniform(0xC0C0));
}

// Colour tables whose gamut grid holds a round-trip error of 255 at the grid points of strong
// blue (blue index 12 and up, red and green at most index 1), nothing elsewhere; the plain
// tables otherwise. Restores what was installed before when it goes.
struct BlueOutOfGamutTables {
    BlueOutOfGamutTables() {
        ColorMatchTables tables;
        fillDefaultColorMatchTables(tables);
        for (int32_t i = 0; i <= 16; ++i)          // blue
            for (int32_t j = 0; j <= 16; ++j)      // green
                for (int32_t k = 0; k <= 16; ++k)  // red
                    tables.gamutError.data()[(i * 17 + j) * 17 + k] =
                        i >= 12 && j <= 1 && k <= 1 ? 255 : 0;
        cmm::initColorMatchTables(tables);
    }
    ~BlueOutOfGamutTables() {
        ColorMatchTables plain;
        fillDefaultColorMatchTables(plain);
        cmm::initColorMatchTables(plain);
    }
};

// Left half pure blue, right half mid grey: with the warning on, the blue that lies outside the
// gamut shows in the warning colour and the grey inside it stays; off, the blue shows again.
TEST_F(ViewCacheRender, GamutWarningPaintsColoursOutsideTheGamut) {
    BlueOutOfGamutTables tables;
    ASSERT_FALSE(cmm::isInCmykGamut(0, 0, 0xFFFF));
    ASSERT_TRUE(cmm::isInCmykGamut(0x8000, 0x8000, 0x8000));
    ViewDocument doc(64, 64, [](int32_t x, int32_t) {
        return x < 32 ? ViewRgba{0, 0, 0xFFFF, 0xFFFF} : ViewRgba{0x8000, 0x8000, 0x8000, 0xFFFF};
    });
    CacheView view(&doc.root);
    view.setWarningColor(0xFFFF, 0x8000, 0);
    const struct {
        bool warning;
        std::array<uint8_t, 3> left, right;
    } cases[] = {
        {false, {0, 0, 255}, {0x80, 0x80, 0x80}},
        {true, {255, 0x80, 0}, {0x80, 0x80, 0x80}},
        {false, {0, 0, 255}, {0x80, 0x80, 0x80}},
    };
    for (const auto& c : cases) {
        view.setGamutWarning(c.warning);
        view.markAll(true);
        RgbTiles8 out;
        view.renderTile({0, 0}, out);
        EXPECT_EQ(screenPixel(out, 5, 7), c.left) << "warning " << c.warning;
        EXPECT_EQ(screenPixel(out, 50, 7), c.right) << "warning " << c.warning;
    }
}

}  // namespace
}  // namespace JQ
