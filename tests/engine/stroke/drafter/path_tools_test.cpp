// The path tools driven through the drafter: hit tolerances, handle and selection drags, the
// anchor tools, the pen and the shape tools, each gesture one exact undo step.

#include <gtest/gtest.h>

#include "drafter_fixture.h"
#include "engine/bitmap/node/stroke_view.h"
#include "engine/stroke/commands/cmd_anchor.h"
#include "engine/stroke/commands/cmd_bez_in.h"
#include "engine/stroke/commands/cmd_edit.h"
#include "engine/stroke/commands/cmd_shape.h"

namespace {

using namespace drafter_test;
using namespace JQ::FStroke;

// Each point is tried in two ways: hovering with one tool must report cursor shape 4 on a hit and
// 1 on a miss, and clicking with another must select the anchor only on a hit. The point (2, 2)
// lies about 2.83 units from the anchor and still hits, so the axes are compared one by one and
// not the distance.
TEST(PathTools, HandleToleranceIsASquareOfFourOverScale) {
    struct Case {
        TmpPoint at;
        bool hit;
    };
    // At scale 2 the tolerance is 2 path units on each axis.
    const Case cases[] = {{{2, 2}, true}, {{-2, 2}, true}, {{2.5f, 0}, false}, {{0, -2.5f}, false}};
    for (const Case& c : cases) {
        Basis path;
        addLine(path, {0, 0}, {0, 100});
        HostDrafter d(path);
        View view(&path, 0);
        view.scale = 2.0;
        d.view = &view;
        CmdPtDel tool;
        d.command = &tool;
        d.mouseMove(nullptr, c.at);
        ASSERT_FALSE(d.shapes.empty());
        EXPECT_EQ(d.shapes.back(), c.hit ? 4 : 1) << c.at.x << "," << c.at.y;
        CmdEdit select;
        d.command = &select;
        d.click(c.at);
        // The count alone would not do, since a selected segment is also one active object. isPt
        // tells the anchor from it, so a click that takes the segment still counts as a miss.
        const bool selectedAnchor = path.active.count == 1 && path.active[0]->isPt();
        EXPECT_EQ(selectedAnchor, c.hit) << c.at.x << "," << c.at.y;
        // The view is declared after the drafter and so is destroyed first. The pointer is cleared
        // so that the drafter does not outlive what it points to.
        d.view = nullptr;
    }
}

// An anchor at (0, 0) with its handle at (5, 0), on a segment to (100, 0), the anchor selected.
struct HandleScene {
    // Members are initialised in the order of declaration, and both the segment and the drafter
    // are built on the path, so the path has to stay first.
    Basis path;
    UnitBez* segment = addSegment(path, {0, 0}, {5, 0}, {100, 0}, {100, 0});
    HostDrafter d{path};
    CmdEdit tool;
    HandleScene() {
        // The caller owns what activate returns and has to delete it. This selection is made on
        // the path directly, not by a tool, and the guides are then marked dirty by hand.
        delete path.activate(segment->pts[0], false, true);
        path.guidesDirty = 1;
        d.command = &tool;
    }
};

TEST(PathTools, ShiftKeepsADraggedHandleToAxesAndDiagonals) {
    struct Case {
        TmpPoint to, want;
    };
    // Offsets count from the anchor at (0, 0), not from the press at (5, 0). (10, 3) is close
    // enough to the x axis to lose its y. (10, 6) goes to the diagonal and takes the shorter
    // offset on both axes, giving (6, 6).
    const Case cases[] = {{{10, 3}, {10, 0}}, {{10, 6}, {6, 6}}, {{2, 10}, {0, 10}}};
    for (const Case& c : cases) {
        HandleScene s;
        expectOneExactStep(s.d, s.path, [&] {
            s.d.buttonDown(nullptr, {5, 0});
            s.d.keyDown(nullptr, Drafter::keyShift, 0);  // Shift at the press would not grab it
            s.d.mouseMove(nullptr, c.to);
            s.d.buttonUp(nullptr, c.to);
        });
        EXPECT_EQ(s.segment->pts[1]->position(), c.want) << c.to.x << "," << c.to.y;
        ASSERT_EQ(s.path.active.count, 1);
        EXPECT_EQ(s.path.active[0], s.segment->pts[0]) << "the handle's anchor is the selection";
    }
}

// Two segments meeting at a smooth anchor (50, 0); the incoming handle has length 5.
struct SmoothScene {
    Basis path;
    UnitBez* first = addSegment(path, {0, 0}, {10, 0}, {45, 0}, {50, 0});
    // Passing the first segment as the last argument chains the two, so the joint at (50, 0)
    // belongs to both. The outgoing handle has length 10, unlike the incoming one, which lets a
    // test tell a kept length from a copied one.
    UnitBez* second = addSegment(path, {50, 0}, {60, 0}, {90, 0}, {100, 0}, first);
    HostDrafter d{path};
    CmdEdit tool;
    SmoothScene() {
        delete path.activate(first->pts[3], false, true);
        path.guidesDirty = 1;
        d.command = &tool;
    }
};

TEST(PathTools, TheOppositeHandleOfASmoothAnchorKeepsItsLength) {
    SmoothScene s;
    expectOneExactStep(s.d, s.path, [&] { s.d.drag({60, 0}, {{55, 10}, {50, 20}}); });
    EXPECT_EQ(s.second->pts[1]->position(), (TmpPoint{50, 20}));
    // The dragged handle ends at offset (0, 20) from the anchor (50, 0). The opposite one turns to
    // the reverse direction (0, -1) but keeps its own length 5, hence (50, -5) and not (50, -20).
    EXPECT_EQ(s.first->pts[2]->position(), (TmpPoint{50, -5}));
}

TEST(PathTools, ControlClickTogglesBothSidesOfTheJoint) {
    SmoothScene s;
    // Control is already down when the press comes. The click lands on the outgoing handle of the
    // second segment, yet the flag on the first segment has to change with it, because a joint
    // stores its smoothness once on each side.
    s.d.keyDown(nullptr, Drafter::keyControl, 0);
    expectOneExactStep(s.d, s.path, [&] { s.d.click({60, 0}); });
    EXPECT_EQ(s.second->smoothStart, 0);
    EXPECT_EQ(s.first->smoothEnd, 0);
    s.d.undo();
    EXPECT_EQ(s.second->smoothStart, 1);
    EXPECT_EQ(s.first->smoothEnd, 1);
}

TEST(PathTools, SwitchToolPullsNewHandlesOutOfAnAnchor) {
    Basis path;
    // A line made this way has its handles lying on its anchors, so there is no separate handle to
    // grab. The press at (0, 0) meets the anchor, and the drag moves pts[1] away from it.
    UnitBez* s = addLine(path, {0, 0}, {100, 0});
    HostDrafter d(path);
    CmdEditHandle tool;
    d.command = &tool;
    expectOneExactStep(d, path, [&] { d.drag({0, 0}, {{0, 30}}); });
    EXPECT_EQ(s->pts[1]->position(), (TmpPoint{0, 30}));
}

TEST(PathTools, ClicksSelectAndClear) {
    Basis path;
    std::vector<UnitBez*> square = addSquare(path, 0, 0, 100);
    HostDrafter d(path);
    CmdEditObject chains;
    d.command = &chains;
    // The click is one unit off the edge and still takes it. This tool extends the hit from one
    // segment to the chain it belongs to.
    expectOneExactStep(d, path, [&] { d.click({50, 1}); });
    ASSERT_EQ(path.active.count, 4) << "the whole closed chain";
    for (UnitBez* u : square) EXPECT_TRUE(path.isActive(u));
    CmdEdit direct;
    d.command = &direct;
    path.guidesDirty = 1;
    expectOneExactStep(d, path, [&] { d.drag({300, 300}, {{302, 301}}); });
    EXPECT_EQ(path.active.count, 0) << "a short drag on nothing is a click: it clears";
    // The band from (-10, -10) to (50, 50) covers only the corner (0, 0), as the other corners
    // have a coordinate of 100. Two segments meet there but share one anchor object, so the count
    // is 1.
    d.drag({-10, -10}, {{50, 50}});
    ASSERT_EQ(path.active.count, 1) << "the band takes the anchor inside";
    EXPECT_EQ(path.active[0], square[0]->pts[0]);
}

TEST(PathTools, SnappedMovePutsTheAnchorsBoxOnTheGrid) {
    Basis path;
    UnitBez* s = addLine(path, {3, 3}, {13, 8});
    HostDrafter d(path);
    CmdEdit tool;
    d.command = &tool;
    d.snapOn = true;
    d.click({3, 3});  // selects the anchor
    // With the segment active instead of the single anchor, the drag carries both ends. The press
    // at (8, 5) is within reach of the line, which passes through (8, 5.5).
    delete path.activate(s, false, true);
    path.guidesDirty = 1;
    expectOneExactStep(d, path, [&] { d.drag({8, 5}, {{12, 9}}); });
    // The drag of (4, 4) would bring the box's corner from (3, 3) to (7, 7), and the grid of 10
    // takes it on to (10, 10). The other end gets the same total shift of (7, 7) and lands on (20,
    // 15), off the grid in y, so the shape is not distorted.
    EXPECT_EQ(s->pts[0]->position(), (TmpPoint{10, 10}));
    EXPECT_EQ(s->pts[3]->position(), (TmpPoint{20, 15}));
}

TEST(PathTools, NearestParameterOfAStraightSegment) {
    const TmpPoint q[4] = {{0, 0}, {0, 0}, {100, 0}, {100, 0}};
    // The result comes back through t. It starts at a value that none of the checks expects, so a
    // call that left it alone would show up.
    float t = 0.25f;
    EXPECT_TRUE(nearestParameter(q, {50, 20}, t));
    EXPECT_EQ(t, 0.5f);
    EXPECT_TRUE(nearestParameter(q, {-30, 5}, t));
    EXPECT_EQ(t, 0.0f);
    EXPECT_TRUE(nearestParameter(q, {130, 5}, t));
    EXPECT_NEAR(t, 0.999f, 1e-6) << "the end itself is not sampled";
}

TEST(PathTools, InsertionKeepsTheCurve) {
    Basis path;
    UnitBez* s = addLine(path, {0, 0}, {100, 0});
    HostDrafter d(path);
    CmdPtIns tool;
    d.command = &tool;
    expectOneExactStep(d, path, [&] { d.click({50, 2}); });
    ASSERT_NE(s->chainNext, nullptr);
    auto* right = static_cast<UnitBez*>(s->chainNext);
    EXPECT_EQ(s->pts[3], right->pts[0]);
    // Halving at t = 0.5 gives these numbers. The control points (0, 0), (0, 0), (100, 0), (100,
    // 0) have midpoints at x = 0, 50, 100, then 25 and 75, then 50. The left half is 0, 0, 25, 50
    // and the right half 50, 75, 100, 100.
    EXPECT_EQ(s->pts[3]->position(), (TmpPoint{50, 0}));
    EXPECT_EQ(s->pts[1]->position(), (TmpPoint{0, 0}));
    EXPECT_EQ(s->pts[2]->position(), (TmpPoint{25, 0}));
    EXPECT_EQ(right->pts[1]->position(), (TmpPoint{75, 0}));
    EXPECT_EQ(right->pts[2]->position(), (TmpPoint{100, 0}));
    ASSERT_EQ(path.active.count, 1);
    EXPECT_EQ(path.active[0], s->pts[3]);
    const size_t steps = d.steps.size();
    // The nearest parameter here is 0, where a split would make a segment without length. The
    // click must therefore add no undo step either.
    d.click({-2, 0});
    EXPECT_EQ(d.steps.size(), steps) << "nearest to the start anchor: nothing";
}

TEST(PathTools, TheCutterOpensAClosedChain) {
    Basis path;
    addSquare(path, 0, 0, 100);
    HostDrafter d(path);
    CmdBezCut tool;
    d.command = &tool;
    expectOneExactStep(d, path, [&] { d.click({50, 0}); });
    const std::vector<UnitBez*> segments = segmentsOf(path);
    ASSERT_EQ(segments.size(), 5u);
    // The list order need not be the chain order, so the walk begins at the chain's own start. The
    // loop below relies on the chain being open: on a closed one chainNext is never null and it
    // would not end.
    auto* first = static_cast<UnitBez*>(segments[0]->chainStart());
    UnitBez* last = first;
    int n = 1;
    while (last->chainNext) {
        last = static_cast<UnitBez*>(last->chainNext);
        ++n;
    }
    EXPECT_EQ(n, 5) << "one open chain";
    EXPECT_EQ(first->pts[0]->position(), last->pts[3]->position());
    // Same place but two separate point objects. If the ends still shared one anchor, moving one
    // would move the other.
    EXPECT_NE(first->pts[0], last->pts[3]);
}

TEST(PathTools, DeletingAnchors) {
    {
        Basis path;
        UnitBez* a = addSegment(path, {0, 0}, {1, 5}, {9, 5}, {10, 0});
        UnitBez* b = addSegment(path, {10, 0}, {11, -5}, {19, -5}, {20, 0}, a);
        // The outer handles are remembered before the deletion, because the merge has to reuse
        // these same objects. The merged curve runs (0, 0), (1, 5), (19, -5), (20, 0), and the two
        // handles beside the removed anchor are dropped.
        Pt* c1 = a->pts[1];
        Pt* c2 = b->pts[2];
        HostDrafter d(path);
        CmdPtDel tool;
        d.command = &tool;
        expectOneExactStep(d, path, [&] { d.click({10, 0}); });
        const std::vector<UnitBez*> left = segmentsOf(path);
        ASSERT_EQ(left.size(), 1u) << "the middle anchor merges the two";
        EXPECT_EQ(left[0], a);
        EXPECT_EQ(a->pts[1], c1);
        EXPECT_EQ(a->pts[2], c2);
        EXPECT_EQ(a->pts[3]->position(), (TmpPoint{20, 0}));
        ASSERT_EQ(path.active.count, 1);
        EXPECT_EQ(path.active[0], a);
    }
    {
        Basis path;
        UnitBez* a = addLine(path, {0, 0}, {10, 0});
        UnitBez* b = addLine(path, {10, 0}, {20, 0}, a);
        HostDrafter d(path);
        CmdPtDel tool;
        d.command = &tool;
        expectOneExactStep(d, path, [&] { d.click({20, 0}); });
        // The removed segment can still be read here: deletion takes it out of the path and sets
        // live to 0 but leaves the object in place, and undo can bring it back.
        EXPECT_EQ(b->live, 0) << "the end segment goes";
        EXPECT_EQ(a->chainNext, nullptr);
    }
    {
        Basis path;
        addLine(path, {0, 0}, {10, 0});
        HostDrafter d(path);
        CmdPtDel tool;
        d.command = &tool;
        expectOneExactStep(d, path, [&] { d.click({0, 0}); });
        EXPECT_TRUE(path.emptyList()) << "a lone segment goes with both anchors";
    }
}

// The pen keeps its state between presses (starting, placeholder, pressPoint, dragPoint), so one
// chain has to be drawn with one pen object.
struct PenScene {
    Basis path;
    HostDrafter d{path};
    CmdBezIn pen;
    PenScene() { d.command = &pen; }
};

TEST(PathTools, PenPressesMakeStraightAndPulledSegments) {
    {
        PenScene s;
        s.d.click({10, 10});
        s.d.click({50, 10});
        const std::vector<UnitBez*> segments = segmentsOf(s.path);
        ASSERT_EQ(segments.size(), 1u) << "the placeholder is gone";
        const TmpPoint want[4] = {{10, 10}, {10, 10}, {50, 10}, {50, 10}};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(segments[0]->pts[i]->position(), want[i]);
    }
    {
        PenScene s;
        s.d.drag({10, 10}, {{20, 10}});
        expectOneExactStep(s.d, s.path, [&] { s.d.drag({50, 10}, {{60, 10}}); });
        const std::vector<UnitBez*> segments = segmentsOf(s.path);
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0]->pts[1]->position(), (TmpPoint{20, 10}));
        // The second drag pulls the outgoing handle to (60, 10), 10 to the right of the anchor
        // (50, 10). The incoming handle is its mirror image, 10 to the left at (40, 10).
        EXPECT_EQ(segments[0]->pts[2]->position(), (TmpPoint{40, 10}));
        EXPECT_EQ(s.pen.dragPoint, (TmpPoint{60, 10})) << "the next segment's first handle";
    }
    {
        PenScene s;
        s.d.click({10, 10});
        // Shift goes down only after the first anchor is set. The second press is then measured
        // from that anchor: the offset (40, 3) is near the x axis and becomes (40, 0).
        s.d.keyDown(nullptr, Drafter::keyShift, 0);
        s.d.click({50, 13});
        EXPECT_EQ(segmentsOf(s.path)[0]->pts[3]->position(), (TmpPoint{50, 10}));
    }
}

