// The view's display state: zoom snapping and its integer factors, the previous zoom, the
// overlays that exclude each other, and settings that survive a rebuild of the caches.
#include <gtest/gtest.h>

#include "tests/ui/view/view_test_support.h"
#include "ui/view/ccache_view.h"

namespace {

// Drives the view through its setters and compares the answers of its getters with the fields of
// the caches it builds. The zoom tests run with and without a cache, because the factors and the
// previous zoom are kept even when none exists. The settings tests change values, then rebuild,
// reset, swap or release the caches and check what carried over. Each document is declared before
// the view that is given its root, so it outlives that view.
JQ::testing::ViewDocument greyCacheDocument() {
    return viewtest::uniformDocument(200, 150, 0x8000, 0x8000, 0x8000);
}

// asked goes to setZoom and stored is what the view and its cache must then hold. The doubles are
// compared exactly, so a snapped case has to be written as the quotient 1.0 / 3.0 and not as a
// rounded decimal.
struct ZoomCase {
    double asked;
    double stored;
    int32_t mul;
    int32_t div;
    const char* why;
};

TEST(CCacheViewZoom, SnapsThirdsAndDerivesMultiplierAndDivisor) {
    // Below 1 the divisor is the truncated reciprocal, so snapping decides it near a third: 0.335
    // becomes 1/3 and gives 3, while 0.339 stays as asked and 1 / 0.339 = 2.95 gives 2.
    const ZoomCase cases[] = {
        {0.335, 1.0 / 3.0, 1, 3, "0.33..0.339 snaps to 1/3; 1/3 gives 3 by the added 0.00001"},
        {0.33, 1.0 / 3.0, 1, 3, "lower end of the snap"},
        {0.339, 0.339, 1, 2, "upper end is outside the snap"},
        {0.668, 2.0 / 3.0, 1, 1, "0.66..0.669 snaps to 2/3"},
        {0.669, 0.669, 1, 1, "outside the second snap"},
        {0.25, 0.25, 1, 4, "quarter"},
        {0.3, 0.3, 1, 3, "1/0.3 truncates to 3"},
        {1.0, 1.0, 1, 1, "unit"},
        {1.5, 1.5, 1, 1, "between 1 and 2 both factors stay 1"},
        {2.5, 2.5, 2, 1, "multiplier is the integer part"},
        {16.0, 16.0, 16, 1, "largest zoom"},
        {0.0625, 0.0625, 1, 16, "smallest zoom"},
    };
    JQ::testing::ViewDocument doc = greyCacheDocument();
    for (const ZoomCase& c : cases) {
        for (bool withCache : {false, true}) {
            // A fresh view for each pass keeps the zoom of the case before from leaking into this
            // one.
            CCacheView view;
            if (withCache) view.build(&doc.root, true);
            view.setZoom(c.asked);
            EXPECT_EQ(view.getZoomMul(), c.mul) << c.why;
            EXPECT_EQ(view.getZoomDiv(), c.div) << c.why;
            if (withCache) {
                EXPECT_EQ(view.zoom(), c.stored) << c.why;
                EXPECT_EQ(view.current()->zoomValue, c.stored) << c.why;
            } else {
                EXPECT_EQ(view.zoom(), 1.0) << "no cache answers 1: " << c.why;
            }
        }
    }
}

TEST(CCacheViewZoom, PreviousZoomChangesOnlyWithTheValue) {
    // No cache is built, so zoom() would answer 1 throughout; the previous zoom still follows the
    // values set. It starts at -1, which stands until the first real change.
    CCacheView view;
    EXPECT_EQ(view.previousZoom(), -1.0);
    view.setZoom(1.0);
    EXPECT_EQ(view.previousZoom(), -1.0) << "the same zoom is no change";
    view.setZoom(2.0);
    EXPECT_EQ(view.previousZoom(), 1.0);
    view.setZoom(2.0);
    EXPECT_EQ(view.previousZoom(), 1.0);
    // The first call moves from 2 to 1/3 and records 2. The second also snaps to 1/3, so the
    // comparison has to come after snapping, or 1/3 would be recorded here.
    view.setZoom(0.335);
    view.setZoom(0.336);
    EXPECT_EQ(view.previousZoom(), 2.0) << "both snap to 1/3";
}

TEST(CCacheViewZoom, DivisorSetsTheScaleWithoutTouchingThePreviousZoom) {
    JQ::testing::ViewDocument doc = greyCacheDocument();
    CCacheView view;
    view.build(&doc.root, true);
    view.setZoom(2.0);
    // A divisor of 4 gives the scale 1/4 = 0.25. The previous zoom stays at the 1.0 recorded by
    // setZoom(2.0) and does not become 2.0.
    view.setZoomDivisor(4);
    EXPECT_EQ(view.zoom(), 0.25);
    EXPECT_EQ(view.getZoomDiv(), 4);
    EXPECT_EQ(view.getZoomMul(), 1);
    EXPECT_EQ(view.previousZoom(), 1.0);
    // A divisor of 0 must not be divided by; it gives the same scale as 1.
    for (int32_t d : {0, 1}) {
        view.setZoomDivisor(d);
        EXPECT_EQ(view.zoom(), 1.0) << d;
    }
}

TEST(CCacheViewSettings, PathAndStrokeOverlaysExcludeEachOther) {
    CCacheView view;
    view.setPathOverlay(true);
    view.setStrokeOverlay(true);
    EXPECT_TRUE(view.strokeOverlay());
    EXPECT_FALSE(view.pathOverlay());
    // Run in the other direction too, since each setter has to clear the other's flag.
    view.setPathOverlay(true);
    EXPECT_TRUE(view.pathOverlay());
    EXPECT_FALSE(view.strokeOverlay());
}

TEST(CCacheViewSettings, RebuildKeepsSettingsButDropsStrokeViewAndResetForgetsThem) {
    JQ::testing::ViewDocument doc = greyCacheDocument();
    JQ::testing::ViewDocument other = greyCacheDocument();
    CCacheView view;
    view.build(&doc.root, true);
    view.setZoom(2.0);
    view.setGridStepX(8);
    view.setGridShown(true);
    view.setCmykPreview(3);
    view.setSnap(true);
    view.setStrokeOverlay(true);
    view.setStrokeView(other.layer);
    // Only the address matters: the test needs something other than null to see the link dropped.
    int marker = 0;
    view.setLinkedObject(&marker);

    // With false the settings are carried into the new cache. The cache pointer is fetched after
    // the build, not kept from before it.
    view.build(&doc.root, false);
    JQ::CacheView* cache = view.current();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->zoomValue, 2.0);
    EXPECT_EQ(cache->gridX, 8.0f);
    EXPECT_TRUE(cache->showGrid);
    EXPECT_EQ(cache->displayTransform, 3);
    EXPECT_TRUE(cache->snapToGrid);
    EXPECT_TRUE(view.strokeOverlay());
    EXPECT_EQ(view.strokeView(), nullptr);
    EXPECT_EQ(view.linkedObject(), nullptr);

