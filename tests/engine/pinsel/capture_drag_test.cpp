// The rubber-band drag: corner rules, the Shift constraint, and the order in which it opens
// and closes the compositor's and the form's brackets in outline and live mode.

#include <gtest/gtest.h>

#include <memory>

#include "engine/pinsel/capture/ui_drag.h"
#include "engine/pinsel/compose_selection.h"
#include "engine/pinsel/forms/form_polygon.h"
#include "engine/pinsel/forms/form_rect.h"
#include "tests/engine/pinsel/capture_test_support.h"

namespace JQ::Pinsel {
namespace {

using capturetest::IdlePen;
using capturetest::Log;
using capturetest::Logged;
using capturetest::LoggedCompose;
using capturetest::LoggedEngine;

// Compares with a tolerance of a few float steps rather than exactly. The label names the table
// row, since a failure is reported from inside this helper.
void expectPoint(const TmpPoint& p, float x, float y, const std::string& what) {
    EXPECT_FLOAT_EQ(p.x, x) << what;
    EXPECT_FLOAT_EQ(p.y, y) << what;
}

TEST(CaptureDrag, ShiftConstraint) {
    struct Case {
        TmpPoint drag;
        // With both flags set the drag snaps to an axis when it is close to one and otherwise to
        // 45 degrees: (10, 3) becomes (10, 0), but (10, 6) becomes (6, 6). With `square` alone,
        // (10, -4) takes the smaller extent and becomes (4, -4).
        bool square, axes;
        TmpPoint want;
        const char* why;
    };
    const Case cases[] = {
        {{10, 3}, true, true, {10, 0}, "line: flat enough snaps to the horizontal"},
        {{10, 6}, true, true, {6, 6}, "line: between the axes gives 45 degrees"},
        {{2, 10}, true, true, {0, 10}, "line: steep snaps to the vertical"},
        {{-7, 9}, true, true, {-7, 7}, "line: 45 degrees keeps both signs"},
        {{10, -4}, true, false, {4, -4}, "rectangle: the smaller extent, each sign kept"},
        {{-3, 8}, true, false, {-3, 3}, "rectangle: taller than wide"},
        {{10, 3}, false, true, {10, 0}, "axes only"},
        {{3, 10}, false, true, {0, 10}, "axes only, vertical"},
        {{3.7f, -2.9f}, false, false, {3, -2}, "neither: truncated only"},
    };
    for (const Case& c : cases) {
        const TmpPoint start{100, 50};
        const TmpPoint got =
            UIDrag::constrain(start, {start.x + c.drag.x, start.y + c.drag.y}, c.square, c.axes);
        expectPoint({got.x - start.x, got.y - start.y}, c.want.x, c.want.y, c.why);
    }
}

TEST(CaptureDrag, CornersByCentreAndSizeMode) {
    struct Case {
        bool centre;
        int32_t size;
        // In centre mode the drag of (6, 3) is mirrored about the start: 10 - 6 = 4 and 10 - 3 = 7
        // for A. A fixed extent is split evenly, so width 20 gives 0..20 and height 8 gives 6..14.
        // With both extents fixed, the box is placed from the pointer: 16..36 from a corner, 6..26
        // about the centre.
        TmpPoint a, b;
        bool startMoves;
    };
    // Start (10, 10), pointer (16, 13), fixed size 20 x 8.
    const Case cases[] = {
        {false, sizeFree, {10, 10}, {16, 13}, false},
        {false, sizeEqualSides, {10, 10}, {13, 13}, false},
        {false, sizeFixedWidth, {10, 10}, {30, 13}, false},
        {false, sizeFixedHeight, {10, 10}, {16, 18}, false},
        {false, sizeFixed, {16, 13}, {36, 21}, true},
        {true, sizeFree, {4, 7}, {16, 13}, false},
        {true, sizeEqualSides, {7, 7}, {13, 13}, false},
        {true, sizeFixedWidth, {0, 7}, {20, 13}, false},
        {true, sizeFixedHeight, {4, 6}, {16, 14}, false},
        {true, sizeFixed, {6, 9}, {26, 17}, true},
    };
    for (const Case& c : cases) {
        UIDrag drag(c.size, c.centre, 20, 8);
        // The start is passed by reference and moves to the pointer in the fully fixed mode, so it
        // is set afresh for each case.
        TmpPoint s{10, 10}, a, b;
        drag.computeCorners(s, {16, 13}, a, b);
        const std::string what =
            std::string(c.centre ? "centre" : "corner") + " mode " + std::to_string(c.size);
        expectPoint(a, c.a.x, c.a.y, what + " A");
        expectPoint(b, c.b.x, c.b.y, what + " B");
        expectPoint(s, c.startMoves ? 16 : 10, c.startMoves ? 13 : 10, what + " start");
    }
    // The smaller extent is 3, and each axis keeps its own sign, so (-3, 10) becomes (-3, 3) and
    // not (3, 3).
    UIDrag square(sizeEqualSides, false, 0, 0);
    TmpPoint s{0, 0}, a, b;
    square.computeCorners(s, {-3, 10}, a, b);
    expectPoint(b, -3, 3, "equal sides follow the drag's signs");
}

// One drag over a rectangle form with a logging engine and compositor.
struct DragRig {
    // Must be declared before the compositor and the form: members are initialised in declaration
    // order, and both take a reference to this engine's log. The shared log is what lets a test
    // check the order of calls across all of them.
    LoggedEngine engine;
    LoggedCompose compose{engine.log};
    Logged<FormRect> form{engine.log};
    UIDrag drag;