TEST(PathTools, PenClosesItsChainOnTheFirstAnchor) {
    PenScene s;
    // Four presses give three segments, since the first only sets the start and the last falls on
    // the first anchor. Closing links the ends through chainNext and chainPrev and adds no further
    // segment.
    for (TmpPoint p : {TmpPoint{0, 0}, {50, 0}, {50, 50}, {0, 0}}) s.d.click(p);
    const std::vector<UnitBez*> segments = segmentsOf(s.path);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[2]->chainNext, segments[0]);
    EXPECT_EQ(segments[0]->chainPrev, segments[2]);
    EXPECT_EQ(s.pen.starting, 1) << "the pen is idle again";
}

TEST(PathTools, PenContinuesAnOpenChainFromItsStart) {
    PenScene s;
    UnitBez* old = addLine(s.path, {0, 0}, {10, 0});
    s.d.click({0, 0});
    s.d.click({-20, 0});
    EXPECT_EQ(old->chainPrev, nullptr);
    ASSERT_NE(old->chainNext, nullptr) << "reversed, so the chain grew at its end";
    EXPECT_EQ(old->pts[3]->position(), (TmpPoint{0, 0}));
    const std::vector<UnitBez*> segments = segmentsOf(s.path);
    ASSERT_EQ(segments.size(), 2u);
    // The new segment begins at the very anchor object that ends the old one, so the two are truly
    // joined and do not merely touch.
    EXPECT_EQ(segments[1]->pts[0], old->pts[3]);
}

