// The drafter: event forwarding, the undo group, grid snapping, the Edit operations with their
// undo, connections, control polygons, text editing and the engine-facing drafter.

#include <gtest/gtest.h>

#include "drafter_fixture.h"
#include "engine/pinsel/cmd.h"
#include "engine/pinsel/engine.h"
#include "engine/stroke/actions/aid.h"
#include "engine/stroke/drafter/pinsel_drafter.h"
#include "engine/tree/undo/undo_list.h"
#include "engine/tree/undo/undo_path.h"

namespace {

using namespace drafter_test;
using JQ::FStroke::Aid;
using JQ::FStroke::Cmd;
using JQ::FStroke::Drafter;

// Counts the events it receives and the points of its mouse moves.
class DrafterCountingCmd : public Cmd {
  public:
    void buttonDown(DocImageState*, Drafter&, const TmpPoint&) override { ++downs; }
    void mouseMove(DocImageState*, Drafter&, const TmpPoint& p) override { moves.push_back(p); }
    // Keeps the modifiers as they stand at the moment of the call, which tells a drafter that
    // updates them before forwarding the key from one that does so afterwards.
    void keyDown(DocImageState*, Drafter& d, int32_t, int32_t) override { seen = d.modifiers; }
    void interrupt(Drafter&) override { ++interrupts; }
    int downs = 0;
    int interrupts = 0;
    uint8_t seen = 0;
    std::vector<TmpPoint> moves;
};

// An action that tells when it is started and deleted.
class DrafterWatchedAid : public Aid {
  public:
    DrafterWatchedAid(int& started, int& deleted)
        : Aid(nullptr), started(started), deleted(deleted) {}
    ~DrafterWatchedAid() override { ++deleted; }
    // Finishing inside start lets runAid retire and delete the action before it returns, so one
    // call exercises the whole life of an action.
    void start(Drafter&) override {
        ++started;
        finished = true;
    }
    // References to the test's own counters, since the action is already deleted when the test
    // reads them.
    int& started;
    int& deleted;
};

TEST(Drafter, SnapAddsHalfAStepAndTruncatesTowardZero) {
    struct Case {
        float in, want;
    };
    // These values fit a step of 10, so 5 is added before the cut. 14.9 becomes 19.9 and gives 10,
    // while 15.0 becomes 20. Below zero the cut goes upward: -14.9 becomes -9.9 and gives 0, and
    // -15.1 becomes -10.1 and gives -10. A floor would give -10 and -20 for those two.
    const Case cases[] = {{14.9f, 10}, {15.0f, 20}, {-5.0f, 0}, {-14.9f, 0}, {-15.1f, -10}};
    Basis path;
    HostDrafter d(path);
    TmpPoint unchanged{14.9f, -15.1f};
    EXPECT_FALSE(d.snapToGrid(unchanged)) << "snapping is off after construction";
    EXPECT_EQ(unchanged, (TmpPoint{14.9f, -15.1f}));
    d.snapOn = true;
    for (const Case& c : cases) {
        TmpPoint p{c.in, c.in};
        EXPECT_TRUE(d.snapToGrid(p));
        EXPECT_EQ(p, (TmpPoint{c.want, c.want})) << c.in;
    }
}

TEST(Drafter, KeysSetModifiersAndRepeatTheLastMove) {
    Basis path;
    HostDrafter d(path);
    DrafterCountingCmd cmd;
    d.command = &cmd;
    // This is the position the key events must repeat. A command that previews with modifiers can
    // then redraw at once, without waiting for the pointer to move.
    d.mouseMove(nullptr, {7, 8});
    d.keyDown(nullptr, Drafter::keyShift, 0);
    EXPECT_EQ(cmd.seen, Drafter::modShift) << "the command sees the new state";
    d.keyDown(nullptr, Drafter::keyControl, 0);
    EXPECT_EQ(d.modifiers, Drafter::modShift | Drafter::modControl);
    d.keyUp(nullptr, Drafter::keyShift);
    d.keyUp(nullptr, Drafter::keyControl);
    EXPECT_EQ(d.modifiers, 0);
    // Two presses and two releases follow the one real move, so 1 + 4 = 5. Releases count as well,
    // because letting go of a modifier changes the result just as pressing it does.
    ASSERT_EQ(cmd.moves.size(), 5u) << "one move, then one after each key";
    for (const TmpPoint& p : cmd.moves) EXPECT_EQ(p, (TmpPoint{7, 8}));
}

TEST(Drafter, WithoutAnEditablePathNothingRunsAndActionsAreDeleted) {
    Basis path;
    HostDrafter d(path);
    DrafterCountingCmd cmd;
    d.command = &cmd;
    // Locks the path. Events must then stop before they reach the command, and the modifier state
    // must not change either, hence the check that modifiers is still 0.
    path.editable = 0;
    d.buttonDown(nullptr, {1, 1});
    d.mouseMove(nullptr, {2, 2});
    d.keyDown(nullptr, Drafter::keyShift, 0);
    EXPECT_EQ(cmd.downs, 0);
    EXPECT_TRUE(cmd.moves.empty());
    EXPECT_EQ(d.modifiers, 0);
    int started = 0, deleted = 0;
    // runAid takes ownership of the action whether or not it runs it, so the caller must not
    // delete it or touch it afterwards.
    d.runAid(new DrafterWatchedAid(started, deleted));
    EXPECT_EQ(started, 0);
    EXPECT_EQ(deleted, 1) << "an action that is not run is not kept either";
    EXPECT_EQ(d.action, nullptr);
    EXPECT_EQ(cmd.interrupts, 0);

    path.editable = 1;
    // The counters carry on from the locked run: started goes from 0 to 1, deleted from 1 to 2.
    // The interrupt count shows that the current command is broken off when an action really runs,
    // and not when it is refused.
    d.runAid(new DrafterWatchedAid(started, deleted));
    EXPECT_EQ(cmd.interrupts, 1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(deleted, 2) << "a finished action is retired at once";
    EXPECT_EQ(d.action, nullptr);
}

TEST(Drafter, NestedLevelsCommitOneGroupAndEmptyGroupsAreDropped) {
    Basis path;
    HostDrafter d(path);
    d.addUndo(new UndoGuideDirty(&path));  // no group open: dropped
    d.beginUndo(nullptr);
    d.beginUndo(nullptr);
    d.addUndo(new UndoGuideDirty(&path));
    // Closes the inner level and leaves the depth at 1, so nothing is committed yet. The next
    // record still joins the same group, and the outer endUndo hands over one step holding both
    // records.
    d.endUndo();
    EXPECT_TRUE(d.steps.empty());
    d.addUndo(new UndoGuideDirty(&path));
    d.endUndo();
    ASSERT_EQ(d.steps.size(), 1u);
    EXPECT_EQ(d.steps[0]->count, 2);
    EXPECT_EQ(d.undoGroup, nullptr);
    d.beginUndo(nullptr);
    d.endUndo();
    EXPECT_EQ(d.steps.size(), 1u) << "an empty group is no step";
    d.endUndo();  // unpaired: nothing
    // The depth must stay at 0 and not fall to -1; otherwise the next beginUndo would merely bring
    // it back to 0 and its group would be out of balance.
    EXPECT_EQ(d.undoDepth, 0);
}

TEST(Drafter, SelectAllAndNone) {
    Basis empty;
    HostDrafter none(empty);
    none.selectAll(nullptr, true);
    ASSERT_EQ(none.steps.size(), 1u);
    ASSERT_EQ(none.steps[0]->count, 1) << "a path without segments only empties the selection";
    EXPECT_NE(dynamic_cast<UndoActiveDelAll*>((*none.steps[0])[0]), nullptr);

    Basis path;
    HostDrafter d(path);
    UnitBez* a = addLine(path, {0, 0}, {10, 0});
    UnitBez* b = addLine(path, {0, 5}, {10, 5});
    // activate returns an undo record that the caller owns. Deleting it keeps the selection but
    // leaves no step behind, so the counts below see nothing but the edit under test. The other
    // tests set up their selections in the same way.
    delete path.activate(a->pts[0], false, true);
    // The helper undoes and redoes the edit before it returns, so the checks after it look at the
    // redone state. Starting with one point selected also shows that undo brings back an earlier
    // selection and not just an empty one.
    expectOneExactStep(d, path, [&] { d.selectAll(nullptr, true); });
    ASSERT_EQ(path.active.count, 2);
    EXPECT_EQ(path.active[0], a);
    EXPECT_EQ(path.active[1], b);
    expectOneExactStep(d, path, [&] { d.selectNone(nullptr, true); });
    EXPECT_EQ(path.active.count, 0);
}

// The two paths differ in the second constructor argument, 1 against 0. The clipboard remembers
// which sort of path it was filled from, and pasting into the other sort is refused.
TEST(Drafter, CopyPasteKeepsTheClipboardAndHonoursTheStamp) {
    Basis layerPath(nullptr, 1);
    Basis listPath(nullptr, 0);
    HostDrafter d(layerPath);
    UnitBez* s = addLine(layerPath, {0, 0}, {10, 0});
    delete layerPath.activate(s, false, true);
    d.copy();
    EXPECT_EQ(layerPath.active.count, 1) << "copy changes nothing in the path";
    EXPECT_TRUE(d.steps.empty()) << "and records no undo";
    EXPECT_EQ(d.clipboard.count, 5) << "four points, then the segment";

    d.path = &listPath;
    EXPECT_FALSE(d.canPaste()) << "a layer's path does not paste into the path list";
    d.paste(nullptr, true);
    EXPECT_TRUE(listPath.emptyList());

    d.path = &layerPath;
    const size_t before = listOf(layerPath).size();
    expectOneExactStep(d, layerPath, [&] { d.paste(nullptr, true); });
    expectOneExactStep(d, layerPath, [&] { d.paste(nullptr, true); });
    const std::vector<Base*> after = listOf(layerPath);
    // Each paste adds five objects, four points and their segment, so two pastes add 10. Pasting
    // clones of the clipboard, not its own objects, is what makes the second paste possible.
    EXPECT_EQ(after.size(), before + 10) << "two independent sets of clones";
    EXPECT_EQ(d.clipboard.count, 5);
    for (Base* o : d.clipboard) EXPECT_EQ(o->owner, nullptr) << "clipboard objects stay outside";
    ASSERT_EQ(layerPath.active.count, 1) << "the pasted segment is the selection";
    // A pasted segment comes after its points in the list, so the last object is the segment of
    // the second paste.
    EXPECT_EQ(layerPath.active[0], after.back());
    d.path = nullptr;  // the steps go with the drafter; the paths are still here
}

TEST(Drafter, DuplicateMovesCopiesBySixteen) {
    Basis path;
    HostDrafter d(path);
    UnitBez* s = addSegment(path, {0, 0}, {3, 4}, {7, 4}, {10, 0});
    delete path.activate(s, false, true);
    expectOneExactStep(d, path, [&] { d.duplicate(nullptr, true); });
    std::vector<UnitBez*> segments = segmentsOf(path);
    ASSERT_EQ(segments.size(), 2u);
    // Each control point moves by (16, 16), the handles as well as the anchors: (3, 4) goes to
    // (19, 20). The shape of the curve is therefore unchanged.
    const TmpPoint want[4] = {{16, 16}, {19, 20}, {23, 20}, {26, 16}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(segments[1]->pts[i]->position(), want[i]) << i;
    EXPECT_EQ(s->pts[1]->position(), (TmpPoint{3, 4})) << "the original stays";
    ASSERT_EQ(path.active.count, 1);
    EXPECT_EQ(path.active[0], segments[1]) << "the copy is the selection";
}

TEST(Drafter, ClearSelectsWhatIsLeftOfTheChains) {
    Basis path;
    HostDrafter d(path);
    UnitBez* a = addLine(path, {0, 0}, {10, 0});
    UnitBez* b = addLine(path, {10, 0}, {20, 0}, a);
    UnitBez* c = addLine(path, {20, 0}, {30, 0}, b);
    delete path.activate(c, false, true);
    expectOneExactStep(d, path, [&] { d.clear(nullptr, true); });
    // The removed segment is still a valid object, because the committed step must be able to
    // bring it back. Its removal shows in live, not in the pointer.
    EXPECT_EQ(c->live, 0);
    ASSERT_EQ(path.active.count, 2);
    EXPECT_EQ(path.active[0], a);
    EXPECT_EQ(path.active[1], b);
    expectOneExactStep(d, path, [&] { d.cut(nullptr, true); });
    // The first segment has four points and the second shares one of them, adding three: 7 points
    // and 2 segments make 9. Cut works here on the selection that clear left behind.
    EXPECT_EQ(d.clipboard.count, 9) << "cut copies both segments and seven points first";
    EXPECT_TRUE(segmentsOf(path).empty());
}

TEST(Drafter, SuccessiveMovesBecomeOneDocumentStep) {
    Basis path;
    HostDrafter d(path);
    UnitBez* s = addLine(path, {0, 0}, {10, 0});
    delete path.activate(s, false, true);
    const std::string before = dump(path);
    d.runAid(new JQ::FStroke::AidMove(nullptr, {1, 2}));
    d.runAid(new JQ::FStroke::AidMove(nullptr, {3, 4}));
    ASSERT_EQ(d.steps.size(), 2u);
    EXPECT_EQ(s->pts[3]->position(), (TmpPoint{14, 6}));
    const std::string after = dump(path);
    // release moves each group out of the fixture and into a document step, which owns it from
    // here on. The fixture's list then holds null pointers and is cleared, so that nobody calls
    // undo through them.
    JQ::FBitmap::UndoPath first(d.steps[0].release());
    auto* second = new JQ::FBitmap::UndoPath(d.steps[1].release());
    d.steps.clear();
    ASSERT_TRUE(first.canAbsorb(second));
    // The second step is handed over to the first, which is why it is made with new and not
    // deleted here. After this, one apply covers both groups; calling apply again goes the other
    // way.
    first.absorb(second);
    first.apply(true);
    EXPECT_EQ(dump(path), before) << "one undo takes back both moves";
    first.apply(true);
    EXPECT_EQ(dump(path), after);
}

TEST(Drafter, ConnectMergesEndsOnOnePlace) {
    Basis path;
    HostDrafter d(path);
    // This curve runs towards the origin, so its start, not its end, lies on the start of the
    // second segment. Joining start to start forces one of the chains to be reversed.
    UnitBez* u1 = addSegment(path, {10, 0}, {8, 3}, {3, 3}, {0, 0});
    UnitBez* u2 = addLine(path, {10, 0}, {20, 0});
    Pt* p1 = u1->pts[0];
    Pt* p2 = u2->pts[0];
    delete path.activate(p1, false, false);
    delete path.activate(p2, false, false);
    EXPECT_TRUE(d.connect(true, nullptr, false)) << "test mode answers and changes nothing";
    EXPECT_TRUE(d.steps.empty());
    const size_t objects = listOf(path).size();
    // The result answers the question asked in test mode. The real call returns false here
    // although it does connect, so it must not be read as a failure.
    expectOneExactStep(d, path, [&] { EXPECT_FALSE(d.connect(false, nullptr, false)); });
    EXPECT_EQ(listOf(path).size(), objects - 1) << "one point less";
    EXPECT_EQ(p2->live, 0);
    EXPECT_EQ(u1->pts[3], p1) << "the first chain turned round";
    EXPECT_EQ(u2->pts[0], p1);
    EXPECT_EQ(u1->chainNext, u2);
    EXPECT_EQ(u2->chainPrev, u1);
    // The turn swaps the ends, so what was the start flag now sits at the end. Both flags at the
    // joint are cleared, since the two directions meeting there need not agree.
    EXPECT_EQ(u1->smoothEnd, 0);
    EXPECT_EQ(u2->smoothStart, 0);
    ASSERT_EQ(path.active.count, 1);
    EXPECT_EQ(path.active[0], p1);
    d.undo();
    EXPECT_EQ(u1->smoothStart, 1) << "undo restores the flags";
    EXPECT_EQ(u2->smoothStart, 1);
}

TEST(Drafter, ConnectBridgesAGapStraightOrCurved) {
    struct Case {
        bool curve;
        TmpPoint c1, c2;
    };
    // Straight neighbours: the handles continue them outward, 0.27614236 x 20 long.
    const float reach = 0.27614236f * 20.0f;
    // The gap from 10 to 30 is 20 long, so reach is about 5.52 and the curved handles lie near x =
    // 15.52 and 24.48. The straight bridge has its handles on its own end points.
    const Case cases[] = {{false, {10, 0}, {30, 0}}, {true, {10 + reach, 0}, {30 - reach, 0}}};
    for (const Case& c : cases) {
        Basis path;
        HostDrafter d(path);
        UnitBez* u1 = addLine(path, {0, 0}, {10, 0});
        UnitBez* u2 = addLine(path, {30, 0}, {40, 0});
        delete path.activate(u1->pts[3], false, false);
        delete path.activate(u2->pts[0], false, false);
        expectOneExactStep(d, path, [&] { d.connect(false, nullptr, c.curve); });
        // One segment must follow the first and precede the second. Two null links would also
        // compare equal, so the null check below is needed to prove that a bridge exists.
        ASSERT_EQ(u1->chainNext, u2->chainPrev);
        auto* bridge = static_cast<UnitBez*>(u1->chainNext);
        ASSERT_NE(bridge, nullptr);
        EXPECT_EQ(bridge->pts[0], u1->pts[3]);
        EXPECT_EQ(bridge->pts[3], u2->pts[0]);
        EXPECT_NEAR(bridge->pts[1]->position().x, c.c1.x, 1e-5) << c.curve;
        EXPECT_NEAR(bridge->pts[2]->position().x, c.c2.x, 1e-5) << c.curve;
        EXPECT_EQ(bridge->pts[1]->position().y, 0);
        ASSERT_EQ(path.active.count, 1);
        EXPECT_EQ(path.active[0], bridge);
    }
}

TEST(Drafter, ConnectingTheEndsOfOneChainClosesIt) {
    Basis path;
    HostDrafter d(path);
    UnitBez* a = addLine(path, {0, 0}, {10, 0});
    UnitBez* b = addLine(path, {10, 0}, {10, 10}, a);
    delete path.activate(a->pts[0], false, false);
    delete path.activate(b->pts[3], false, false);
    expectOneExactStep(d, path, [&] { d.connect(false, nullptr, false); });
    EXPECT_EQ(a->chainPrev, b);
    EXPECT_EQ(b->chainNext, a);
    TmpPolyPolygon polygons;
    d.controlPolygons(polygons);
    ASSERT_EQ(polygons.count, 1) << "one chain, reported once";
    EXPECT_EQ(polygons[0].closed, 1);
    EXPECT_EQ(polygons[0].count, 3 * 3 + 1);
}

TEST(Drafter, ConnectRefusals) {
    Basis path;
    HostDrafter d(path);
    UnitBez* a = addLine(path, {0, 0}, {10, 0});
    UnitBez* b = addLine(path, {10, 0}, {20, 0}, a);
    UnitBez* c = addLine(path, {50, 0}, {60, 0});
    // Being the joint between the first two segments, this point has no free side left for another
    // neighbour.
    delete path.activate(b->pts[0], false, false);  // shared by two segments
    delete path.activate(c->pts[0], false, false);
    EXPECT_FALSE(d.connect(true, nullptr, false));
    // Empties the selection, so the second refusal does not depend on the shared point of the
    // first.
    delete path.deactivateAll(false);
    delete path.activate(c->pts[0], false, false);
    delete path.activate(c->pts[3], false, false);
    EXPECT_FALSE(d.connect(true, nullptr, false)) << "both ends of one segment";
}

TEST(Drafter, EditTextReplacesSharedTextsOnceAndFits) {
    Basis path;
    HostDrafter d(path);
    UnitBez* s = addLine(path, {0, 0}, {10, 0});
    auto* old = new WidthText(5);
    path.insert(old);
    s->setAttr(old, 0);
    delete path.activate(s, false, true);
    int asked = 0;
    // Stands in for the text dialog: it swaps the entry in the list for a new text and returns
    // true to accept. Undo and redo work from the recorded step without asking again, so the count
    // stays at 1.
    d.texts = [&](Array<Attr*>& list) {
        ++asked;
        EXPECT_EQ(list.count, 1);
        EXPECT_EQ(list[0], old);
        list[0] = new WidthText(30);
        return true;
    };
    expectOneExactStep(d, path, [&] { d.reEditText(nullptr); });
    EXPECT_EQ(asked, 1);
    EXPECT_NE(s->attrs[0], old);
    // The segment was 10 long and the new text measures 30, so the end anchor moves out to x = 30
    // while the start stays.
    EXPECT_EQ(s->pts[3]->position(), (TmpPoint{30, 0})) << "the lone straight segment fits";
}

TEST(PathDrafter, ForwardsServicesToTheEngine) {
    JQ::Pinsel::Engine engine;
    JQ::Pinsel::PathDrafter d(&engine);
    const int32_t want[] = {0, 0, 1026, 1027, 1028, 1029};
    for (int32_t shape = 0; shape <= 5; ++shape) {
        d.setCursorShape(shape);
        EXPECT_EQ(engine.cursorSlots[JQ::Pinsel::slotCommand], want[shape]) << shape;
    }
    d.setCursorShape(9);
    EXPECT_EQ(engine.cursorSlots[JQ::Pinsel::slotCommand], 1029) << "other shapes change nothing";

    Basis path;
    d.setActivePath(&path);
    UnitBez* s = addLine(path, {0, 0}, {10, 0});
    delete path.activate(s, false, true);
    d.moveSelection(nullptr, 5, 0);
    EXPECT_EQ(s->pts[3]->position(), (TmpPoint{15, 0}));
    ASSERT_NE(engine.keptList, nullptr) << "the path step became one document step";
    // The qualified name picks the count of the base array, the number of document steps in the
    // list.
    ASSERT_EQ(engine.keptList->Array<JQ::FBitmap::UndoBase*>::count, 1);
    EXPECT_NE(dynamic_cast<JQ::FBitmap::UndoPath*>((*engine.keptList)[0]), nullptr);

    d.editCopy(nullptr);
    EXPECT_EQ(d.clipboard.count, 5);
    d.dropPathClipboard();
    EXPECT_EQ(d.clipboard.count, 0) << "copying pixels empties the path clipboard";
    // The path is declared after the drafter and so is destroyed before it; the drafter must let
    // go of it first.
    d.setActivePath(nullptr);
}

// An engine tool that is a path tool.
class DrafterPathTool : public JQ::Pinsel::Cmd {
  public:
    JQ::FStroke::Cmd* pathCommand() override { return &tool; }
    DrafterCountingCmd tool;
};

TEST(PathDrafter, TheEnginesPathModeEditsReachIt) {
    // The maker has to be in place before the engine is constructed, as the engine's drafter is
    // made from it. It is taken out again right afterwards, so that engines in other tests do not
    // get a path drafter.
    JQ::Pinsel::installPathDrafter();
    DrafterPathTool tool;
    JQ::Pinsel::Engine engine(nullptr, &tool);
    JQ::Pinsel::installDrafterMaker(nullptr);
    auto* d = dynamic_cast<JQ::Pinsel::PathDrafter*>(engine.drafter.get());
    ASSERT_NE(d, nullptr) << "the installed maker made the engine's drafter";
    Basis path;
    d->setActivePath(&path);
    UnitBez* s = addLine(path, {0, 0}, {10, 0});
    delete path.activate(s, false, true);
    ASSERT_TRUE(engine.isPathMode());
    engine.copy(nullptr, nullptr);
    EXPECT_EQ(d->clipboard.count, 5);
    engine.duplicate(nullptr);
    EXPECT_EQ(segmentsOf(path).size(), 2u);
    // The counts go from 1 to 2 to 3: duplicate adds one segment and paste adds one more from what
    // copy stored.
    engine.paste(nullptr, nullptr, nullptr, false, nullptr);
    EXPECT_EQ(segmentsOf(path).size(), 3u);
    d->setActivePath(nullptr);
}

}  // namespace
