// A view cache drawn by the device-context wrapper's progressive redraw: dirty tiles reach the
// window, an unchanged redraw composes nothing, a redraw request reuses the stored tiles, and the
// feedback outlines are drawn once and deleted.
#include <gtest/gtest.h>

#include "engine/display/display_settings.h"
#include "engine/display/wdc/outline_shapes.h"
#include "engine/display/wdc/wdc.h"
#include "tests/engine/display/view_cache_fixture.h"
#include "tests/engine/display/wdc/recording_surface.h"

namespace JQ {
namespace {

using testing::RecordingSurface;
using testing::ViewDocument;
using testing::ViewRgba;

TEST(ViewCacheRegion, RedrawComposesOnlyWhatChanged) {
    ViewDocument doc(100, 70, [](int32_t x, int32_t y) {
        return ViewRgba{uint16_t(x * 600), uint16_t(y * 900), 0x4000, 0xFFFF};
    });
    CacheView view(&doc.root);
    view.setDirectReduction(false);
    view.setZoom(2);  // 200 x 140: 4 x 3 screen tiles through the zoom engine
    RecordingSurface surface;
    WDC dc(surface);

    EXPECT_EQ(dc.drawCacheRegion({0, 0}, view, 100000), 12);
    EXPECT_EQ(testing::markedCount(*view.redrawMap), 0);
    EXPECT_EQ(testing::markedCount(*view.recomputeMap), 0);
    const int64_t composed = view.sourceTilesRendered;
    EXPECT_GT(composed, 0);

    EXPECT_EQ(dc.drawCacheRegion({0, 0}, view, 100000), 0) << "nothing dirty";
    EXPECT_EQ(view.sourceTilesRendered, composed);

    // A redraw request shows the stored tiles again without composing.
    view.markPlaneAll(true);
    EXPECT_EQ(dc.drawCacheRegion({0, 0}, view, 100000), 12);
    EXPECT_EQ(view.sourceTilesRendered, composed);

    // A content change composes the tiles it covers (and only those).
    view.markPoint({10, 10}, true);  // screen 20 .. 22: tile (0, 0)
    EXPECT_EQ(dc.drawCacheRegion({0, 0}, view, 100000), 1);
    EXPECT_GT(view.sourceTilesRendered, composed);
}

TEST(ViewCacheRegion, FeedbackOutlinesAreDrawnOnceThenDeleted) {
    ViewDocument doc(64, 64, [](int32_t, int32_t) { return ViewRgba{0, 0, 0, 0xFFFF}; });
    CacheView view(&doc.root);
    GStrokeLine line;
    line.from = {1, 1};
    line.to = {20, 5};
    view.addOverlay(line);
    view.addOverlay(line);
    RecordingSurface surface;
    WDC dc(surface);
    dc.drawCacheRegion({0, 0}, view, 100000);
    EXPECT_EQ(view.overlays.count, 0);
    int32_t lines = 0;
    for (const std::string& c : surface.calls) lines += c.rfind("line", 0) == 0 ? 1 : 0;
    EXPECT_GE(lines, 2) << "both copies drawn";
}

}  // namespace
}  // namespace JQ
