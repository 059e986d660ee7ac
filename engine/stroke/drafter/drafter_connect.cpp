// The drafter's joins of open path ends, its control polygons and its text editing.

#include "engine/stroke/commands/undo_set_pt_in_place.h"
#include "engine/stroke/commands/undo_unit_bez_cnct.h"
#include "engine/stroke/drafter/drafter.h"
#include "engine/stroke/path_ops.h"
#include "engine/stroke/path_undo.h"

namespace JQ::FStroke {

namespace {

// The handle length factor of a bridge between two straight ends (float bits 0x3E8D6288).
constexpr float bridgeHandleFactor = 0.27614236f;

// An open end of a chain: the selected anchor, its only segment and where it sits on it.
struct ConnectEnd {
    Pt* anchor = nullptr;
    UnitBez* segment = nullptr;
    bool atStart = false;  // point 0 of a segment without chainPrev (else point 3, no chainNext)

    // The handle next to the open end: point 1 when the anchor is point 0, point 2 when it is
    // point 3.
    Pt* control() const { return segment->pts[atStart ? 1 : 2]; }
    Pt* otherAnchor() const { return segment->pts[atStart ? 3 : 0]; }
};

// Accepts a point only if exactly one Bezier segment uses it and the chain does not continue on
// that side. A handle, being point 1 or 2, matches neither test and is refused. The fields of end
// are meaningful only when the result is true.
bool connectEndOf(Base* o, ConnectEnd& end) {
    if (!o || o->kind() != kindPt || o->userCount() != 1) return false;
    Base* user = (*o->users)[0];
    if (!user || user->kind() != kindUnitBez) return false;
    end.anchor = static_cast<Pt*>(o);
    end.segment = static_cast<UnitBez*>(user);
    if (end.segment->pts[0] == o && !end.segment->chainPrev) {
        end.atStart = true;
        return true;
    }
    if (end.segment->pts[3] == o && !end.segment->chainNext) {
        end.atStart = false;
        return true;
    }
    return false;
}

}  // namespace

// The return value answers the test question only; a completed join also returns false. Both modes
// pass the same checks first, so a test changes neither the chains nor the undo group.
bool Drafter::connect(bool test, DocImageState* doc, bool curve) {
    if (!path) return false;
    refreshSelectionSets();
    // Exactly two points and no segment may be selected. Two ends of one and the same segment are
    // refused below, while the two ends of a longer chain may be joined, which closes it.
    if (path->activeUnits.count != 0 || path->activePoints.count != 2) return false;
    ConnectEnd e1, e2;
    if (!connectEndOf(path->activePoints[0], e1) || !connectEndOf(path->activePoints[1], e2) ||
        e1.segment == e2.segment)
        return false;
    if (test) return true;
    UnitBez* u1 = e1.segment;
    UnitBez* u2 = e2.segment;
    Pt* p1 = e1.anchor;
    Pt* p2 = e2.anchor;
    beginUndo(doc);
    const TmpPoint q1 = p1->position();
    const TmpPoint q2 = p2->position();
    if (q1 == q2) {
        emptySelection(true);
        // The join runs from u1 to u2, so p1 has to be the last point of u1 and p2 the first point
        // of u2.
        if (e1.atStart) addUndo(u1->reverseChain(true));
        // Tests the points as they are now instead of e2.atStart: if both ends belong to one
        // chain, the reversal above may already have turned u2. The chainReaches test keeps that
        // shared chain from being turned a second time.
        if (u2->pts[3] == p2 && !u1->chainReaches(u2)) addUndo(u2->reverseChain(true));
        addUndo(setPtInPlace(u2, 0, p1));
        // The record saves the flag in its constructor, so it must be made before the flag is
        // cleared; the same holds for u2 below.
        addUndo(new UndoUnitBezCnct(u1, 2));
        u1->smoothEnd = 0;
        addUndo(new UndoUnitBezCnct(u2, 1));
        u2->smoothStart = 0;
        // p2 goes only after u2 has taken p1 as its point 0; until then u2, its single user, still
        // refers to it.
        addUndo(path->removeCascade(p2, true, true));
        u1->chainNext = u2;
        u2->chainPrev = u1;
        addUndo(new UndoChainSet(u1, false));
        Array<Base*> users;
        p1->collectUsers(users);
        selectAmong(p1, users);
    } else {
        TmpPoint c1 = q1, c2 = q2;
        if (curve) {
            // Mirrors the end's handle through the anchor so the bridge leaves in the same
            // direction: an anchor at (10, 0) with its handle at (7, 0) gives (13, 0). Without
            // curve both handles stay on their anchors and the bridge is straight.
            c1 = q1 * 2.0f - e1.control()->position();
            c2 = q2 * 2.0f - e2.control()->position();
            if (c1 == q1 && c2 == q2) {
                // Both ends are straight: the handles continue them outward.
                const float reach = bridgeHandleFactor * (q1 - q2).length();
                // For q1 (0, 0), q2 (100, 0) and the other anchor of u1 at (-50, 0), reach is
                // about 27.6 and c1 becomes (27.6, 0), pointing away from the existing segment.
                c1 = q1 - (e1.otherAnchor()->position() - q1).unit() * reach;
                c2 = q2 - (e2.otherAnchor()->position() - q2).unit() * reach;
            }
        }
        auto* h1 = new Pt(c1);
        auto* h2 = new Pt(c2);
        insert(h1, true);
        insert(h2, true);
        auto* bridge = new UnitBez(p1, h1, h2, p2);
        addUndo(path->deactivateAll(true));
        if (e1.atStart) addUndo(u1->reverseChain(true));
        u1->chainNext = bridge;
        if (u2->pts[3] == p2 && !u1->chainReaches(u2)) addUndo(u2->reverseChain(true));
        u2->chainPrev = bridge;
        bridge->chainPrev = u1;
        bridge->chainNext = u2;
        // The bridge enters the path after its two handles and once its links to both neighbours
        // are set.
        insert(bridge, true);
        addUndo(path->activate(bridge, true, true));
    }
    endUndo();
    return false;
}

void Drafter::controlPolygons(TmpPolyPolygon& out) {
    if (!path) return;
    // The marks are cleared first because the loop skips visited segments. Nothing else here sets
    // them, so listing a chain once relies on chainPolyline marking the segments it walks.
    path->setVisited(0);
    for (Base* o : path->active) {
        Array<Base*> segments;
        if (o->isPt())
            o->collectUsers(segments);
        else
            segments.add(o);
        for (Base* s : segments) {
            if (s->kind() != kindUnitBez || static_cast<Unit*>(s)->visited) continue;
            auto* u = static_cast<Unit*>(s);
            chainPolyline(*u, out);
            // A chain whose start still has a predecessor is a ring, so its polygon is closed.
            out[out.count - 1].closed = u->chainStart()->chainPrev ? 1 : 0;
        }
    }
}

void Drafter::reEditText(DocImageState* doc) {
    if (!path) return;
    refreshSelectionSets();
    Array<UnitBez*> segments;
    Array<int32_t> textOf;  // per segment: its text's place in texts
    Array<Attr*> texts;
    for (const Array<Base*>* set : {&path->activeUnits, &path->wholeUnits, &path->chainUnits})
        for (Base* s : *set) {
            if (s->kind() != kindUnitBez) continue;
            auto* u = static_cast<UnitBez*>(s);
            Base* text = u->attrs[0];
            if (!text || text->kind() != kindAttrString) continue;
            // Looks the text up among those already found, so a shared one is offered once.
            // Segments A and B with text T1 and C with T2 give texts {T1, T2} and textOf {0, 0,
            // 1}.
            int32_t at = 0;
            while (at < texts.count && texts[at] != text) ++at;
            if (at == texts.count) texts.add(static_cast<Attr*>(text));
            segments.add(u);
            textOf.add(at);
        }
    if (texts.count == 0) return;
    // The host edits a copy of the list, leaving texts as the reference for its length. A refusal
    // or a shortened list ends the call before any undo group is opened.
    Array<Attr*> edited = texts;
    if (!askTextAttributes(edited) || edited.count < texts.count) return;
    Array<uint8_t> placed;
    for (int32_t i = 0; i < texts.count; ++i) placed.add(0);
    beginUndo(doc);
    for (int32_t i = 0; i < segments.count; ++i) {
        const int32_t k = textOf[i];
        Attr* text = edited[k];
        // A null entry leaves the segments of that text as they are.
        if (!text) continue;
        UnitBez* u = segments[i];
        // Made before setAttr replaces the attribute in slot 0, since the record has to see the
        // former one.
        addUndo(new UndoSetAttr(u, 0));
        if (!placed[k]) {
            // A text shared along a chain enters the path once.
            if (!text->owner) path->insert(text);
            placed[k] = 1;
        }
        u->setAttr(text, 0);
        addUndo(u->fitToText(true));
        path->invalidateViews(true);
        addUndo(new UndoGuideDirty(path));
    }
    endUndo();
}

}  // namespace JQ::FStroke
