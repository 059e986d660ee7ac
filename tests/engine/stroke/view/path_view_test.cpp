// Path views through the device-context wrapper: the chains as Bezier curves, the handles
// rebuilt from the path, and the feedback outlines.

#include <gtest/gtest.h>

#include "../path_fixture.h"
#include "engine/display/wdc/wdc.h"
#include "engine/stroke/view/path_view.h"
#include "tests/engine/display/wdc/recording_surface.h"

namespace {

using namespace path_test;
using JQ::testing::RecordingSurface;

// The chain's end points and control points go through the same mapping: scale first, then add the
// offset. For the straight line, 10 * 0.5 + 5 = 10 and 30 * 0.5 + 5 = 20, and its control points
// come out on its ends.
TEST(PathView, DrawPathGivesOneCurvePerChainScaledAndMoved) {
    Basis path;
    addLine(path, {10, 10}, {30, 10});
    addSegment(path, {0, 0}, {3, 8}, {13, 8}, {16, 1});
    View view(&path, 0);
    view.scale = 0.5;
    RecordingSurface surface;
    WDC dc(surface);
    view.drawPath(dc, {5, 7}, 0x0000FF);
    // x * 0.5 + 5 and y * 0.5 + 7, truncated: 3 -> 6.5 -> 6, 13 -> 11.5 -> 11, 1 -> 7.5 -> 7.
    const std::vector<std::string> want = {"bezier 10,12 10,12 20,12 20,12 #0000ff",
                                           "bezier 5,7 6,11 11,11 13,7 #0000ff"};
    EXPECT_EQ(surface.calls, want);

    // A view may have no path. Drawing it must add nothing, so the call count stays at the 2 from
    // the first view.
    View detached(nullptr, 0);
    detached.drawPath(dc, {0, 0}, 0);
    EXPECT_EQ(surface.calls.size(), 2u);
}

bool rectHolds(const FRectF& r, TmpPoint p) {
    FRectF ordered;
    ordered.assign(r, true);
    return ordered.contains(p);
}

TEST(PathView, HandlesAreRebuiltAndTheirChangesCollected) {
    installPathViews();
    Basis path;
    UnitBez* s = addLine(path, {0, 0}, {100, 0});
    // The caller owns what activate returns. The test only needs the segment to be active, so it
    // deletes the result at once.
    delete path.activate(s, false, true);
    View view(&path, 0);
    FRectF dirty, margin;
    // On the first take the view has no handles yet, so the dirty area has to cover all of them,
    // here at both ends of the line.
    view.takeDirtyBounds(dirty, &margin);
    ASSERT_TRUE(dirty.valid());
    EXPECT_TRUE(rectHolds(dirty, {0, 0}));
    EXPECT_TRUE(rectHolds(dirty, {100, 0}));
    EXPECT_TRUE(margin.valid());
    ASSERT_GT(view.guides.count, 0);
    EXPECT_EQ(view.guides.count, path.guides.count);
    EXPECT_NE(view.guides[0], path.guides[0]) << "the view keeps its own copies";

    // The view is marked stale although the path has not changed. The rebuild finds the same
    // handles, and equal old and new handles must give invalid rectangles rather than a needless
    // repaint.
    view.setStale(1);
    view.takeDirtyBounds(dirty, &margin);
    EXPECT_FALSE(dirty.valid()) << "nothing moved";
    EXPECT_FALSE(margin.valid());

    // The end at (100, 0) moves by (10, 5) to (110, 5). The dirty area must join old and new
    // positions, or the old handles would stay on the screen.
    path.moveActive({10, 5});
    path.invalidateViews(true);
    // The margin pointer is optional, and null leaves that result out.
    view.takeDirtyBounds(dirty, nullptr);
    ASSERT_TRUE(dirty.valid());
    EXPECT_TRUE(rectHolds(dirty, {0, 0})) << "where the handles were";
    EXPECT_TRUE(rectHolds(dirty, {110, 5})) << "and where they are";
}

TEST(PathView, HiddenHandlesAreRebuiltButNotDrawn) {
    installPathViews();
    Basis path;
    UnitBez* s = addLine(path, {0, 0}, {40, 0});
    delete path.activate(s, false, true);
    RecordingSurface surface;
    WDC dc(surface);
    View hidden(&path, 0);
    // Hiding stops only the drawing. The guides are still rebuilt, so a hidden view ends with as
    // many as a shown one.
    hidden.handlesShown = 0;
    hidden.drawHandles(dc, {0, 0}, 0);
    EXPECT_TRUE(surface.calls.empty());
    EXPECT_GT(hidden.guides.count, 0);

    View shown(&path, 0);
    shown.drawHandles(dc, {0, 0}, 0);
    EXPECT_FALSE(surface.calls.empty());
    EXPECT_EQ(shown.guides.count, hidden.guides.count);
}

TEST(PathView, PendingOutlinesAreDrawnOnceShownOnesEachTime) {
    View view(nullptr, 0);
    view.scale = 2;
    GStrokeLine line;
    line.from = {1, 2};
    line.to = {3, 4};
    view.addObject(line);
    RecordingSurface surface;
    WDC dc(surface);
    // The first call draws the outline and takes it off the pending list, so the second finds none
    // and returns 0. The outline stays in the shown list, which the next two calls draw in full
    // each time. Points map as 1 * 2 + 10 = 12 and 2 * 2 = 4.
    EXPECT_EQ(view.drawPendingOutlines(dc, {10, 0}, 0x00FF00), 1);
    EXPECT_EQ(view.drawPendingOutlines(dc, {10, 0}, 0x00FF00), 0);
    view.drawShownOutlines(dc, {10, 0}, 0x00FF00);
    view.drawShownOutlines(dc, {10, 0}, 0x00FF00);
    const std::vector<std::string> once = {"move 12,4", "line 16,8 #00ff00"};
    std::vector<std::string> want;
    // Three identical pairs are expected: one from the pending draw and two from the shown draws.
    for (int i = 0; i < 3; ++i) want.insert(want.end(), once.begin(), once.end());
    EXPECT_EQ(surface.calls, want);
}

// A rubber band that follows the pointer: the path takes the band away before showing the next,
// so a view shows only the last, and its next paint takes the earlier ones off the screen.
TEST(PathView, HiddenOutlinesAreDrawnOnceMoreAndNoLongerShown) {
    Basis path;
    View view(&path, 0);
    RecordingSurface surface;
    WDC dc(surface);
    GStrokeLine first, second;
    first.from = {0, 0};
    first.to = {10, 0};
    second.from = {0, 5};
    second.to = {20, 5};
    // The outlines go through the path, not the view's own addObject, so this also covers the path
    // passing both showing and hiding on to its views.
    path.showOutline(first);
    path.hideOutlines();
    path.showOutline(second);
    // Drawing the shown outlines leaves the pending list alone, which is why all three entries are
    // still counted below.
    view.drawShownOutlines(dc, {0, 0}, 0);
    const std::vector<std::string> shown = {"move 0,5", "line 20,5 #000000"};
    EXPECT_EQ(surface.calls, shown) << "only the last band is shown";
    surface.calls.clear();
    // Pending: the first band shown, the first band taken away, the second band shown.
    EXPECT_EQ(view.drawPendingOutlines(dc, {0, 0}, 0), 3);
    // Hiding empties the shown list but queues the band once more, so one pending entry is left to
    // draw.
    path.hideOutlines();
    surface.calls.clear();
    view.drawShownOutlines(dc, {0, 0}, 0);
    EXPECT_TRUE(surface.calls.empty()) << "after the drag nothing is shown";
    EXPECT_EQ(view.drawPendingOutlines(dc, {0, 0}, 0), 1) << "the last band, to take away";
}

}  // namespace