TEST(PathTools, UndoingAPenStepRestoresThePenWhileItLives) {
    Basis path;
    HostDrafter d(path);
    {
        CmdBezIn pen;
        d.command = &pen;
        d.click({10, 10});
        const std::string withPlaceholder = dump(path);
        d.click({50, 10});
        EXPECT_EQ(pen.placeholder, nullptr);
        d.undo();
        EXPECT_EQ(dump(path), withPlaceholder) << "the placeholder is back";
        EXPECT_NE(pen.placeholder, nullptr);
        EXPECT_EQ(pen.pressPoint, (TmpPoint{10, 10})) << "the state before that press";
        d.redo();
        EXPECT_EQ(pen.placeholder, nullptr);
        // The drafter lives on past this block while the pen does not. Its command pointer is
        // cleared first, so that the undos below run without a destroyed tool.
        d.command = nullptr;
    }
    // The pen is gone: its records still undo the path and leave the pen alone.
    d.undo();
    d.undo();
    d.steps.clear();
}

TEST(PathTools, RectangleAndEllipse) {
    {
        Basis path;
        UnitBez* before = addLine(path, {200, 200}, {210, 200});
        delete path.activate(before, false, true);
        HostDrafter d(path);
        CmdRect tool;
        d.command = &tool;
        expectOneExactStep(d, path, [&] { d.drag({10, 10}, {{30, 20}}); });
        const std::vector<UnitBez*> segments = segmentsOf(path);
        ASSERT_EQ(segments.size(), 5u);
        const TmpPoint corners[4] = {{10, 10}, {30, 10}, {30, 20}, {10, 20}};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(segments[k + 1]->pts[0]->position(), corners[k]);
            // Index 0 is the line that was there before, so the new chain fills 1 to 4. The index
            // wraps from 4 back to 1: for k = 3, (3 + 1) % 4 + 1 = 1.
            EXPECT_EQ(segments[k + 1]->chainNext, segments[(k + 1) % 4 + 1]);
        }
        ASSERT_EQ(path.active.count, 4) << "the new chain replaces the selection";
        // The old line counts as 5 objects, one segment and four points. The rectangle's sides
        // share their corners, so it has 4 anchors and 8 handles, not 16 points.
        EXPECT_EQ(listOf(path).size(), 5u + 12u + 4u) << "twelve points and four segments";
    }
    {
        Basis path;
        HostDrafter d(path);
        CmdRect tool;
        d.command = &tool;
        d.keyDown(nullptr, Drafter::keyShift, 0);
        d.drag({0, 0}, {{30.7f, -12.2f}});
        // Shift makes a square from the shorter side, 12.2, cut to the whole number 12. Each axis
        // keeps its own sign, so the square still opens right and up.
        EXPECT_EQ(tool.current, (TmpPoint{12, -12}));
    }
    {
        Basis path;
        HostDrafter d(path);
        CmdRect tool;
        d.command = &tool;
        d.snapOn = true;
        d.buttonDown(nullptr, {13, 17});
        EXPECT_EQ(tool.start, (TmpPoint{10, 20}));
        d.buttonUp(nullptr, {13, 17});
    }
    {
        Basis path;
        HostDrafter d(path);
        CmdOval tool;
        d.command = &tool;
        d.drag({0, 0}, {{100, 50}});
        const std::vector<UnitBez*> q = segmentsOf(path);
        ASSERT_EQ(q.size(), 4u);
        // The anchors sit at the middles of the box's sides, beginning at the top and going
        // clockwise on screen, where y grows downwards.
        const TmpPoint anchors[4] = {{50, 0}, {100, 25}, {50, 50}, {0, 25}};
        for (int k = 0; k < 4; ++k) EXPECT_EQ(q[k]->pts[0]->position(), anchors[k]);
        // A quarter of an ellipse is approximated with handles of 4/3 * (sqrt(2) - 1), about
        // 0.5523, times the radius. The radii are 50 and 25, which gives 27.614 and 13.807.
        EXPECT_NEAR(q[0]->pts[1]->position().x - 50, 27.614235f, 1e-5) << "kx";
        EXPECT_NEAR(q[1]->pts[1]->position().y - 25, 13.807117f, 1e-5) << "ky";
    }
}