    DragRig() {
        // The engine points at members of this rig, so a rig has to stay in place for as long as
        // its engine is used.
        engine.currentCompose = &compose;
        engine.currentForm = &form;
    }
    void press(float x, float y) { drag.buttonDown(nullptr, engine, {x, y}, kFullPressure, 0, -1); }
    void move(float x, float y) { drag.mouseMove(nullptr, engine, {x, y}, kFullPressure, 0, -1); }
    void release(float x, float y) { drag.buttonUp(nullptr, engine, {x, y}, kFullPressure, 0, -1); }
};

// In outline mode the moves change only the corners. The previews, both brackets and the single
// apply happen at release, so the applied list must still be empty after the move.
TEST(CaptureDrag, OutlineModeDrawsOnceAtRelease) {
    DragRig rig;
    rig.press(2, 3);
    EXPECT_TRUE(rig.drag.isPressed());
    rig.move(8, 6);
    EXPECT_TRUE(rig.compose.applied.empty());
    rig.release(8, 6);
    EXPECT_FALSE(rig.drag.isPressed());
    // The order is part of the contract: the compositor opens before the form, drawing happens
    // with both open, and the compositor closes first. "done" comes last, after both brackets are
    // closed.
    const Log want = {"capture",     "started",       "release",    "compose preview",
                      "form commit", "compose begin", "form begin", "apply",
                      "compose end", "form end",      "done"};
    EXPECT_EQ(rig.engine.log, want);
    ASSERT_EQ(rig.compose.applied.size(), 1u);
    EXPECT_EQ(rig.compose.applied[0].at.x, 2);
    EXPECT_EQ(rig.compose.applied[0].at.y, 3);
    // Both corner pixels belong to the shape: 8 - 2 + 1 = 7 across and 6 - 3 + 1 = 4 down.
    EXPECT_EQ(rig.compose.applied[0].width, 7);
    EXPECT_EQ(rig.compose.applied[0].height, 4);
    EXPECT_TRUE(rig.drag.usedBefore);

    // Released without a press: nothing.
    rig.engine.log.clear();
    rig.release(8, 6);
    EXPECT_TRUE(rig.engine.log.empty());
}

// When the compositor or the form refuses at release, nothing is drawn and only what opened is
// closed.
TEST(CaptureDrag, OutlineModeRefusalsCloseOnlyWhatOpened) {
    // The compositor is asked first. If it refuses, the form is never opened, so the form's answer
    // makes no difference in the first and third rows. If the form refuses, the compositor is
    // already open and has to be closed again.
    struct Case {
        bool composeAccepts, formAccepts;
        Log tail;
    };
    const Case cases[] = {
        {false, true, {"compose begin", "done"}},
        {true, false, {"compose begin", "form begin", "compose end", "done"}},
        {false, false, {"compose begin", "done"}},
    };
    for (const Case& c : cases) {
        DragRig rig;
        rig.compose.accepts = c.composeAccepts;
        rig.form.accepts = c.formAccepts;
        rig.press(0, 0);
        rig.move(5, 5);
        // Drops the press and move entries, so the comparison covers the release alone.
        rig.engine.log.clear();
        rig.release(5, 5);
        Log want = {"release", "compose preview", "form commit"};
        want.insert(want.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(rig.engine.log, want) << c.composeAccepts << c.formAccepts;
        EXPECT_TRUE(rig.compose.applied.empty());
        EXPECT_FALSE(rig.drag.isPressed());
    }
}

// In live mode the brackets open at the press and stay open until the release, with the form
// opened first and closed first. The press itself already draws once, before any move.
TEST(CaptureDrag, LiveModeDrawsAtEveryNewCorner) {
    DragRig rig;
    rig.drag.outlineMode = 0;
    rig.press(1, 1);
    EXPECT_EQ(rig.engine.log, (Log{"capture", "started", "form begin", "compose preview",
                                   "form preview", "compose begin", "apply"}));
    rig.engine.log.clear();
    rig.move(4, 5);
    rig.move(4, 5);  // the same corners: nothing is redrawn
    rig.move(6, 5);
    EXPECT_EQ(rig.engine.log, (Log{"apply", "invalidate", "apply", "invalidate"}));
    rig.engine.log.clear();
    // The release point (4, 5) differs from the last move to (6, 5), yet nothing is drawn for it.
    // That leaves three applies, from the press and two distinct moves, and the last one spans
    // 1..6 by 1..5, which is 6 x 5.
    rig.release(4, 5);
    EXPECT_EQ(rig.engine.log, (Log{"release", "form end", "compose end", "done"}));
    ASSERT_EQ(rig.compose.applied.size(), 3u);
    EXPECT_EQ(rig.compose.applied.back().width, 6);
    EXPECT_EQ(rig.compose.applied.back().height, 5);
}

TEST(CaptureDrag, LiveModeRefusedPressLeavesTheDragIdle) {
    for (const bool formRefuses : {true, false}) {
        DragRig rig;
        rig.drag.outlineMode = 0;
        // Exactly one side refuses in each pass. When the form refuses, the compositor is never
        // asked. When the compositor refuses, the form is already open and must get its "form
        // end".
        rig.form.accepts = !formRefuses;
        rig.compose.accepts = formRefuses;
        rig.press(1, 1);
        const Log want = formRefuses
                             ? Log{"capture", "started", "form begin", "done"}
                             : Log{"capture",      "started",       "form begin", "compose preview",
                                   "form preview", "compose begin", "form end",   "done"};
        EXPECT_EQ(rig.engine.log, want);
        EXPECT_FALSE(rig.drag.isPressed());
        rig.engine.log.clear();
        // The refused press left the drag idle, so the move and the release that still arrive must
        // neither draw nor close a bracket a second time.
        rig.move(5, 5);
        rig.release(5, 5);
        EXPECT_TRUE(rig.compose.applied.empty());
        EXPECT_EQ(rig.engine.log, Log{});
    }
}

// The key events carry no position, so the drag has to work out the corners again from the last
// pointer position. Holding Shift turns (10, -4) into (4, -4), and letting go must bring back the
// unconstrained corner, which means the raw pointer can't be overwritten by the constrained one.
TEST(CaptureDrag, ShiftKeyReshapesWithoutMoving) {
    DragRig rig;
    rig.press(0, 0);
    rig.move(10, -4);
    expectPoint(rig.drag.cornerB, 10, -4, "free drag");
    // The modifier state and the key event are set separately here, so the state has to change
    // before the handler is called.
    rig.engine.modifiers = modShift;
    rig.drag.keyDown(nullptr, rig.engine, keyShift, 0);
    expectPoint(rig.drag.cornerB, 4, -4, "Shift held: a square");
    EXPECT_TRUE(rig.drag.constrainedNow);
    rig.engine.modifiers = 0;
    rig.drag.keyUp(nullptr, rig.engine, keyShift, 0);
    expectPoint(rig.drag.cornerB, 10, -4, "Shift let go");

    // Shift belongs to the selection's add mode; a size mode other than free ignores it too.
    ComposeSelection selection;
    DragRig sel;
    // The selection compositor is declared before the rig that points to it and is therefore
    // destroyed after it.
    sel.engine.currentCompose = &selection;
    sel.press(0, 0);
    sel.engine.modifiers = modShift;
    sel.move(10, -4);
    expectPoint(sel.drag.cornerB, 10, -4, "selection compositor");
    // Shift is still held from the step above and the drag is still running. With the ordinary
    // compositor back, the fixed width is what keeps Shift out: x is 0 + 3 and y follows the
    // pointer freely to -6.
    sel.engine.currentCompose = &sel.compose;
    sel.drag.sizeMode = sizeFixedWidth;
    sel.drag.fixedWidth = 3;
    sel.move(10, -6);
    expectPoint(sel.drag.cornerB, 3, -6, "fixed width");
}

// The grid is applied to the pointer before the corners are worked out. (14, 15) snaps to (10,
// 20), and adding the fixed 10 x 6 gives (20, 26). The size itself is not snapped, so 26 stays off
// the grid.
TEST(CaptureDrag, FixedSizeHangsFromThePointerAndGridSnaps) {
    DragRig rig;
    rig.drag.sizeMode = sizeFixed;
    rig.drag.fixedWidth = 10;
    rig.drag.fixedHeight = 6;
    rig.engine.gridSnap = 1;
    rig.press(14, 15);  // snaps to (10, 20)
    expectPoint(rig.drag.cornerA, 10, 20, "press");
    expectPoint(rig.drag.cornerB, 20, 26, "press");
    // In the fully fixed mode the start goes along with the snapped pointer, so corner B becomes
    // (30 + 10, 40 + 6) and the box keeps its size.
    rig.move(31, 44);  // (30, 40)
    expectPoint(rig.drag.start, 30, 40, "the start follows");
    expectPoint(rig.drag.cornerB, 40, 46, "moved, not grown");
}

TEST(CaptureDrag, FamiliesAndRounding) {
    FormRect rect;
    FormPolygon polygon;
    IdlePen pen;
    UIDrag drag;
    EXPECT_TRUE(drag.acceptsForm(&rect));
    EXPECT_FALSE(drag.acceptsForm(&polygon));
    // Rounding depends on the form handed in, not on the drag's own state: the same drag answers
    // yes for the rectangle and no for the pen.
    EXPECT_TRUE(drag.roundsToNearest(&rect));
    EXPECT_FALSE(drag.roundsToNearest(&pen));
    int32_t size = 0;
    EXPECT_EQ(*drag.getData(&size), 1);
    EXPECT_EQ(size, 1);

    // A form of the wrong family: the press begins nothing.
    LoggedEngine engine;
    LoggedCompose compose(engine.log);
    engine.currentForm = &polygon;
    engine.currentCompose = &compose;
    // The form's family is checked before anything else, so not even the "capture" entry appears
    // in the log. A render with the polygon still current must likewise return an invalid result.
    drag.buttonDown(nullptr, engine, {1, 1}, kFullPressure, 0, -1);
    EXPECT_FALSE(drag.isPressed());
    EXPECT_TRUE(engine.log.empty());
    EXPECT_FALSE(drag.render(nullptr, engine, {0, 0}, {3, 3}).valid());
}

}  // namespace
}  // namespace JQ::Pinsel
