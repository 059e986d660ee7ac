// The lasso and click-polygon gestures: the order of hooks and brackets, the points they hand
// the form, take-back and abandoning, and the feedback rows.

#include <gtest/gtest.h>

#include <memory>

#include "engine/display/wdc/outline_shapes.h"
#include "engine/pinsel/capture/ui_lasso.h"
#include "engine/pinsel/capture/ui_polygon.h"
#include "engine/pinsel/forms/form_polygon.h"
#include "tests/engine/pinsel/capture_test_support.h"
#include "tests/engine/pinsel/engine_support.h"

namespace {

using namespace JQ;
using namespace JQ::Pinsel;
using namespace JQ::Pinsel::capturetest;
using JQ::Pinsel::Engine;
using namespace pinseltest;  // FBitmap, Engine and the doubles, whatever shares its unity batch
using JQ::Pinsel::FormPolygon;
using JQ::Pinsel::UILasso;
using JQ::Pinsel::UIPolygon;

// The compose and form doubles are built on engine.log, so hooks of all three land in one sequence
// and their order can be compared as a whole. The engine must therefore stay declared before them.
struct GestureRig {
    pinseltest::Doc doc{100, 100};
    LoggedEngine engine;
    LoggedCompose compose{engine.log};
    Logged<FormPolygon> form{engine.log};
    GestureRig() {
        doc.aim(engine);
        engine.currentForm = &form;
        engine.currentCompose = &compose;
    }
    // A row that is absent counts as 0, the same as one that is present but empty.
    int32_t rowCount(int32_t row) {
        FBitmap::AttachmentRow* r = doc.root->attachmentRow(row);
        return r ? r->count : 0;
    }
};

// The sequence of an accepted lasso release: the form's bracket opens inside the compose's, yet
// closes after it.
const Log kCommitted = {"release",    "compose preview", "form commit", "compose begin",
                        "form begin", "apply",           "compose end", "form end"};

TEST(LassoGesture, PressMovesReleaseFillThePath) {
    GestureRig rig;
    UILasso lasso;
    lasso.buttonDown(nullptr, rig.engine, {10, 10}, 0, 0, -1);
    EXPECT_EQ(rig.engine.log, (Log{"capture", "started"}));
    rig.engine.log.clear();
    // The press has already added (10, 10), so these three moves bring the count to 1 + 2: the
    // second (20, 10) equals the last vertex and is dropped.
    for (const TmpPoint p : {TmpPoint{20, 10}, TmpPoint{20, 10}, TmpPoint{20, 20}})
        lasso.mouseMove(nullptr, rig.engine, p, 0, 0, -1);
    EXPECT_EQ(rig.form.vertices.count, 3);  // the repeated position adds nothing
    EXPECT_EQ(rig.rowCount(0), 2);          // one edge per added point after the first
    lasso.buttonUp(nullptr, rig.engine, {20, 20}, 0, 0, -1);
    EXPECT_EQ(rig.engine.log, kCommitted);
    EXPECT_EQ(rig.rowCount(0), 0);
    ASSERT_EQ(rig.compose.applied.size(), 1u);
    EXPECT_EQ(rig.compose.applied[0].at.x, 10);
    // The path spans x 10 to 20, which gives 20 - 10 + 1 = 11 columns.
    EXPECT_EQ(rig.compose.applied[0].width, 11);
    // A second release does nothing.
    rig.engine.log.clear();
    lasso.buttonUp(nullptr, rig.engine, {20, 20}, 0, 0, -1);
    EXPECT_TRUE(rig.engine.log.empty());
}

// The form refuses in both rounds. When the compose refuses first, the form is never asked and
// nothing is left to close; when only the form refuses, the compose bracket is already open and
// must end, but no "form end" follows.
TEST(LassoGesture, ARefusalClosesOnlyTheOpenedBrackets) {
    const Log head = {"release", "compose preview", "form commit", "compose begin"};
    for (const bool composeRefuses : {true, false}) {
        GestureRig rig;
        rig.compose.accepts = !composeRefuses;
        rig.form.accepts = false;
        UILasso lasso;
        lasso.buttonDown(nullptr, rig.engine, {10, 10}, 0, 0, -1);
        lasso.mouseMove(nullptr, rig.engine, {30, 30}, 0, 0, -1);
        rig.engine.log.clear();
        lasso.buttonUp(nullptr, rig.engine, {30, 30}, 0, 0, -1);
        Log want = head;
        if (!composeRefuses) want.insert(want.end(), {"form begin", "compose end"});
        EXPECT_EQ(rig.engine.log, want);
        EXPECT_TRUE(rig.compose.applied.empty());
    }
}

TEST(LassoGesture, FormOfAnotherFamilyIsIgnored) {
    GestureRig rig;
    SquareAtClick single;
    rig.engine.currentForm = &single;
    UILasso lasso;
    UIPolygon polygon;
    EXPECT_FALSE(lasso.acceptsForm(&single));
    EXPECT_FALSE(polygon.acceptsForm(&single));
    lasso.buttonDown(nullptr, rig.engine, {10, 10}, 0, 0, -1);
    EXPECT_FALSE(lasso.pressed);
    polygon.buttonDown(nullptr, rig.engine, {10, 10}, 0, 0, -1);
    // The two presses together log one capture and no "started". The polygon gesture still notes
    // the button as held although no polygon is open.
    EXPECT_EQ(rig.engine.log, (Log{"capture"}));
    EXPECT_TRUE(polygon.buttonHeld);
    EXPECT_FALSE(polygon.pressed);
}

// Press and release at one spot. The vertex is added by the press, so the release adds none.
void click(UIPolygon& g, Engine& e, TmpPoint p) {
    g.buttonDown(nullptr, e, p, 0, 0, -1);
    g.buttonUp(nullptr, e, p, 0, 0, -1);
}

TEST(PolygonGesture, ClicksThenDoubleClickComposite) {
    GestureRig rig;
    UIPolygon polygon;
    EXPECT_TRUE(polygon.isMultiClick());
    click(polygon, rig.engine, {0, 0});
    click(polygon, rig.engine, {40, 0});
    // With the button up, a move only replaces the preview in row 0, while row 1 keeps the fixed
    // edges: two vertices, one edge.
    polygon.mouseMove(nullptr, rig.engine, {40, 30}, 0, 0, -1);  // rubber line only
    EXPECT_EQ(rig.form.vertices.count, 2);
    EXPECT_EQ(rig.rowCount(0), 1);
    EXPECT_EQ(rig.rowCount(1), 1);
    click(polygon, rig.engine, {40, 30});
    EXPECT_EQ(rig.rowCount(1), 2);
    rig.engine.log.clear();
    polygon.doubleClick(nullptr, rig.engine, {40, 30}, 0, 0, -1);
    // A double click logs the same commit, but "release" comes last instead of first, hence the
    // dropped first entry and the one pushed at the end.
    Log want(kCommitted.begin() + 1, kCommitted.end());
    want.push_back("release");
    EXPECT_EQ(rig.engine.log, want);
    EXPECT_EQ(rig.rowCount(0) + rig.rowCount(1), 0);
    ASSERT_EQ(rig.compose.applied.size(), 1u);
    // The corners span 0 to 40 and 0 to 30, so the bitmap is 41 x 31. The double click falls on
    // the last corner and does not widen these bounds.
    EXPECT_EQ(rig.compose.applied[0].width, 41);
    EXPECT_EQ(rig.compose.applied[0].height, 31);
}

TEST(PolygonGesture, RightClickTakesBackAndAbandons) {
    GestureRig rig;
    UIPolygon polygon;
    click(polygon, rig.engine, {0, 0});
    click(polygon, rig.engine, {50, 0});
    click(polygon, rig.engine, {55, 5});
    click(polygon, rig.engine, {60, 0});
    // The last corner and the two before it within 16 units go together.
    polygon.rightButtonUp(nullptr, rig.engine, {60, 0}, 0, 0, -1);
    // Measured from (60, 0), (55, 5) is about 7.1 away and (50, 0) is 10, so both go; (0, 0) is 60
    // away and stays, which keeps the gesture open.
    EXPECT_EQ(rig.form.vertices.count, 1);
    EXPECT_TRUE(polygon.pressed);
    rig.engine.log.clear();
    // Taking back the only vertex left abandons the gesture and releases the capture.
    polygon.rightButtonUp(nullptr, rig.engine, {60, 0}, 0, 0, -1);
    EXPECT_FALSE(polygon.pressed);
    EXPECT_EQ(rig.engine.log, (Log{"release"}));
    rig.engine.log.clear();
    // With no polygon open, a double click still releases but commits nothing.
    polygon.doubleClick(nullptr, rig.engine, {0, 0}, 0, 0, -1);
    EXPECT_EQ(rig.engine.log, (Log{"release"}));
    EXPECT_TRUE(rig.compose.applied.empty());
}

TEST(PolygonGesture, RightClickWhileHeldIsIgnored) {
    GestureRig rig;
    UIPolygon polygon;
    click(polygon, rig.engine, {0, 0});
    polygon.buttonDown(nullptr, rig.engine, {30, 0}, 0, 0, -1);
    polygon.rightButtonUp(nullptr, rig.engine, {30, 0}, 0, 0, -1);
    // Had the right click counted, (30, 0) would be gone and one vertex left, since (0, 0) lies
    // beyond the 16 units.
    EXPECT_EQ(rig.form.vertices.count, 2);
}

// With clickAndDrag set, moves add vertices as long as the button is down: one from the press and
// two from the moves, the repeated (5, 0) being skipped.
TEST(PolygonGesture, ClickAndDragAddsPointsWhileHeld) {
    GestureRig rig;
    UIPolygon polygon;
    polygon.clickAndDrag = true;
    polygon.buttonDown(nullptr, rig.engine, {0, 0}, 0, 0, -1);
    for (const TmpPoint p : {TmpPoint{5, 0}, TmpPoint{5, 0}, TmpPoint{9, 3}})
        polygon.mouseMove(nullptr, rig.engine, p, 0, 0, -1);
    EXPECT_EQ(rig.form.vertices.count, 3);
    EXPECT_EQ(rig.rowCount(1), 2);  // each added point a fixed edge
    polygon.buttonUp(nullptr, rig.engine, {9, 3}, 0, 0, -1);
    polygon.mouseMove(nullptr, rig.engine, {20, 20}, 0, 0, -1);
    EXPECT_EQ(rig.form.vertices.count, 3);  // released: a rubber line only
    EXPECT_EQ(rig.rowCount(0), 1);
}

// The layer's offset (5, 7) is added to the anchor of both lines, but to the end points of the
// free one only: its from.x goes from 1 to 6 and its to.y from 4 to 11.
TEST(LassoGesture, OutlinesMoveByTheTargetsOffset) {
    GestureRig rig;
    rig.doc.layer->setOffset({5, 7}, false);
    Array<GStroke*> outlines;
    auto free = std::make_unique<GStrokeLine>(TmpPoint{1, 2}, TmpPoint{3, 4});
    auto pinned = std::make_unique<GStrokeLine>(TmpPoint{1, 2}, TmpPoint{3, 4});
    pinned->anchored = 1;
    // The array holds plain pointers; the two unique_ptrs keep ownership and free the lines.
    outlines.add(free.get());
    outlines.add(pinned.get());
    JQ::Pinsel::moveOutlinesToFeedback(rig.engine, outlines);
    EXPECT_EQ(free->from.x, 6);
    EXPECT_EQ(free->to.y, 11);
    EXPECT_EQ(free->dx, 5);
    EXPECT_EQ(pinned->from.x, 1);  // anchored: only the anchor moves
    EXPECT_EQ(pinned->dy, 7);
}

}  // namespace
