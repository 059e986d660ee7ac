// Path-wide operations: transform, drag constraint, text fitting, cascading removal, segment
// copies, selection sets, handles and their differences.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/stroke/path_ops.h"
#include "path_fixture.h"

namespace {

using namespace path_test;

// Text of a fixed width for fitting.
class FixedText : public AttrString {
  public:
    FixedText(float w, int32_t align, int32_t dir) : width(w), align(align), dir(dir) {}
    int32_t alignment() const override { return align; }
    int32_t direction() const override { return dir; }
    // Both widths are the same and there is one glyph, so the fitting tests depend on a single
    // number.
    int32_t measure(float& w, int32_t& glyphs, float& plain) const override {
        w = plain = width;
        glyphs = 1;
        return 1;
    }
    // Scaling by more than 1 widens the text by the smaller factor, as the stored texts do.
    AttrString* transformed(bool, bool, float sx, float sy, float, const TmpPoint*,
                            const TmpPoint*) const override {
        // Null means that no copy is needed and the segment keeps the text it has.
        if (sx == 1.0f && sy == 1.0f) return nullptr;
        return new FixedText(width * std::min(sx, sy), align, dir);
    }
    float width;
    int32_t align, dir;
};

TEST(Transform, TurnFlipScaleAboutACentre) {
    struct Case {
        const char* name;
        bool flipX;
        float scaleX, angle;
        TmpPoint want;
    } cases[] = {
        {"a quarter turn", false, 1, static_cast<float>(M_PI / 2), {0, -10}},
        {"flipped", true, 1, 0, {-10, 0}},
        {"scaled", false, 2, 0, {20, 0}},
    };
    for (const Case& c : cases) {
        Basis path;
        Pt* p = new Pt({10, 0});
        path.insert(p);
        const TmpPoint centre{0, 0};
        // No undo is asked for, so null comes back although the point has moved.
        Undo* record = path.transform(false, c.flipX, false, c.scaleX, 1, c.angle, nullptr, &centre,
                                      false, false);
        EXPECT_EQ(record, nullptr);
        EXPECT_NEAR(p->position().x, c.want.x, 1e-5) << c.name;
        EXPECT_NEAR(p->position().y, c.want.y, 1e-5) << c.name;
    }
    // Without a centre: the centre of the points' box (inclusive edges); undo puts them back.
    Basis path;
    UnitBez* s = addLine(path, {0, 0}, {9, 9});
    std::unique_ptr<Undo> record(
        path.transform(false, true, true, 1, 1, 0, nullptr, nullptr, true, false));
    // The box around 0 to 9 with inclusive edges spans 0 to 10, so its centre is 5. Flipped about
    // it, 0 becomes 10 and 9 becomes 1.
    EXPECT_EQ(s->pts[0]->position(), (TmpPoint{10, 10}));
    EXPECT_EQ(s->pts[3]->position(), (TmpPoint{1, 1}));
    record->apply();
    EXPECT_EQ(s->pts[0]->position(), (TmpPoint{0, 0}));
    EXPECT_EQ(s->pts[3]->position(), (TmpPoint{9, 9}));
}

TEST(Transform, TextsTakeTheirTransformedCopiesWithUndo) {
    Basis path;
    UnitBez* s = addLine(path, {0, 0}, {10, 0});
    auto* text = new FixedText(10, 0, 0);
    // The path owns the text; the segment only refers to it through its attribute slot.
    path.insert(text);
    s->setAttr(text, 0);
    const TmpPoint origin{0, 0};
    // Scaled 3 x 2 about the origin: the segment is 30 long, the text 20 wide.
    std::unique_ptr<Undo> record(
        path.transform(false, false, false, 3, 2, 0, nullptr, &origin, true, true));
    ASSERT_NE(record, nullptr);
    ASSERT_NE(s->attrs[0], text);
    // 10 times the smaller factor 2 gives 20, while the segment grows by the factor 3 along x.
    EXPECT_FLOAT_EQ(static_cast<FixedText*>(s->attrs[0])->width, 20);
    // The copy has to belong to the path as the first text does.
    EXPECT_EQ(s->attrs[0]->owner, &path);
    EXPECT_EQ(s->pts[3]->position(), (TmpPoint{30, 0}));
    record->apply();
    // Undo puts back the same text object and not an equal one, so other references to it stay
    // good.
    EXPECT_EQ(s->attrs[0], text);
    EXPECT_EQ(s->pts[3]->position(), (TmpPoint{10, 0}));
    // Without attributes, or at scale 1, the text stays.
    delete path.transform(false, false, false, 2, 2, 0, nullptr, &origin, true, false);
    // The last argument is false, so the points are scaled but the attributes are left alone.
    EXPECT_EQ(s->attrs[0], text);
    // A turn alone leaves both factors at 1, for which this text returns no copy.
    delete path.transform(false, false, false, 1, 1, 0.5f, nullptr, &origin, true, true);
    EXPECT_EQ(s->attrs[0], text);
}

// An attribute that is not a text, with a transformed copy of its own.
class ScaledMark : public Attr {
  public:
    explicit ScaledMark(float f) : factor(f) {}
    int32_t kind() const override { return 600; }
    void write(ARCBase& /*arc*/) const override {}
    Attr* transformed(bool, bool, float sx, float, float, const TmpPoint*,
                      const TmpPoint*) const override {
        // Unlike the text above it always returns a copy, even at scale 1, and uses only the x
        // factor.
        return new ScaledMark(factor * sx);
    }
    float factor;
};

TEST(Transform, EveryAttributeIsAskedForItsTransformedCopy) {
    Basis path;
    UnitBez* s = addLine(path, {0, 0}, {10, 0});
    auto* mark = new ScaledMark(1);
    path.insert(mark);
    s->setAttr(mark, 0);
    const TmpPoint origin{0, 0};
    std::unique_ptr<Undo> record(
        path.transform(false, false, false, 3, 1, 0, nullptr, &origin, true, true));
    ASSERT_NE(s->attrs[0], mark);
    // The kind is checked before the cast below, which would be wrong for another attribute type.
    ASSERT_EQ(s->attrs[0]->kind(), 600);
    EXPECT_FLOAT_EQ(static_cast<ScaledMark*>(s->attrs[0])->factor, 3);
    record->apply();
    EXPECT_EQ(s->attrs[0], mark);
}

TEST(ConstrainDrag, AxesAndDiagonals) {
    struct Case {
        TmpPoint p;
        bool diagonals, axes;
        TmpPoint want;
    } cases[] = {
        {{10, 3}, true, true, {10, 0}},       {{10, 6}, true, true, {6, 6}},
        {{2, 10}, true, true, {0, 10}},       {{5, 5}, false, true, {0, 5}},
        {{-10, 6}, true, true, {-6, 6}},      {{10, -3}, true, false, {3, -3}},
        {{7.9f, 3.2f}, false, false, {7, 3}}, {{6, 5}, false, true, {6, 0}},
    };
    // A diagonal takes the smaller of the two distances and keeps both signs: (-10, 6) gives (-6,
    // 6). An axis keeps the larger distance and clears the other; at a tie, as for (5, 5), y is
    // kept. With neither allowed the fractions are just cut off: (7.9, 3.2) gives (7, 3).
    for (const Case& c : cases) {
        const TmpPoint got = constrainDrag({0, 0}, c.p, c.diagonals, c.axes);
        EXPECT_EQ(got, c.want) << c.p.x << "," << c.p.y << " " << c.diagonals << c.axes;
    }
    // What counts is the distance from the start: 10 by 3 is held to the x axis as in the first
    // case, and the result is again in whole numbers.
    EXPECT_EQ(constrainDrag({0.5f, 0.5f}, {10.5f, 3.5f}, true, true), (TmpPoint{10, 0}));
}

TEST(FitToText, LoneStraightSegmentsGrowToTheText) {
    struct Case {
        const char* name;
        TmpPoint end;
        float width;
        int32_t align, dir;
        TmpPoint want;
    } cases[] = {
        {"left-aligned 25 wide", {10, 0}, 25, 0, 0, {25, 0}},
        {"longer than the text", {30, 0}, 25, 0, 0, {30, 0}},
        {"spread text keeps its length", {10, 0}, 25, 3, 0, {10, 0}},
        {"along its own direction", {0, 10}, 20, 0, 0, {0, 20}},
        {"zero length, vertical text", {0, 0}, 7, 0, 4, {0, 7}},
    };
    for (const Case& c : cases) {
        Basis path;
        UnitBez* s = addLine(path, {0, 0}, c.end);
        auto* text = new FixedText(c.width, c.align, c.dir);
        path.insert(text);
        s->setAttr(text, 0);
        std::unique_ptr<Undo> record(s->fitToText(true));
        // A record comes back even where the length stays as it was, as for the longer segment and
        // the spread text.
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(s->pts[3]->position(), c.want) << c.name;
        // The second control point has to follow the end anchor, or the segment would no longer be
        // straight.
        EXPECT_EQ(s->pts[2]->position(), c.want) << c.name;
        record->apply();
        EXPECT_EQ(s->pts[3]->position(), c.end) << c.name;
    }
    Basis path;
    UnitBez* curved = addSegment(path, {0, 0}, {1, 1}, {9, 1}, {10, 0});
    auto* text = new FixedText(25, 0, 0);
    path.insert(text);
    curved->setAttr(text, 0);
    // The control points lie off the line between the anchors, so this is not a straight segment:
    // nothing is fitted and there is no record.
    EXPECT_EQ(curved->fitToText(true), nullptr);
}

TEST(RemoveCascade, SegmentsTakeTheirPointsAlong) {
    {
        Basis path;
        UnitBez* s = addLine(path, {0, 0}, {10, 0});
        std::unique_ptr<Undo> record(path.removeCascade(s, true, true));
        // Nothing else uses the four points, so they go with the segment and the path is empty.
        EXPECT_TRUE(path.emptyList());
    }
    {
        Basis path;
        UnitBez* a = addLine(path, {0, 0}, {10, 0});
        UnitBez* b = addLine(path, {10, 0}, {20, 0}, a);
        Pt* shared = a->pts[3];
        std::unique_ptr<Undo> record(path.removeCascade(b, true, true));
        // Of nine objects b takes four along: itself, its two control points and its far end. The
        // anchor it shares with a stays, since a still uses it.
        EXPECT_EQ(listOf(path).size(), 5u);
        EXPECT_EQ(shared->owner, &path);
        // The link to the removed segment must be cleared, or walks along the chain would run into
        // an object outside the path.
        EXPECT_EQ(a->chainNext, nullptr);
    }
    {
        // A closed chain of three reached through a shared anchor: every object once.
        Basis path;
        UnitBez* a = addLine(path, {0, 0}, {10, 0});
        UnitBez* b = addLine(path, {10, 0}, {5, 8}, a);
        UnitBez* c = addLine(path, {5, 8}, {0, 0}, b);
        // This closes the ring at a real shared anchor. The former end of c stays in the path
        // without a user.
        c->setPt(3, a->pts[0], false);
        c->chainNext = a;
        a->chainPrev = c;
        const size_t before = listOf(path).size();
        std::unique_ptr<Undo> record(path.removeCascade(a->pts[0], true, true));
        // Of 13 objects seven go: the anchor, a, c and the two control points of each. The sixth
        // one left is the former end of c, which no segment uses.
        EXPECT_EQ(listOf(path).size(), 6u);  // b and its points stay; a, c and their own go
        record->apply();
        EXPECT_EQ(listOf(path).size(), before);
    }
}

TEST(CopySegments, PointsStaySharedAndLinksStayInside) {
    Basis path;
    UnitBez* a = addLine(path, {0, 0}, {10, 0});
    UnitBez* b = addLine(path, {10, 0}, {20, 0}, a);
    Array<Base*> both, out;
    both.add(a);
    both.add(b);
    copySegments(both, out);
    // The points come first, then the segments: two segments have eight slots, but the anchor
    // between them is copied once.
    ASSERT_EQ(out.count, 7 + 2);
    auto* ca = static_cast<UnitBez*>(out[7]);
    auto* cb = static_cast<UnitBez*>(out[8]);
    EXPECT_EQ(ca->chainNext, cb);
    EXPECT_EQ(cb->chainPrev, ca);
    EXPECT_EQ(ca->pts[3], cb->pts[0]);
    EXPECT_NE(ca->pts[0], a->pts[0]);
    // Only the two copies use the new anchor; the segments they were made from are not among its
    // users.
    EXPECT_EQ(ca->pts[3]->userCount(), 2);
    // The copies were not inserted into a path, so nobody else deletes them.
    for (Base* o : out) delete o;

    Array<Base*> second, copy;
    second.add(b);
    copySegments(second, copy);
    ASSERT_EQ(copy.count, 5);
    // The predecessor of b was not among the segments to copy, so the link is dropped and does not
    // lead back to it.
    EXPECT_EQ(static_cast<Unit*>(copy[4])->chainPrev, nullptr);
    for (Base* o : copy) delete o;
}

// An open chain of four segments through anchors A0..A4.
struct OpenRun {
    Basis path;
    UnitBez* s[4];
    OpenRun() {
        s[0] = addSegment(path, {0, 0}, {1, 1}, {9, 1}, {10, 0});
        // Each segment starts at the end anchor of the one before, so its own first point is not
        // used. The anchors lie at x = 0, 10, 20, 30 and 40.
        for (int i = 1; i < 4; ++i) {
            const float x = 10.0f * i;
            s[i] = addSegment(path, {x, 0}, {x + 1, 1}, {x + 9, 1}, {x + 10, 0}, s[i - 1]);
        }
    }
    bool rebuild() {
        // Raised by hand, so the rebuild runs whether or not the change before it set the flag.
        path.guidesDirty = 1;
        return path.rebuildSelectionSets();
    }
};

bool holds(const Array<Base*>& set, const Base* o) {
    for (Base* b : set)
        if (b == o) return true;
    return false;
}

TEST(SelectionSets, AnchorsSegmentsAndHandles) {
    OpenRun run;
    auto* p = &run.path;
    EXPECT_FALSE(p->rebuildSelectionSets()) << "nothing to do while guidesDirty is clear";

    delete p->activate(run.s[1]->pts[3], false, false);  // the anchor between s1 and s2
    ASSERT_TRUE(run.rebuild());
    // A selected anchor shows the handles on its own side only: control 2 of the segment before it
    // and control 1 of the one after.
    ASSERT_EQ(p->shownHandles.count, 2);
    EXPECT_TRUE(holds(p->shownHandles, run.s[1]->pts[2]));
    EXPECT_TRUE(holds(p->shownHandles, run.s[2]->pts[1]));
    // None of the four segments is selected itself, so the whole run counts as the chain around
    // the anchor.
    EXPECT_EQ(p->chainUnits.count, 4);

    // With the next anchor selected too, s2 is whole and the handles between them are hidden.
    delete p->activate(run.s[2]->pts[3], false, false);
    run.rebuild();
    EXPECT_TRUE(holds(p->wholeUnits, run.s[2]));
    // A segment with both anchors selected is kept apart from one that was selected itself.
    EXPECT_FALSE(holds(p->activeUnits, run.s[2]));
    EXPECT_FALSE(holds(p->shownHandles, run.s[2]->pts[1]));
    EXPECT_FALSE(holds(p->shownHandles, run.s[2]->pts[2]));
    EXPECT_TRUE(holds(p->shownHandles, run.s[1]->pts[2]));
    EXPECT_TRUE(holds(p->shownHandles, run.s[3]->pts[1]));
    // s2 is listed as whole and no longer as part of the surrounding chain, which leaves three.
    EXPECT_EQ(p->chainUnits.count, 3);

    // Two selected segments meeting at an anchor list it twice.
    delete p->deactivateAll(false);
    delete p->activate(run.s[0], false, false);
    delete p->activate(run.s[1], false, false);
    run.rebuild();
    int32_t shared = 0;
    // The comparison counts as 0 or 1. The end of s0 is the start of s1, and each segment lists
    // its own anchors without looking for duplicates.
    for (Base* a : p->unitAnchors) shared += a == run.s[0]->pts[3];
    EXPECT_EQ(shared, 2);
    // The chain is followed to its far end, two segments beyond the selection.
    EXPECT_TRUE(holds(p->chainAnchors, run.s[3]->pts[3]));
}

TEST(Guides, RebuildCompareAndDiff) {
    OpenRun run;
    delete run.path.activate(run.s[1]->pts[3], false, false);
    Array<Guide*> oldGuides;
    run.path.guidesDirty = 1;
    run.path.rebuildGuides(oldGuides, false);
    // The anchor, two lines with their handles, and the hollow anchors of the chain.
    ASSERT_GE(oldGuides.count, 5);
    EXPECT_EQ(oldGuides[0]->kind(), 1);
    EXPECT_EQ(oldGuides[1]->kind(), 3);

    Array<FRectF> areas;
    Array<Guide*> same;
    // The clones are other objects with the same content, so an empty result shows that guides are
    // compared by value and not by address.
    for (Guide* g : oldGuides) same.add(g->clone());
    diffGuides(oldGuides, same, areas);
    EXPECT_EQ(areas.count, 0);

    // Moving the handle changes its line and square: one united area around old and new.
    run.s[1]->pts[2]->setPosition({18, 3}, false);
    Array<Guide*> newGuides;
    run.path.guidesDirty = 1;
    run.path.rebuildGuides(newGuides, false);
    diffGuides(oldGuides, newGuides, areas);
    ASSERT_EQ(areas.count, 1);
    // The area has to cover both places, the new one to draw the handle and the old one at (19, 1)
    // to wipe it.
    EXPECT_TRUE(areas[0].contains({18, 3}));
    EXPECT_TRUE(areas[0].contains({19, 1}));

    GuidePt filled(run.s[0]->pts[0], 1), hollow(run.s[0]->pts[0], 0), again(run.s[0]->pts[0], 1);
    // Two guides for the same point are equal only if the flag that fills them agrees too.
    EXPECT_TRUE(filled.equals(again));
    EXPECT_FALSE(filled.equals(hollow));
    GuideBez before(run.s[0]);
    run.s[0]->pts[1]->setPosition({2, 2}, false);
    GuideBez after(run.s[0]);
    EXPECT_FALSE(before.equals(after));
    // diffGuides() leaves all its guides to the caller, and the clones belong to the test as well.
    for (auto* set : {&oldGuides, &same, &newGuides})
        for (Guide* g : *set) delete g;
}

TEST(Guides, HandlesWithoutAnAnchorGetNoLine) {
    // A segment whose start anchor slot is empty (a reader refuses such a record; a segment
    // being built has one for a moment): its handles show, a line only from the end anchor.
    Basis path;
    auto* c0 = new Pt({3, -4});
    auto* c1 = new Pt({7, -4});
    auto* end = new Pt({10, 0});
    for (Pt* p : {c0, c1, end}) path.insert(p);
    auto* s = new UnitBez(nullptr, c0, c1, end);
    path.insert(s);
    delete path.activate(s, false, false);
    path.guidesDirty = 1;
    Array<Guide*> guides;
    path.rebuildGuides(guides, true);
    int32_t lines = 0;
    for (Guide* g : guides) {
        // Only guides of kind 3 are lines; the check has to come before the cast below.
        if (g->kind() != 3) continue;
        ++lines;
        const auto* line = static_cast<const GuideLine*>(g);
        EXPECT_EQ(line->anchor, end);
        EXPECT_EQ(line->control, c1);
    }
    EXPECT_EQ(lines, 1);
    for (Guide* g : guides) delete g;
    Array<GStroke*> outlines;
    path.buildOutlines(outlines);
    // Building the outlines must also cope with the empty slot.
    EXPECT_GT(outlines.count, 0);
    for (GStroke* o : outlines) delete o;
    Array<Pt*> anchors, controls;
    c0->anchorsOf(anchors);
    end->controlsOf(controls);
    // The anchor of c0 is the empty slot; it is left out and not listed as null, so callers can
    // use the entries unchecked.
    EXPECT_EQ(anchors.count, 0);
    ASSERT_EQ(controls.count, 1);
    EXPECT_EQ(controls[0], c1);
}

TEST(ChainPolylines, ControlPolygonsPerChain) {
    Basis path;
    UnitBez* a = addLine(path, {0, 0}, {10, 0});
    addLine(path, {10, 0}, {10, 10}, a);
    addLine(path, {50, 50}, {60, 50});
    TmpPolyPolygon all;
    EXPECT_TRUE(path.chainPolylines(all, -1));
    ASSERT_EQ(all.count, 2);
    // Two chained segments of four points share one anchor, which is written once: 4 + 3 = 7. The
    // lone segment has its 4.
    EXPECT_EQ(all[0].count, 7);
    EXPECT_EQ(all[1].count, 4);
    TmpPolyPolygon second;
    // The second argument picks one chain by its position in the path, and -1 takes them all; a
    // number past the last chain gives false.
    EXPECT_TRUE(path.chainPolylines(second, 1));
    ASSERT_EQ(second.count, 1);
    EXPECT_EQ(second[0][0], (TmpPoint{50, 50}));
    TmpPolyPolygon none;
    EXPECT_FALSE(path.chainPolylines(none, 2));

    // The views draw each segment's own flattened curve, its end point included.
    TmpPolyPolygon units;
    EXPECT_TRUE(path.unitPolygons(units, -1));
    // Here the count goes by segment and not by chain: three segments make three polygons, so the
    // indexes run from 0 to 2 and 3 is refused.
    ASSERT_EQ(units.count, 3);
    EXPECT_EQ(units[2][0], (TmpPoint{50, 50}));
    EXPECT_EQ(units[2][units[2].count - 1], (TmpPoint{60, 50}));
    TmpPolyPolygon one;
    EXPECT_TRUE(path.unitPolygons(one, 1));
    EXPECT_EQ(one.count, 1);
    EXPECT_FALSE(path.unitPolygons(one, 3));
}

}  // namespace
