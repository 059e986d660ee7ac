// Points, segments, chains, activation, hit tests and moves; undo records toggled back and forth.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/stroke/path_dump.h"
#include "engine/stroke/path_ops.h"
#include "path_fixture.h"

namespace {

using namespace path_test;

// Records what its changes did, to check the order in which a list toggles them.
class Step : public Undo {
  public:
    Step(std::string& log, char name) : log(log), name(name) {}
    // Undo and redo write the same letter, so the log shows the order of the calls but not their
    // direction.
    void apply() override { log += name; }
    std::string& log;
    char name;
};

TEST(Pt, PositionsAndTheirSegments) {
    Basis path;
    UnitBez* s = addSegment(path, {0, 0}, {1, 1}, {2, 1}, {3, 0});
    Pt* end = s->pts[3];
    (void)s->bounds();
    // Reading the bounds has just brought them up to date, which gives the checks below a clean
    // start.
    ASSERT_FALSE(s->isDirty());
    end->setPosition({3, 0}, false);
    EXPECT_FALSE(s->isDirty()) << "an unchanged position marks nothing";
    // With true only the second position is written: position() stays at (3, 0) and the segment
    // keeps its bounds.
    end->setPosition({7, 7}, true);
    EXPECT_EQ(end->position(), (TmpPoint{3, 0}));
    EXPECT_EQ(end->position(true), (TmpPoint{7, 7}));
    EXPECT_FALSE(s->isDirty());
    // Writing the real position also overwrites the second one, so the (7, 7) from before is gone.
    end->setPosition({5, 4}, false);
    EXPECT_EQ(end->position(true), (TmpPoint{5, 4}));
    // The bounds are worked out again because the move marked the segment dirty; the moved end
    // point is now their far corner.
    const FRectF b = s->bounds();
    EXPECT_EQ(b.x1, 5);
    EXPECT_EQ(b.y1, 4);

    // swap() exchanges the stored position with the current one. Stored is (5, 4): the first swap
    // brings it back and keeps (9, 9), the second returns to (9, 9), the third ends at (5, 4)
    // again.
    std::unique_ptr<Pt::Storage> memento(end->createStorage());
    end->setPosition({9, 9}, false);
    memento->swap();
    EXPECT_EQ(end->position(), (TmpPoint{5, 4}));
    memento->swap();
    memento->swap();
    EXPECT_EQ(end->position(), (TmpPoint{5, 4}));

    EXPECT_TRUE(s->pts[1]->isControlPt());
    EXPECT_FALSE(s->pts[0]->isControlPt());
    // Being a control point depends on the slot a point fills in a segment; without a segment the
    // answer is false.
    Pt loose({0, 0});
    EXPECT_FALSE(loose.isControlPt());
}

TEST(Pt, AnchorsControlsAndTiedHandles) {
    Basis path;
    UnitBez* a = addSegment(path, {0, 0}, {1, 1}, {2, 1}, {3, 0});
    UnitBez* b = addSegment(path, {3, 0}, {4, -1}, {5, -1}, {6, 0}, a);
    // A point that is control 1 of one segment and control 2 of another.
    Pt shared({0, 0});
    UnitBez first(a->pts[0], &shared, nullptr, a->pts[3]);
    UnitBez second(b->pts[0], nullptr, &shared, b->pts[3]);
    Array<Pt*> anchors;
    // Control 1 belongs to the start anchor of its segment and control 2 to the end anchor, so the
    // shared point yields one anchor from each: the start of first and the end of second.
    shared.anchorsOf(anchors);
    ASSERT_EQ(anchors.count, 2);
    EXPECT_EQ(anchors[0], a->pts[0]);
    EXPECT_EQ(anchors[1], b->pts[3]);
    // Emptying the filled slots takes first and second off the user lists of these points, so the
    // lookups below meet only a and b.
    first.setPt(0, nullptr, false);
    first.setPt(1, nullptr, false);
    first.setPt(3, nullptr, false);
    second.setPt(0, nullptr, false);
    second.setPt(2, nullptr, false);
    second.setPt(3, nullptr, false);

    Array<Pt*> controls;
    a->pts[3]->controlsOf(controls);
    ASSERT_EQ(controls.count, 2);
    EXPECT_EQ(controls[0], a->pts[2]);
    EXPECT_EQ(controls[1], b->pts[1]);

    // The end control of a is tied through the shared anchor to the start control of b.
    Array<Pt*> tied;
    // The result comes in pairs, one for each segment at the anchor: the anchor, then the control
    // tied there or null. Here a gives (anchor, null) and b gives (anchor, its control 1).
    a->pts[2]->collectTied(tied, true);
    ASSERT_EQ(tied.count, 4);
    EXPECT_EQ(tied[0], a->pts[3]);
    EXPECT_EQ(tied[1], nullptr);  // a itself
    EXPECT_EQ(tied[2], a->pts[3]);
    EXPECT_EQ(tied[3], b->pts[1]);
    // Without smoothStart the start of b is a corner: its pair stays in the list, but the control
    // in it becomes null.
    b->smoothStart = 0;
    tied.clear();
    a->pts[2]->collectTied(tied, true);
    EXPECT_EQ(tied[3], nullptr);
}

TEST(UnitBez, SetPtHitTestsAndSplit) {
    Basis path;
    UnitBez* s = addLine(path, {0, 0}, {10, 0});
    Pt* old = s->pts[3];
    Pt* other = new Pt({20, 0});
    // The path owns the new point from here on, whether or not the segment uses it.
    path.insert(other);
    std::unique_ptr<Undo> record(s->setPt(3, other, true));
    // setPt moves the segment from the user list of the old point to that of the new one; the
    // record has to move it back, or lookups through the users would go wrong after an undo.
    EXPECT_EQ(old->userCount(), 0);
    EXPECT_EQ(other->userCount(), 1);
    record->apply();
    EXPECT_EQ(s->pts[3], old);
    EXPECT_EQ(old->userCount(), 1);
    EXPECT_EQ(other->userCount(), 0);

    struct Case {
        TmpPoint p;
        float tolerance;
        bool hit;
    } hits[] = {{{5, 0}, 0, true}, {{5, 0.5f}, 0, false}, {{5, 1}, 1, true}, {{12, 0}, 1, false}};
    // The line runs along y = 0 from 0 to 10. A distance equal to the tolerance still hits, as (5,
    // 1) with 1 shows; (12, 0) lies 2 past the end and misses with 1.
    for (const Case& c : hits)
        EXPECT_EQ(s->hitTest(c.p, c.tolerance), c.hit) << c.p.x << "," << c.p.y;
    FRectF r;
    // The first rectangle straddles the line, the second starts 1 away from it, and a default one
    // meets nothing.
    EXPECT_TRUE(s->intersectsRect(r.set({4, -1}, {6, 1}, false)));
    EXPECT_FALSE(s->intersectsRect(r.set({4, 1}, {6, 2}, false)));
    EXPECT_FALSE(s->intersectsRect(FRectF()));

    float v[7];
    // Halving 0, 0, 8, 8 gives the midpoints 0, 4, 8, then 2, 6, then 4. The seven values are both
    // halves in a row, 0 0 2 4 and 4 6 8 8, with the middle 4 written once.
    splitBezierAt(0.5f, 0, 0, 8, 8, v);  // the middle of an S: 4 at t = 0.5
    const float want[7] = {0, 0, 2, 4, 6, 8, 8};
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(v[i], want[i]) << i;

    auto outline = s->makeOutline(false);
    EXPECT_EQ(outline->kind(), 9);
    EXPECT_EQ(outline->points.count, 4);
}

TEST(Chains, WalksReverseAndReach) {
    Basis path;
    UnitBez* a = addLine(path, {0, 0}, {1, 0});
    UnitBez* b = addLine(path, {1, 0}, {1, 1}, a);
    UnitBez* c = addLine(path, {1, 1}, {0, 0}, b);
    EXPECT_EQ(c->chainStart(), a);
    // The search runs backwards along chainPrev and does not count the segment it starts from: c
    // finds a and b but not itself, and a finds nothing before it.
    EXPECT_TRUE(c->chainReaches(a));
    EXPECT_TRUE(c->chainReaches(b));
    EXPECT_FALSE(c->chainReaches(c));
    EXPECT_FALSE(a->chainReaches(c));

    // Close the ring, then reverse it twice.
    c->chainNext = a;
    a->chainPrev = c;
    // A ring has no first segment, so the walk must stop once it is back where it began and return
    // that segment.
    EXPECT_EQ(b->chainStart(), b);
    const std::string before = describePath(path);
    // Called on b, it turns the whole ring: a had b after it and c before it and now has them the
    // other way round, and its points run from (1, 0) to (0, 0).
    std::unique_ptr<Undo> record(b->reverseChain(true));
    EXPECT_EQ(a->chainNext, c);
    EXPECT_EQ(a->chainPrev, b);
    EXPECT_EQ(a->pts[0]->position(), (TmpPoint{1, 0}));
    EXPECT_NE(describePath(path), before);
    record->apply();
    EXPECT_EQ(describePath(path), before);
}

TEST(Activation, ExclusiveAndItsRecords) {
    Basis path;
    UnitBez* s = addLine(path, {0, 0}, {10, 0});
    Pt* anchor = s->pts[0];
    // No record is wanted here; deleting the result drops one if it came back, and deleting null
    // does nothing.
    delete path.activate(s, false, false);

    std::unique_ptr<Undo> records(path.activate(anchor, true, true));
    auto* list = static_cast<UndoAry*>(records.get());
    // Making the anchor the only active object takes two steps, s out and then the anchor in.
    // Undoing runs them backwards, so the anchor leaves first and s returns.
    ASSERT_EQ(list->count, 2);
    EXPECT_NE(dynamic_cast<UndoActiveDel*>(list->data[0]), nullptr);
    EXPECT_NE(dynamic_cast<UndoActive*>(list->data[1]), nullptr);
    ASSERT_EQ(path.active.count, 1);
    EXPECT_EQ(path.active[0], anchor);
    records->apply();
    ASSERT_EQ(path.active.count, 1);
    EXPECT_EQ(path.active[0], s);

    std::unique_ptr<Undo> again(path.activate(s, true, true));
    // s is already the only active object, so there is nothing to record; the list comes back
    // empty, not null.
    EXPECT_EQ(static_cast<UndoAry*>(again.get())->count, 0);
    EXPECT_TRUE(path.guidesDirty);

    Basis empty;
    std::unique_ptr<Undo> all(empty.deactivateAll(true));
    // Even with nothing active the caller gets a record and not null.
    EXPECT_NE(all, nullptr);
}

TEST(Activation, HitTests) {
    Basis path;
    UnitBez* low = addSegment(path, {0, 0}, {5, 0}, {5, 0}, {10, 0});
    UnitBez* high = addLine(path, {0, 0.5f}, {10, 0.5f});
    EXPECT_EQ(path.anchorAt({5, 0}, 1), nullptr) << "control points are not anchors";
    // Both end anchors lie within 0.5, the one of low at 0.2 and the one of high at 0.3. The later
    // segment wins although the other is nearer.
    EXPECT_EQ(path.anchorAt({10, 0.2f}, 0.5f), high->pts[3]) << "the newest first";
    EXPECT_EQ(path.unitAt({5, 0.3f}, 1), high);
    // Below the lines only low is in reach: it is 0.8 away, high 1.3.
    EXPECT_EQ(path.unitAt({5, -0.8f}, 1), low);
    EXPECT_EQ(path.unitAt({5, 5}, 1), nullptr);
    delete path.activate(low, false, false);
    // rebuildSelectionSets() does nothing while this flag is clear, and the selected lookups below
    // read the sets it fills.
    path.guidesDirty = 1;
    path.rebuildSelectionSets();
    // At this place unitAt found high; the selected lookup passes over it because only low is
    // active.
    EXPECT_EQ(path.selectedUnitAt({5, 0.3f}, 1), low);
    // The end anchor counts as selected through its segment, without being activated itself.
    EXPECT_EQ(path.selectedPointAt({10, 0}, 0.1f), low->pts[3]);
}

TEST(UndoAry, ToggleOrderAndMerging) {
    std::string log;
    UndoAry list;
    list.add(new Step(log, 'a'));
    // A null is accepted and leaves no trace in the log, so a caller may add the result of an edit
    // that recorded nothing.
    list.add(nullptr);
    list.add(new Step(log, 'b'));
    list.add(new Step(log, 'c'));
    list.apply();
    list.apply();
    list.apply();
    // The direction turns with each apply: cba undoes, abc redoes, cba undoes again. Later steps
    // may build on earlier ones, so undo has to start from the last.
    EXPECT_EQ(log, "cbaabccba");

    Basis path;
    auto moveList = [&](int moves) {
        auto* l = new UndoAry;
        for (int i = 0; i < moves; ++i) l->add(new UndoMove(&path, {1, 1}));
        return std::unique_ptr<UndoAry>(l);
    };
    UndoAry empty;
    UndoMove single(&path, {1, 0});
    // An empty list accepts a first record; after that, what counts is whether its last entry and
    // the newcomer are both moves.
    EXPECT_TRUE(empty.canMerge(&single));
    EXPECT_FALSE(empty.canMerge(nullptr));
    auto endsInMove = moveList(1);
    EXPECT_TRUE(endsInMove->canMerge(&single));
    EXPECT_TRUE(endsInMove->canMerge(moveList(1).get()));
    // A list is taken as a move only if it holds a single one; two moves are refused.
    EXPECT_FALSE(endsInMove->canMerge(moveList(2).get()));
    UndoGuideDirty other(&path);
    EXPECT_FALSE(endsInMove->canMerge(&other));
    // merge() does not ask canMerge() itself: it takes the list refused above and owns it from
    // here. One move and two more make three entries.
    endsInMove->merge(moveList(2).release());
    EXPECT_EQ(endsInMove->count, 3);
}

// Each edit, undone and redone, leaves the path as it was.
TEST(PathUndo, EditsToggleBackExactly) {
    struct Case {
        const char* name;
        std::function<Undo*(Basis&, std::vector<Base*>&)> edit;
    };
    // The numbers index the objects in the order they were inserted: 0 to 3 are the points of the
    // first segment, 4 is that segment, 5 to 7 are the new points of the second and 8 is the
    // second. Number 3 is the anchor they share.
    const std::vector<Case> cases = {
        {"insert",
         [](Basis& p, std::vector<Base*>&) {
             return p.insert(new Pt({4, 4}), true, true);
         }},
        {"remove a shared anchor",
         [](Basis& p, std::vector<Base*>& o) { return p.removeCascade(o[3], true, true); }},
        {"remove a segment",
         [](Basis& p, std::vector<Base*>& o) { return p.removeCascade(o[8], true, true); }},
        {"activate", [](Basis& p, std::vector<Base*>& o) { return p.activate(o[4], true, true); }},
        {"move",
         [](Basis& p, std::vector<Base*>&) {
             // UndoMove describes a move already made, so the points are moved first; its first
             // apply then takes the move back.
             p.moveActive({3, 4});
             return new UndoMove(&p, {3, 4});
         }},
        {"transform",
         [](Basis& p, std::vector<Base*>&) {
             return p.transform(false, true, false, 2, 1, 0.3f, nullptr, nullptr, true, true);
         }},
        {"reverse",
         [](Basis&, std::vector<Base*>& o) {
             return static_cast<UnitBez*>(o[8])->reverseChain(true);
         }},
        {"cut the chain",
         [](Basis&, std::vector<Base*>& o) {
             auto* s = static_cast<Unit*>(o[4]);
             // The record is made before the cut, while the link it has to restore is still there.
             Undo* r = new UndoChainCut(s, true);
             s->cutAfter();
             return r;
         }},
        {"unlink from the chain",
         [](Basis&, std::vector<Base*>& o) {
             // This record stands for an insertion into the chain, so applying it takes the
             // segment out. With linked at 0 it counts as out, and the next apply links it again.
             auto* r = new UndoChainIns(static_cast<Unit*>(o[8]), true);
             r->apply();
             r->linked = 0;
             return r;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Basis path;
        UnitBez* a = addLine(path, {0, 0}, {10, 0});
        addSegment(path, {10, 0}, {12, 3}, {15, 3}, {20, 0}, a);
        delete path.activate(a->pts[0], false, false);
        std::vector<Base*> objects = listOf(path);
        const std::string before = describePath(path);
        // Declared after the path and so destroyed before it: a record may still own an object
        // that the last apply took out.
        std::unique_ptr<Undo> record(c.edit(path, objects));
        ASSERT_NE(record, nullptr);
        const std::string after = describePath(path);
        record->apply();
        EXPECT_EQ(describePath(path), before);
        record->apply();
        EXPECT_EQ(describePath(path), after);
        // A third toggle shows that redoing left the record ready to undo again.
        record->apply();
        EXPECT_EQ(describePath(path), before);
    }
}

TEST(PathUndo, InsertionRecordOwnsItsObjectOnlyWhileOut) {
    int32_t alive = 0;  // outlives the path, whose objects count down at its end
    Basis path;
    struct Counted : Pt {
        explicit Counted(int32_t& n) : n(n) { ++n; }
        ~Counted() override { --n; }
        int32_t& n;
    };
    {
        // The temporary record is the only owner once the point is out, so its end must delete the
        // point and bring the count back to 0.
        std::unique_ptr<Undo> r(path.insert(new Counted(alive), true, true));
        r->apply();  // out of the path: the record owns it
    }
    EXPECT_EQ(alive, 0);
    { std::unique_ptr<Undo> r(path.insert(new Counted(alive), true, true)); }
    EXPECT_EQ(alive, 1);  // still in the path, which owns it
}

TEST(PathUndo, MoveRecordRunsBothWays) {
    Basis path;
    UnitBez* s = addLine(path, {0, 0}, {10, 0});
    delete path.activate(s->pts[3], false, false);
    path.moveActive({3, 4});
    EXPECT_EQ(s->pts[3]->position(), (TmpPoint{13, 4}));
    // The record is built by hand after the move and holds only the offset: the first apply
    // subtracts (3, 4) from the active points, the next adds it again.
    UndoMove record(&path, {3, 4});
    record.apply();
    EXPECT_EQ(s->pts[3]->position(), (TmpPoint{10, 0}));
    EXPECT_EQ(s->pts[2]->position(), (TmpPoint{10, 0})) << "its control point moves with it";
    record.apply();
    EXPECT_EQ(s->pts[3]->position(), (TmpPoint{13, 4}));
}

}  // namespace
