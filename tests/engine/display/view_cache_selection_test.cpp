// Selection channels under a view: a change of a channel only has the outline rebuilt and
// redrawn, never the picture recomposed; rendering records where outlines lie.
#include <gtest/gtest.h>

#include <vector>

#include "engine/display/cache/cache_selection2.h"
#include "engine/display/display_settings.h"
#include "engine/tree/root/root_neighbours.h"
#include "tests/engine/display/view_cache_fixture.h"

namespace JQ {
namespace {

using testing::ViewDocument;
using testing::ViewRgba;

// rootNeighbours() gives access to state shared by the whole test process. The copy must be taken
// before installSelectionCaches() runs, so that TearDown puts back what was there before and later
// tests don't inherit these caches.
class ViewCacheSelection : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = rootNeighbours();
        installSelectionCaches();
    }
    void TearDown() override { rootNeighbours() = saved; }
    RootNeighbours saved;
};

BoundRect pixelRect(int32_t l, int32_t t, int32_t r, int32_t b) {
    BoundRect out;
    out.set(l, t, r, b, false);
    return out;
}

TEST_F(ViewCacheSelection, ChannelChangesRebuildOutlinesOnly) {
    ViewDocument doc(256, 256, [](int32_t, int32_t) {
        return ViewRgba{0x5000, 0x5000, 0x5000, 0xFFFF};
    });
    doc.root.appendPlane();
    FBitmap* channel = FBitmap::createPlane(256, 256, 0, 8, nullptr);
    doc.root.replacePlane(0, channel);
    // Must be an ASSERT, because the next line reads views[0], which needs at least one entry.
    ASSERT_GE(channel->views.count, 1);
    EXPECT_NE(dynamic_cast<CacheSelection2*>(channel->views[0]), nullptr);

    CacheView view(&doc.root);
    // The root receives the address of a local. The test takes it back with removeView at the end,
    // because view is destroyed before doc.
    doc.root.addView(&view, false);
    view.setZoom(2);
    // Clearing the three maps here means that the marks checked below come from the invalidate
    // call, not from building the view or setting its zoom.
    for (auto* m : {&view.recomputeMap, &view.redrawMap, &view.outlineMap}) (*m)->markAll(false);

    channel->invalidate(pixelRect(70, 70, 80, 80), true);  // document tile (1, 1)
    EXPECT_EQ(testing::markedCount(*view.recomputeMap), 0) << "nothing recomposed";
    // Tile (1, 1) of the channel is document pixels 64 .. 127: screen 128 .. 256 at zoom 2.
    for (int32_t y = 0; y < view.rows(); ++y)
        for (int32_t x = 0; x < view.columns(); ++x) {
            // With 64-pixel screen tiles, 128 falls in tile 2 and 256 in tile 4. Tile 3 ends at
            // pixel 255, so the closing edge at 256 brings in one more row and column, giving 2 ..
            // 4 instead of 2 .. 3.
            const bool inside = x >= 2 && x <= 4 && y >= 2 && y <= 4;
            EXPECT_EQ(view.outlineMap->isMarked({x, y}), inside) << x << "," << y;
            EXPECT_EQ(view.redrawMap->isMarked({x, y}), inside) << x << "," << y;
        }

    // recomputeMap is left out on purpose of this reset: the zero expected of it below then covers
    // both changes of the channel.
    for (auto* m : {&view.redrawMap, &view.outlineMap}) (*m)->markAll(false);
    channel->invalidateAll(true);
    EXPECT_EQ(testing::markedCount(*view.outlineMap), view.rows() * view.columns());
    EXPECT_EQ(testing::markedCount(*view.recomputeMap), 0);
    doc.root.removeView(&view, false, false);
}