TEST(PathTools, TextToolBuildsOnlyWhenTheHostConfirms) {
    Basis path;
    UnitBez* before = addLine(path, {200, 200}, {210, 200});
    delete path.activate(before, false, true);
    HostDrafter d(path);
    CmdString tool;
    d.command = &tool;
    const size_t objects = listOf(path).size();
    // No texts callback is set yet, so nothing confirms the text. The press has still dropped the
    // selection, which is why a cancelled gesture leaves a step.
    expectOneExactStep(d, path, [&] { d.drag({0, 0}, {{10, 0}}); });
    EXPECT_EQ(listOf(path).size(), objects) << "cancelled: only the deselection";
    EXPECT_EQ(path.active.count, 0);
    d.texts = [](Array<Attr*>& list) {
        list.add(new WidthText(40));
        return true;
    };
    expectOneExactStep(d, path, [&] { d.drag({0, 0}, {{10, 0}}); });
    UnitBez* s = segmentsOf(path).back();
    ASSERT_NE(s->attrs[0], nullptr);
    // The drag ended at x = 10, but the width of 40 reported by the text decides the length. The
    // drag leaves only the start and the direction.
    EXPECT_EQ(s->pts[3]->position(), (TmpPoint{40, 0})) << "fitted to the text's width";
}

}  // namespace
