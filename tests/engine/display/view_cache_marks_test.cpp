// How a view cache turns changes in document pixels into dirty screen tiles, and the bookkeeping
// of its screen-tile maps (reset, priority rectangle, outlines).
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/color/display/display_registry.h"
#include "tests/engine/display/view_cache_fixture.h"

namespace JQ {
namespace {

using testing::TileSet;
using testing::ViewDocument;

// Opaque mid grey everywhere: these tests look at tile marks, not at pixels, so only the size
// matters. The screen-tile grid is the zoomed size divided by 64, rounded up, so 400 x 300 at zoom
// 1 gives 7 x 5 tiles.
ViewDocument greyDocument(int32_t w, int32_t h) {
    return ViewDocument(w, h, [](int32_t, int32_t) {
        return testing::ViewRgba{0x8000, 0x8000, 0x8000, 0xFFFF};
    });
}

// Setting up a view leaves tiles marked, so a test calls this after the setup and just before the
// step it measures. It also wipes selectionTiles and editTiles, so marks needed there have to be
// set afterwards.
void cleanScreenMaps(CacheView& view) {
    for (auto* m : {&view.recomputeMap, &view.redrawMap, &view.outlineMap, &view.selectionTiles,
                    &view.editTiles})
        (*m)->markAll(false);
}

// Right and bottom belong to the rectangle, so rectOf(63, 0, 63, 0) is a single pixel. The edges
// are passed on as given, which lets a case hand them over reversed.
BoundRect rectOf(int32_t l, int32_t t, int32_t r, int32_t b) {
    BoundRect out;
    out.set(l, t, r, b, false);
    return out;
}

// One expected set serves two maps, because a content mark has to recompute and redraw exactly the
// same tiles.
struct MarkCase {
    double zoom;
    bool smooth;
    bool point;  // markPoint at (l, t), else markRect
    BoundRect pixels;
    TileSet want;
    const char* why;
};

class ViewCacheContentMark : public ::testing::TestWithParam<MarkCase> {};

TEST_P(ViewCacheContentMark, DirtiesTheCoveredScreenTiles) {
    const MarkCase& c = GetParam();
    ViewDocument doc = greyDocument(400, 300);
    CacheView view(&doc.root);
    // Zoom and smoothing are set before the maps are cleaned, since changing either marks tiles
    // itself and would hide what the mark does.
    view.setZoom(c.zoom);
    view.setSmooth(c.smooth);
    cleanScreenMaps(view);
    // Raised by hand so that the false expected at the end can only come from the mark.
    view.slotsValid = true;
    if (c.point)
        view.markPoint({c.pixels.left, c.pixels.top}, true);
    else
        view.markRect(c.pixels, true);
    EXPECT_EQ(testing::markedTiles(*view.recomputeMap), c.want) << c.why;
    EXPECT_EQ(testing::markedTiles(*view.redrawMap), c.want) << c.why;
    EXPECT_TRUE(testing::markedTiles(*view.outlineMap).empty());
    EXPECT_FALSE(view.slotsValid) << "rendered source tiles must not be reused";
}

// The expected range on each axis runs from left x zoom to (right + 1) x zoom with both ends
// counted, and dividing by 64 gives the tiles. At zoom 2, pixel 31 covers 62 .. 64 and so reaches
// tile 1. Smoothing first moves both edges out by one document pixel: pixel 16 at zoom 4 becomes
// 15 .. 17, thus 60 .. 72, which adds tile 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewCacheContentMark,
    ::testing::Values(
        MarkCase{1,
                 false,
                 true,
                 rectOf(63, 0, 63, 0),
                 {{0, 0}, {1, 0}},
                 "screen pixels 63 and 64: one beyond the pixel"},
        MarkCase{1, false, true, rectOf(10, 10, 10, 10), {{0, 0}}, "inside one tile"},
        MarkCase{1,
                 true,
                 true,
                 rectOf(64, 64, 64, 64),
                 {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
                 "smoothing widens by a document pixel: 63 .. 66"},
        MarkCase{2, false, false, rectOf(31, 0, 31, 0), {{0, 0}, {1, 0}}, "62 .. 64 at zoom 2"},
        MarkCase{2,
                 false,
                 false,
                 rectOf(40, 40, 20, 20),
                 {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
                 "edges in any order: 40 .. 82"},
        MarkCase{0.5,
                 false,
                 false,
                 rectOf(0, 0, 127, 127),
                 {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
                 "0 .. 64 at zoom 0.5"},
        MarkCase{4, false, true, rectOf(16, 0, 16, 0), {{1, 0}}, "64 .. 68 at zoom 4"},
        MarkCase{4, true, true, rectOf(16, 0, 16, 0), {{0, 0}, {1, 0}}, "60 .. 72 at zoom 4"}));

// A document tile is turned into its pixel rectangle and then into screen tiles, so the end pixel
// counts here too: 256 / 64 adds column 4, and rows 0 .. 63 become 0 .. 128, tile rows 0 .. 2.
TEST(ViewCacheMarks, TileMarksGoThroughScreenPixels) {
    ViewDocument doc = greyDocument(400, 300);
    CacheView view(&doc.root);
    view.setZoom(2);
    cleanScreenMaps(view);
    view.markTile({1, 0}, true);  // pixels 64 .. 127: screen 128 .. 256
    EXPECT_EQ(testing::markedTiles(*view.recomputeMap),
              (TileSet{{2, 0}, {3, 0}, {4, 0}, {2, 1}, {3, 1}, {4, 1}, {2, 2}, {3, 2}, {4, 2}}));
    // Without this the recompute marks of the first half would remain and the emptiness check
    // below would fail.
    cleanScreenMaps(view);
    view.markPlaneTile({0, 0}, true);  // redraw only: screen 0 .. 128
    EXPECT_TRUE(testing::markedTiles(*view.recomputeMap).empty());
    EXPECT_EQ(testing::markedTiles(*view.redrawMap),
              (TileSet{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}));
}

// Smoothing is on, so a widened rectangle would cover 63 .. 72 and also mark tiles in column 0 and
// row 0. Outlines are drawn over the finished picture, so recomputeMap stays empty.
TEST(ViewCacheMarks, OutlineMarksAreNeverWidened) {
    ViewDocument doc = greyDocument(400, 300);
    CacheView view(&doc.root);
    view.setSmooth(true);
    cleanScreenMaps(view);
    view.onTreeRect(rectOf(64, 64, 70, 70), true);  // 64 .. 71 without widening
    EXPECT_EQ(testing::markedTiles(*view.outlineMap), (TileSet{{1, 1}}));
    EXPECT_EQ(testing::markedTiles(*view.redrawMap), (TileSet{{1, 1}}));
    EXPECT_TRUE(testing::markedTiles(*view.recomputeMap).empty());
    // This notification carries no rectangle, so every tile of the 7 x 5 grid gets an outline
    // mark.
    view.onTreeValue(1);
    EXPECT_EQ(testing::markedTiles(*view.outlineMap).size(), 7u * 5u);
}

// The base object is itself a map of document tiles, and secondMap holds its redraw requests. A
// content mark sets both: columns 70 / 64 = 1 to 130 / 64 = 2 in row 0. A plane mark sets only the
// second, so the base still counts two tiles at the end.
TEST(ViewCacheMarks, BaseMarksReachTheSecondMap) {
    ViewDocument doc = greyDocument(200, 130);  // 4 x 3 document tiles
    CacheViewBase base(&doc.root);
    base.markAll(false);
    EXPECT_TRUE(testing::markedTiles(*base.secondMap).empty());
    base.markRect(rectOf(70, 10, 130, 20), true);
    EXPECT_EQ(testing::markedTiles(base), (TileSet{{1, 0}, {2, 0}}));
    EXPECT_EQ(testing::markedTiles(*base.secondMap), (TileSet{{1, 0}, {2, 0}}));
    base.markPlaneRect(rectOf(0, 100, 0, 100), true);  // a redraw request: second map only
    EXPECT_FALSE(base.isMarked({0, 1}));
    EXPECT_TRUE(base.isPlaneMarked({0, 1}));
    base.markTileRect(rectOf(9, 9, 12, 12), true);  // outside: nothing anywhere
    EXPECT_EQ(testing::markedTiles(base).size(), 2u);
}

// A new zoom rebuilds the maps with everything due for recomputing, redrawing and outlining, while
// the selection and edit maps start empty. The active range is left, top, right, bottom with
// inclusive ends, hence 2 and 1 for a 3 x 2 grid.
TEST(ViewCacheMaps, ResetSizesTheScreenMapsToTheZoom) {
    ViewDocument doc = greyDocument(300, 200);
    CacheView view(&doc.root);
    view.setZoom(0.5);  // 150 x 100: 3 x 2 screen tiles
    EXPECT_EQ(view.columns(), 3);
    EXPECT_EQ(view.rows(), 2);
    EXPECT_EQ(testing::markedTiles(*view.recomputeMap).size(), 6u);
    EXPECT_EQ(testing::markedTiles(*view.redrawMap).size(), 6u);
    EXPECT_EQ(testing::markedTiles(*view.outlineMap).size(), 6u);
    EXPECT_TRUE(testing::markedTiles(*view.selectionTiles).empty());
    EXPECT_TRUE(testing::markedTiles(*view.editTiles).empty());
    EXPECT_EQ(view.activeRange(), (TileRange{0, 0, 2, 1}));
    EXPECT_EQ(view.scale(), 0.5);
}

// Each edge is clamped on its own, -3 to 0 and 10 to 4, while top 2 and bottom 1 stay reversed.
// The scan position moves only on an axis where it falls outside the new range: in the second call
// x 4 is outside 1 .. 2 and goes to the left edge, while y 3 is within 1 .. 3 and stays.
TEST(ViewCacheMaps, PriorityRectangleClampsWithoutReordering) {
    ViewDocument doc = greyDocument(300, 200);  // 5 x 4 screen tiles at zoom 1
    CacheView view(&doc.root);
    view.scanPosition = {0, 0};
    view.setPriorityRect(-3, 2, 10, 1);
    EXPECT_EQ(view.activeRange(), (TileRange{0, 2, 4, 1}));
    EXPECT_EQ(view.scanPosition.x, 0);
    EXPECT_EQ(view.scanPosition.y, 2) << "outside top .. bottom: moved to the top";
    view.scanPosition = {4, 3};
    view.setPriorityRect(1, 1, 2, 3);
    EXPECT_EQ(view.scanPosition.x, 1);
    EXPECT_EQ(view.scanPosition.y, 3);
}

TEST(ViewCacheMaps, OutlineTilesAreRedrawnAndShifted) {
    ViewDocument doc = greyDocument(300, 300);
    CacheView view(&doc.root);
    cleanScreenMaps(view);
    view.selectionTiles->markTile({1, 1}, true);
    view.editTiles->markTile({3, 2}, true);
    view.refreshOutlines();
    EXPECT_EQ(testing::markedTiles(*view.redrawMap), (TileSet{{1, 1}, {3, 2}}));
    // Cleaning also removes the selection and edit marks, so both are set again before the shift
    // is measured.
    cleanScreenMaps(view);
    view.selectionTiles->markTile({1, 1}, true);
    view.editTiles->markTile({3, 2}, true);
    // Tile (1, 1) moved by (10, -70): screen 74 .. 137, -6 .. 57: tiles 1 .. 2 of row -1 .. 0.
    view.shiftOutlines(10, -70);
    // Row -1 lies above the map and is dropped, leaving row 0.
    EXPECT_EQ(testing::markedTiles(*view.outlineMap), (TileSet{{1, 0}, {2, 0}}));
    // (3, 2) moved: 202 .. 265, 58 .. 121: tiles 3 .. 4 of rows 0 .. 1, redraw only.
    EXPECT_EQ(testing::markedTiles(*view.redrawMap),
              (TileSet{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {3, 1}, {4, 1}}));
}

// Only the tiles that hold a selection outline need redrawing when it is hidden. The second call
// finds the setting already off and must mark nothing, although selectionTiles may still name the
// tile.
TEST(ViewCacheMaps, HidingTheSelectionErasesOutlinesOnce) {
    ViewDocument doc = greyDocument(200, 200);
    CacheView view(&doc.root);
    doc.root.addView(&view, false);
    cleanScreenMaps(view);
    view.selectionTiles->markTile({2, 0}, true);
    view.setShowSelection(false);
    EXPECT_EQ(testing::markedTiles(*view.redrawMap), (TileSet{{2, 0}}));
    EXPECT_FALSE(view.showsSelection());
    view.redrawMap->markAll(false);
    view.setShowSelection(false);
    EXPECT_TRUE(testing::markedTiles(*view.redrawMap).empty());
    doc.root.removeView(&view, false, false);
}

// Settings that alter the composed colours must mark both maps, while the grid lies on top and
// needs a redraw alone. Snapping changes no picture, so it marks nothing.
TEST(ViewCacheSettings, CompositeSettingsRecomposeGridSettingsRedraw) {
    ViewDocument doc = greyDocument(200, 200);
    CacheView view(&doc.root);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool recompose, redraw;
    };
    // The steps run in this order on one view, and each has to differ from the state before it to
    // count as a change. Transform -1 is refused: it marks nothing and the value 2 from the step
    // before survives, as checked after the loop.
    const Step steps[] = {
        {"smooth", [&] { view.setSmooth(true); }, true, true},
        {"direct", [&] { view.setDirectReduction(false); }, true, true},
        {"transform", [&] { view.setDisplayTransform(2); }, true, true},
        {"transform -1", [&] { view.setDisplayTransform(-1); }, false, false},
        {"gamut", [&] { view.setGamutWarning(true); }, true, true},
        {"warning colour", [&] { view.setWarningColor(1, 2, 3); }, true, true},
        {"grid spacing", [&] { view.setGridSpacing(16, 16); }, false, true},
        {"show grid", [&] { view.setShowGrid(true); }, false, true},
        {"snap", [&] { view.setSnapToGrid(true); }, false, false},
    };
    for (const Step& s : steps) {
        cleanScreenMaps(view);
        s.change();
        EXPECT_EQ(!testing::markedTiles(*view.recomputeMap).empty(), s.recompose) << s.what;
        EXPECT_EQ(!testing::markedTiles(*view.redrawMap).empty(), s.redraw) << s.what;
    }
    EXPECT_EQ(view.displayTransform, 2);
}

// Counts are compared with the number at the start, so views alive elsewhere do not matter. The
// inner block ends the view's life before the last count, which shows that its destructor leaves
// the registry.
TEST(ViewCacheRegistry, DisplayChangeDropsStoresAndRedraws) {
    ViewDocument doc = greyDocument(100, 100);
    const int32_t before = displayViewCount();
    {
        CacheView view(&doc.root);
        EXPECT_EQ(displayViewCount(), before + 1);
        RgbTiles8 out;
        view.renderTile({0, 0}, out);
        EXPECT_EQ(view.tileStores.size(), 1u);
        // Cleaned after rendering so that the four redraw marks, all of the 2 x 2 grid for 100 x
        // 100 pixels, come from the notification.
        cleanScreenMaps(view);
        notifyDisplayViews();
        EXPECT_TRUE(view.tileStores.empty());
        EXPECT_EQ(testing::markedTiles(*view.redrawMap).size(), 4u);
    }
    EXPECT_EQ(displayViewCount(), before);
}

}  // namespace
}  // namespace JQ