    view.setCmykPreview(-1);
    EXPECT_EQ(view.cmykPreview(), -1);
    EXPECT_EQ(view.current()->displayTransform, 3) << "-1 leaves the cache's mode";

    // With true the zoom and grid return to their defaults, the step to 16 from the 8 set above.
    // The zoom's return from 2.0 to 1.0 is not recorded, so the previous zoom is still 1.0.
    view.build(&doc.root, true);
    EXPECT_EQ(view.zoom(), 1.0);
    EXPECT_EQ(view.gridStepX(), 16);
    EXPECT_FALSE(view.gridShown());
    EXPECT_FALSE(view.strokeOverlay());
    EXPECT_TRUE(view.snap()) << "snap is never reset";
    EXPECT_EQ(view.previousZoom(), 1.0) << "previous zoom is never reset";
}

TEST(CCacheViewCaches, AlternateTreeIsCurrentUntilDropped) {
    JQ::testing::ViewDocument doc = greyCacheDocument();
    JQ::testing::ViewDocument mask = greyCacheDocument();
    CCacheView view;
    view.build(&doc.root, true);
    view.setZoom(0.5);
    view.setAlternateTree(&mask.root);
    ASSERT_NE(view.alternateCache(), nullptr);
    EXPECT_EQ(view.current(), view.alternateCache());
    EXPECT_EQ(view.alternateCache()->zoomValue, 0.5);
    // While both caches exist a setting has to reach both, or the main one would show an old grid
    // once the alternate is dropped.
    view.setGridShown(true);
    EXPECT_TRUE(view.mainCache()->showGrid);
    EXPECT_TRUE(view.alternateCache()->showGrid);
    view.setStrokeOverlay(true);
    view.setStrokeView(doc.layer);
    int marker = 0;
    view.setLinkedObject(&marker);
    view.setAlternateTree(nullptr);
    EXPECT_EQ(view.alternateCache(), nullptr);
    EXPECT_EQ(view.current(), view.mainCache());
    EXPECT_EQ(view.zoom(), 0.5);
    // Leaving the mask builds the main cache afresh: what was handed for the old one is gone.
    EXPECT_TRUE(view.mainCache()->showGrid);
    EXPECT_TRUE(view.strokeOverlay());
    EXPECT_EQ(view.strokeView(), nullptr);
    EXPECT_EQ(view.linkedObject(), nullptr);
    EXPECT_EQ(view.mainCache()->strokeObject, nullptr);
    // The 0.5 set earlier is no longer answered: without a cache zoom() falls back to 1.
    view.release(false);
    EXPECT_EQ(view.current(), nullptr);
    EXPECT_EQ(view.zoom(), 1.0);
}

}  // namespace