TEST_F(ViewCacheSelection, RenderingRecordsTilesHoldingTheOutline) {
    ViewDocument doc(256, 256, [](int32_t, int32_t) {
        return ViewRgba{0x5000, 0x5000, 0x5000, 0xFFFF};
    });
    doc.root.appendPlane();
    FBitmap* channel = FBitmap::createPlane(256, 256, 0, 8, nullptr);
    std::vector<uint16_t> row(40, 0xFFFF);
    uint16_t* rows[1] = {row.data()};
    // Writes 40 rows of 40 full samples, which makes a square over pixels 70 .. 109 in both
    // directions. It is drawn before the plane joins the document, so no view has to be told of
    // it.
    for (int32_t y = 70; y < 110; ++y) channel->putRow({70, y}, 40, rows, false);
    doc.root.replacePlane(0, channel);

    for (double zoom : {1.0, 0.5, 2.0, 0.3}) {  // 0.3 through the tree, the rest the zoom engine
        CacheView view(&doc.root);
        view.setZoom(zoom);
        // Rendering is what fills selectionTiles, so the whole view has to be rendered before the
        // marks are examined.
        for (int32_t y = 0; y < view.rows(); ++y)
            for (int32_t x = 0; x < view.columns(); ++x) {
                RgbTiles8 out;
                view.renderTile({x, y}, out);
            }
        // The selected square: document 70 .. 109, screen 70 z .. 110 z.
        const auto tileOf = [zoom](int32_t px) { return int32_t(px * zoom) / 64; };
        for (int32_t y = 0; y < view.rows(); ++y)
            for (int32_t x = 0; x < view.columns(); ++x) {
                const bool near =
                    x >= tileOf(70) && x <= tileOf(109) && y >= tileOf(70) && y <= tileOf(109);
                // Tiles outside the square's range must be unmarked. Inside the range just the
                // tile with the top-left corner is required to be marked, as that one surely holds
                // a piece of the outline.
                if (!near) {
                    EXPECT_FALSE(view.selectionTiles->isMarked({x, y}))
                        << "zoom " << zoom << " tile " << x << "," << y;
                }
            }
        EXPECT_TRUE(view.selectionTiles->isMarked({tileOf(70), tileOf(70)})) << "zoom " << zoom;
        // Showing the outline draws over the picture where it lies.
        RgbTiles8 with, without;
        view.outlineMap->markAll(true);
        view.renderTile({tileOf(70), tileOf(70)}, with);
        view.showSelection = false;
        view.renderTile({tileOf(70), tileOf(70)}, without);
        // One differing red byte is enough, and both loop conditions stop the search at the first
        // one found.
        bool differs = false;
        for (int32_t y = 0; y < 64 && !differs; ++y)
            for (int32_t x = 0; x < 64 && !differs; ++x)
                differs = with.r().getByte(x, y) != without.r().getByte(x, y);
        EXPECT_TRUE(differs) << "zoom " << zoom;
    }
}

}  // namespace
}  // namespace JQ

namespace JQ {
namespace {

// The display mode is global, so it is saved and put back at the end. The ASSERT comes before the
// mode is changed, since its early return would skip the restoring line; the EXPECT checks after
// it don't return.
TEST(ViewCacheFloating, FloatingSelectionsDarkenBy0x60) {
    ViewDocument doc(128, 128, [](int32_t, int32_t) {
        return testing::ViewRgba{0x8000, 0xFF00, 0x0000, 0xFFFF};
    });
    doc.layer->newFloating(0xFFFF, 8);
    ASSERT_EQ(doc.root.floatingList.count, 1);
    const int32_t savedMode = displayColorMode();
    setDisplayColorMode(displayModeNone);  // the composite reaches the screen as its high byte
    // Each channel v moves toward black by 0x60 / 0xFF.
    const int32_t want[3] = {0x80 - 0x80 * 0x60 / 0xFF, 0xFF - 0x60, 0};
    for (double zoom : {1.0, 2.0, 0.3}) {
        CacheView view(&doc.root);
        view.setZoom(zoom);
        RgbTiles8 out;
        view.renderTile({0, 0}, out);
        const auto p = testing::screenPixel(out, 10, 10);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[size_t(c)], want[c], 1) << "zoom " << zoom;
    }
    setDisplayColorMode(savedMode);
}

}  // namespace
}  // namespace JQ
