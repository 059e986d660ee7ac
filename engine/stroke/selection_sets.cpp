// The derived selection sets of a path, its edit outlines and the dependents walk.

#include "engine/stroke/path_ops.h"

namespace JQ::FStroke {

namespace {

// A point that is a control point of some other segment is left out as well. Nothing filters
// repeats, so two segments sharing an anchor add it twice.
void selAnchorsOf(const Base* segment, Array<Base*>& out) {
    Array<Pt*> points;
    segment->collectPts(points);
    for (Pt* p : points)
        if (!p->isControlPt()) out.add(p);
}

bool selAddOnce(Array<Base*>& set, Base* o) {
    if (arrayHas(set, o)) return false;
    set.add(o);
    return true;
}

}  // namespace

// With viaPoint a point stands for the segments that use it; anything else must be a segment
// itself or it gives nothing. Each walk ends at a null link or, on a closed chain, on coming back
// to its first segment, and a chain reached from two users is listed once.
void collectChains(Base& object, Array<Unit*>& out, bool viaPoint) {
    Array<Base*> starts;
    if (viaPoint && object.isPt())
        object.collectUsers(starts);
    else
        starts.add(&object);
    for (Base* s : starts) {
        if (!s || !s->isUnit()) continue;
        Unit* first = static_cast<Unit*>(s)->chainStart();
        for (Unit* u = first; u;) {
            out.addUnique(u, false);
            u = u->chainNext;
            if (u == first) break;
        }
    }
}

// Lists the farthest dependents first and the direct ones last, without the object itself unless a
// link leads back to it. No record of visited objects is kept, so users and holders must not form
// a cycle or the recursion would not end.
void collectDependents(const Base& object, Array<Base*>& out) {
    Array<Base*> direct;
    object.collectUsers(direct);
    object.collectHolders(direct);
    for (Base* m : direct) {
        Array<Base*> further;
        m->collectUsers(further);
        m->collectHolders(further);
        for (Base* f : further) collectDependents(*f, out);
        for (Base* f : further) out.addUnique(f, false);
    }
    for (Base* m : direct) out.addUnique(m, false);
}

// Does nothing and returns false while guidesDirty is clear. The sets are filled in a fixed order
// because later ones are defined by what earlier ones already contain.
bool Basis::rebuildSelectionSets() {
    if (!guidesDirty) return false;
    for (Array<Base*>* set : {&activeUnits, &wholeUnits, &activePoints, &unitAnchors, &chainUnits,
                              &chainAnchors, &shownHandles})
        set->clear();
    for (Base* o : active) {
        if (o->isUnit()) activeUnits.add(o);
        if (o->isPt()) activePoints.add(o);
    }
    // A segment counts as whole when all its anchors are selected, even if it is not selected
    // itself: with anchors A and B, A alone is not enough, while A and B reach it twice and add it
    // once.
    for (Base* p : activePoints) {
        Array<Base*> segments;
        p->collectUsers(segments);
        for (Base* s : segments) {
            if (!s->isUnit()) continue;
            Array<Base*> anchors;
            selAnchorsOf(s, anchors);
            bool whole = true;
            for (Base* a : anchors) whole = whole && arrayHas(activePoints, a);
            if (whole) selAddOnce(wholeUnits, s);
        }
    }
    for (Base* s : activeUnits) selAnchorsOf(s, unitAnchors);
    for (Base* o : active) {
        Array<Unit*> chains;
        collectChains(*o, chains, true);
        for (Unit* u : chains)
            if (!arrayHas(activeUnits, static_cast<Base*>(u)) &&
                !arrayHas(wholeUnits, static_cast<Base*>(u)))
                selAddOnce(chainUnits, u);
    }
    // Anchors of selected segments are already in unitAnchors and those of whole segments are all
    // selected, so what gets added comes from the rest of the chains.
    for (const Array<Base*>* set : {&activeUnits, &wholeUnits, &chainUnits})
        for (Base* s : *set) {
            Array<Base*> anchors;
            selAnchorsOf(s, anchors);
            for (Base* a : anchors)
                if (!arrayHas(activePoints, a) && !arrayHas(unitAnchors, a))
                    selAddOnce(chainAnchors, a);
        }
    // The end passed is the neighbour's far anchor: 0 for a segment before the place in question,
    // 3 for one after it. A missing neighbour hides nothing.
    auto touched = [this](Unit* neighbour, int32_t end) {
        if (!neighbour) return false;
        return isActive(neighbour) || isActive(neighbour->pt(end));
    };
    // For segments A-B and B-C with only B selected, both handles at B are shown, each found from
    // both segments but added once. Selecting C too hides both handles of B-C, while the one of
    // A-B at B stays.
    for (Base* p : activePoints) {
        Array<Base*> segments;
        p->collectUsers(segments);
        for (Base* o : segments) {
            if (o->kind() != kindUnitBez) continue;
            auto* s = static_cast<UnitBez*>(o);
            // Each side's handle hides when the segment on that side is selected or reaches
            // a selected anchor: handles inside a selected run are not shown.
            if (s->pts[0] == p) {
                Unit* r = s->chainPrev;
                if (!touched(s, 3) && s->pts[1]) selAddOnce(shownHandles, s->pts[1]);
                if (r && !touched(r, 0) && r->pt(2)) selAddOnce(shownHandles, r->pt(2));
            } else if (s->pts[3] == p) {
                Unit* n = s->chainNext;
                if (!touched(s, 0) && s->pts[2]) selAddOnce(shownHandles, s->pts[2]);
                if (n && !touched(n, 3) && n->pt(1)) selAddOnce(shownHandles, n->pt(1));
            }
        }
    }
    // A selected segment shows its own handles, each hidden only by the neighbour at that end, so
    // an open end keeps its handle.
    for (Base* o : activeUnits) {
        if (o->kind() != kindUnitBez) continue;
        auto* u = static_cast<UnitBez*>(o);
        if (!touched(u->chainPrev, 0) && u->pts[1]) selAddOnce(shownHandles, u->pts[1]);
        if (!touched(u->chainNext, 3) && u->pts[2]) selAddOnce(shownHandles, u->pts[2]);
    }
    guidesDirty = 0;
    return true;
}

// Reads shownHandles as it stands, so rebuildSelectionSets has to run first. Strokes are appended
// to out as plain pointers that are not freed here.
void Basis::buildOutlines(Array<GStroke*>& out) const {
    Array<Base*> g;
    auto addDependents = [&g](Base* a) {
        Array<Base*> direct;
        a->collectUsers(direct);
        a->collectHolders(direct);
        for (Base* d : direct) {
            Array<Base*> deps;
            collectDependents(*d, deps);
            for (Base* x : deps) g.addUnique(x, false);
            g.addUnique(d, false);
        }
    };
    for (Base* a : active) {
        g.add(a);
        addDependents(a);
    }
    // A chain neighbour not yet listed is added alone; one already listed brings in its dependents
    // instead.
    for (Base* a : active)
        for (Unit* n : {a->chainPrev, a->chainNext}) {
            if (!n) continue;
            if (!arrayHas(g, static_cast<Base*>(n)))
                g.add(n);
            else
                addDependents(n);
        }
    for (Base* o : g)
        if (o->kind() == kindUnitBez)
            out.add(static_cast<UnitBez*>(o)->makeOutline(true).release());
    // Anchors are collected once and marked last: two handles on one anchor give two lines, two
    // handle marks and a single anchor mark.
    Array<Pt*> remembered;
    for (Base* h : shownHandles) {
        auto* c = static_cast<Pt*>(h);
        Array<Pt*> anchors;
        c->anchorsOf(anchors);
        for (Pt* a : anchors) {
            out.add(new GStrokeLine(a->position(true), c->position(true)));
            out.add(GStrokeRect::makeHandle(c->position(true), 1, -1).release());
            remembered.addUnique(a, false);
        }
    }
    for (Pt* a : remembered) out.add(GStrokeRect::makeHandle(a->position(true), 1, -1).release());
}

}  // namespace JQ::FStroke
