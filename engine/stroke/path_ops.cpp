// Path-wide operations: transform, cascading removal, segment copies, handle rebuilds, chain
// walks, text fitting and the drag constraint.

#include "engine/stroke/path_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/bitmap/node/stroke_view.h"
#include "engine/stroke/path_undo.h"
#include "engine/stroke/unit_bez.h"

namespace JQ::FStroke {

namespace {

int32_t opsTruncate(float v) {
    return TmpPoint::truncatedCoordinate(v);
}

// Zero counts as positive. That does no harm in constrainDrag, where a zero side is only ever
// multiplied by a zero length.
int32_t opsSign(int32_t v) {
    return v < 0 ? -1 : 1;
}

// Breaks the chain at the object, takes it out of the list and tells its dependents.
void opsTakeOut(Base* x) {
    // Only the neighbours' links are cut here, so a closed chain becomes an open one and an open
    // chain falls into two.
    if (x->chainPrev) x->chainPrev->chainNext = nullptr;
    if (x->chainNext) x->chainNext->chainPrev = nullptr;
    detachFromPath(nullptr, x);
}

void opsRemove(Basis& path, Base* x, bool owns, UndoAry& records, Array<Base*>& removed) {
    // Shared anchors and closed chains reach an object twice: remove it once.
    if (arrayHas(removed, x)) return;
    // The object is marked before the recursion below, since its points and users lead back to it
    // and would otherwise recurse without end.
    removed.add(x);
    UndoBaseDel* record = nullptr;
    if (x->owner) {
        // The record is made before opsTakeOut cuts the chain links, while the object still stands
        // in its place. An object without an owner gets no record, but its points, users and
        // holders are still followed.
        record = new UndoBaseDel(&path, x, false, owns);
        records.add(record);
        opsTakeOut(x);
        if (x->isUnit())
            if (Base* text = static_cast<Unit*>(x)->attrs[0])
                opsRemove(path, text, owns, records, removed);
    }
    // The object must be off its points' user lists before the counts are read, through the record
    // if there is one and directly if not. A point with no user left is then removed too, while an
    // anchor shared with a neighbouring segment still has a user and stays.
    Array<Pt*> points;
    x->collectPts(points);
    if (record)
        record->leavePoints();
    else
        for (Pt* p : points) p->removeUser(x);
    for (Pt* p : points)
        if (p->userCount() == 0) opsRemove(path, p, owns, records, removed);
    Array<Base*> users;  // a copy: the walk edits the arrays it reads
    x->collectUsers(users);
    for (Base* u : users) opsRemove(path, u, owns, records, removed);
    // Holders are not removed, they only drop their reference: deleting a text leaves its segment
    // in place.
    Array<Base*> holders;
    x->collectHolders(holders);
    for (Base* h : holders) h->forget(x);
}

}  // namespace

Undo* Basis::transform(bool selectedOnly, bool flipX, bool flipY, float scaleX, float scaleY,
                       float angle, const TmpPoint* offset, const TmpPoint* centre, bool withUndo,
                       bool withAttributes) {
    Array<Pt*> points;
    Array<Base*> attributes;
    if (selectedOnly) {
        collectMovingPoints(points);
        if (withAttributes) collectSelectedAttrs(attributes);
    } else {
        collectPoints(points, true);
        if (withAttributes) collectAttrs(attributes);
    }
    TmpPoint c;
    // Without a given centre the path turns and scales about the middle of the box around the
    // affected points.
    if (centre) {
        c = *centre;
    } else {
        Array<TmpPoint> positions;
        for (Pt* p : points) positions.add(p->position());
        FRectF box;
        box.boundsOf({positions.begin(), positions.end()});
        box.center(c);
    }
    const TmpPoint o = offset ? *offset : TmpPoint{};
    // All points enter the record before the first one moves, so that it holds the old positions.
    auto moves = std::make_unique<UndoPtModify>();
    for (Pt* p : points) moves->add(p);
    const float s = static_cast<float>(std::sin(angle));
    const float k = static_cast<float>(std::cos(angle));
    // The order is flip, scale, turn, then offset, all relative to the centre. With scaleX 2 and
    // an angle of a quarter turn (in radians), a distance of (10, 0) becomes (20, 0) and then (0,
    // -20).
    for (Pt* p : points) {
        const TmpPoint d = p->position() - c;
        float x = flipX ? -d.x : d.x;
        float y = flipY ? -d.y : d.y;
        x = x * scaleX;
        y = y * scaleY;
        const float rx = x * k + y * s;
        const float ry = y * k - x * s;
        p->setPosition(c + TmpPoint{rx, ry} + o, false);
    }
    auto attributeRecords = std::make_unique<UndoAry>();
    for (Base* a : attributes) {
        if (!a->isAttr()) continue;
        Attr* changed =
            static_cast<Attr*>(a)->transformed(flipX, flipY, scaleX, scaleY, angle, offset, centre);
        if (!changed) continue;
        // The holders change while the segments take the new text.
        Array<UnitBez*> segments;
        if (a->holders)
            for (Base* h : *a->holders)
                if (h->kind() == kindUnitBez) segments.add(static_cast<UnitBez*>(h));
        // The new text joins the path only when a first segment takes it, and further segments
        // share that one object. If no segment holds the old text, the new one was never inserted
        // and is deleted below.
        bool inserted = false;
        for (UnitBez* segment : segments) {
            attributeRecords->add(new UndoSetAttr(segment, 0));
            if (!inserted) insert(changed);
            inserted = true;
            segment->setAttr(changed, 0);
            // The fit comes after setAttr because it measures the text now in slot 0, and after
            // the point loop because it compares that with the moved segment's length.
            if (Undo* fit = segment->fitToText(true)) attributeRecords->add(fit);
        }
        if (!inserted) delete changed;
    }
    invalidateViews(true);
    if (!withUndo) return nullptr;
    auto records = std::make_unique<UndoAry>();
    records->add(moves.release());
    records->add(attributeRecords.release());
    records->add(new UndoGuideDirty(this));
    return records.release();
}

void Basis::collectPoints(Array<Pt*>& out, bool withControls) const {
    forEach(
        [&](Base* o) {
            if (o->isPt() && (withControls || !o->isControlPt())) out.add(static_cast<Pt*>(o));
        },
        true);
}

// Segments can share one text, so it is added uniquely; collectAttrs needs no such check because
// it walks the object list itself.
void Basis::collectSelectedAttrs(Array<Base*>& out) const {
    for (const Array<Base*>* set : {&activeUnits, &wholeUnits})
        for (Base* s : *set)
            if (s->isUnit())
                for (Base* a : static_cast<Unit*>(s)->attrs)
                    if (a) out.addUnique(a, false);
}

void Basis::collectAttrs(Array<Base*>& out) const {
    forEach(
        [&](Base* o) {
            if (o->isAttr()) out.add(o);
        },
        true);
}

Undo* Basis::removeCascade(Base* object, bool withUndo, bool owns) {
    auto records = std::make_unique<UndoAry>();
    Array<Base*> removed;
    opsRemove(*this, object, owns, *records, removed);
    return withUndo ? records.release() : nullptr;
}

void copySegments(const Array<Base*>& segments, Array<Base*>& out) {
    // Each pair of arrays maps an original to its copy by equal index. A null or unknown object
    // maps to null.
    Array<Base*> originals, copies, pointOriginals, pointCopies, textOriginals, textCopies;
    auto copyOf = [](Array<Base*>& from, Array<Base*>& to, Base* o) -> Base* {
        for (int32_t i = 0; i < from.count; ++i)
            if (from[i] == o) return to[i];
        return nullptr;
    };
    for (Base* s : segments) {
        if (!s || !s->isUnit()) continue;
        auto* unit = static_cast<Unit*>(s);
        Base* c = unit->cloneEmpty();
        if (!c) continue;
        auto* copy = static_cast<Unit*>(c);
        for (int32_t i = 0; i < unit->ptCount(); ++i) {
            Pt* p = unit->pt(i);
            if (!p) continue;
            // The lookup before cloning keeps a shared anchor shared: the copies of two adjoining
            // segments get the same new point instead of two that lie on each other.
            Base* pc = copyOf(pointOriginals, pointCopies, p);
            if (!pc) {
                pc = p->cloneEmpty();
                pointOriginals.add(p);
                pointCopies.add(pc);
            }
            copy->setPt(i, static_cast<Pt*>(pc), false);
        }
        if (Base* text = unit->attrs[0]; text && text->kind() == kindAttrString) {
            Base* tc = copyOf(textOriginals, textCopies, text);
            if (!tc && (tc = static_cast<AttrString*>(text)->clone())) {
                textOriginals.add(text);
                textCopies.add(tc);
            }
            if (tc && copy->kind() == kindUnitBez) static_cast<UnitBez*>(copy)->setAttr(tc, 0);
        }
        originals.add(s);
        copies.add(copy);
    }
    // The links need a second pass, since a neighbour's copy may not exist yet during the first. A
    // neighbour outside the set maps to null, so copying only the middle one of three segments
    // gives a segment without links.
    for (int32_t i = 0; i < originals.count; ++i) {
        auto* o = static_cast<Unit*>(originals[i]);
        auto* c = static_cast<Unit*>(copies[i]);
        c->chainPrev = static_cast<Unit*>(copyOf(originals, copies, o->chainPrev));
        c->chainNext = static_cast<Unit*>(copyOf(originals, copies, o->chainNext));
    }
    out.appendAll(pointCopies);
    out.appendAll(copies);
    out.appendAll(textCopies);
}

void Basis::rebuildGuides(Array<Guide*>& out, bool withChainUnits) {
    // When the selection sets report no change, out keeps its guides. Otherwise the old guides are
    // deleted, so no pointer to them may be kept across this call.
    if (!rebuildSelectionSets()) return;
    for (Guide* g : out) delete g;
    out.clear();
    for (const Array<Base*>* set : {&activePoints, &unitAnchors})
        for (Base* p : *set) out.add(new GuidePt(static_cast<Pt*>(p), 1));
    for (Base* h : shownHandles) {
        auto* c = static_cast<Pt*>(h);
        Array<Pt*> anchors;
        c->anchorsOf(anchors);
        // A handle gets a line and a square for each anchor it belongs to, and neither if it has
        // none.
        for (Pt* a : anchors) {
            out.add(new GuideLine(a, c));
            out.add(new GuidePt(c, 1));
        }
    }
    // These squares have filled at 0, unlike the selected ones above. GuidePt::equals compares
    // that value, so an anchor that becomes selected counts as changed even if it has not moved.
    for (Base* p : chainAnchors) out.add(new GuidePt(static_cast<Pt*>(p), 0));
    for (const Array<Base*>* set : {&activeUnits, &wholeUnits})
        for (Base* s : *set)
            if (s->kind() == kindUnitBez) out.add(new GuideBez(static_cast<UnitBez*>(s)));
    if (withChainUnits)
        for (Base* s : chainUnits)
            if (s->kind() == kindUnitBez) out.add(new GuideBez(static_cast<UnitBez*>(s)));
}

void unmatchedGuideBounds(const Array<Guide*>& oldGuides, const Array<Guide*>& newGuides,
                          Array<FRectF>& out) {
    using GuideKey = std::pair<int32_t, const void*>;
    struct GuideKeyHash {
        size_t operator()(const GuideKey& k) const {
            return std::hash<const void*>()(k.second) * 31u + static_cast<size_t>(k.first);
        }
    };
    // Lines of different anchors can share one control point as identity, hence the multimap. Only
    // guides of equal kind and identity are compared, which is what makes the unchecked casts in
    // equals valid. Running it in both directions gives a moved point two areas, the one it left
    // and the one it now covers.
    auto unmatched = [&out](const Array<Guide*>& from, const Array<Guide*>& against) {
        std::unordered_multimap<GuideKey, const Guide*, GuideKeyHash> byIdentity;
        byIdentity.reserve(static_cast<size_t>(against.count));
        for (const Guide* h : against) byIdentity.emplace(GuideKey{h->kind(), h->identity()}, h);
        for (Guide* g : from) {
            const auto [first, last] = byIdentity.equal_range({g->kind(), g->identity()});
            bool same = false;
            for (auto it = first; it != last && !same; ++it) same = it->second->equals(*g);
            if (!same && g->outline) out.add(g->outline->bounds());
        }
    };
    unmatched(oldGuides, newGuides);
    unmatched(newGuides, oldGuides);
}

void diffGuides(const Array<Guide*>& oldGuides, const Array<Guide*>& newGuides,
                Array<FRectF>& out) {
    unmatchedGuideBounds(oldGuides, newGuides, out);
    // The scan starts over after each merge because a grown area may meet one it missed before.
    // Spans 0-10, 20-30 and 8-22 first give 0-22 and 20-30, then 0-30. Each restart follows the
    // removal of an entry, so the loop ends.
    for (bool again = true; again;) {
        again = false;
        for (int32_t i = 0; i < out.count && !again; ++i) {
            if (!out[i].valid()) {
                out.removeRange(i, 1);
                again = true;
                break;
            }
            for (int32_t j = i + 1; j < out.count; ++j) {
                if (out[j].valid() && out[i].intersects(out[j])) {
                    out[i].unite(out[j]);
                    out.removeRange(j, 1);
                    again = true;
                    break;
                }
            }
        }
    }
}

void Basis::setShown(uint8_t flag) {
    if (flag == shown) return;
    shown = flag;
    for (View* view : views) view->setShown(flag);
}

AttrString* chainPolyline(Unit& segment, TmpPolyPolygon& out) {
    // Goes back to the chain's first segment. In a closed chain there is none, so the walk stops
    // just before it would return to the given segment, and the polygon starts there.
    Unit* first = &segment;
    while (first->chainPrev && first->chainPrev != &segment) first = first->chainPrev;
    TmpPolygon polygon(0);
    if (Pt* p = first->pt(0)) polygon.add(p->position());
    AttrString* text = nullptr;
    for (Unit* u = first; u;) {
        if (!text && u->attrs[0] && u->attrs[0]->kind() == kindAttrString)
            text = static_cast<AttrString*>(u->attrs[0]);
        // Point 0 of each later segment is the previous one's end and is left out, so two segments
        // give 1 + 3 + 3 = 7 points. Empty slots are skipped and make the count smaller.
        for (int32_t i = 1; i < 4; ++i)
            if (Pt* p = u->pt(i)) polygon.add(p->position());
        u->visited = 1;
        u = u->chainNext;
        // An open chain ends at a null link, a closed one when it is back at its start.
        if (u == first) break;
    }
    out.add(polygon);
    return text;
}

namespace {

// Walks the chains oldest first (each once) and hands the chosen one (index < 0: every one) its
// control polygon and text; whether anything was chosen.
template <class F>
bool opsEachChain(Basis& path, int32_t index, F&& take) {
    // The marks left by an earlier walk must go first, or its chains would be passed over.
    // chainPolyline sets them again, so a chain is taken at the first of its segments met.
    path.setVisited(0);
    int32_t number = 0;
    // A negative index reports success even for a path without chains; a given index only if a
    // chain has that number. With two chains, index 2 gives false.
    bool found = index < 0;
    path.forEach([&](Base* o) {
        if (o->kind() != kindUnitBez || static_cast<Unit*>(o)->visited) return;
        TmpPolyPolygon chain;
        AttrString* text = chainPolyline(*static_cast<Unit*>(o), chain);
        if (index < 0 || number == index) {
            take(chain[0], text);
            found = true;
        }
        ++number;
    });
    return found;
}

}  // namespace

bool Basis::chainPolylines(TmpPolyPolygon& out, int32_t index) {
    return opsEachChain(*this, index, [&out](const TmpPolygon& p, AttrString*) { out.add(p); });
}

bool Basis::chainTexts(Array<ChainText>& out, int32_t index) {
    out.clear();
    return opsEachChain(*this, index, [&out](const TmpPolygon& p, AttrString* text) {
        out.add(ChainText{p, text});
    });
}

Undo* UnitBez::fitToText(bool withUndo) {
    // Only a lone segment is stretched, since moving its end would tear it from a neighbour. The
    // test below also asks for both control points to lie on their anchors, that is, for a
    // straight line.
    if (!attrs[0] || attrs[0]->kind() != kindAttrString || chainPrev || chainNext) return nullptr;
    for (Pt* p : pts)
        if (!p) return nullptr;
    const TmpPoint p0 = pts[0]->position(), p3 = pts[3]->position();
    if (!(pts[1]->position() == p0) || !(pts[2]->position() == p3)) return nullptr;
    const auto& text = *static_cast<AttrString*>(attrs[0]);
    const float length = (p3 - p0).length();
    float w = 0, plain = 0;
    int32_t glyphs = 0;
    text.measure(w, glyphs, plain);
    TmpPoint e = p3;
    // The line grows to the text's width but never shrinks. From (0, 0) to (100, 0), a width of
    // 150 moves the end to (150, 0), while a width of 80 leaves it alone.
    if (text.alignment() != 3 && w >= length) {
        if (length > 0) {
            e = p0 + (p3 - p0) * w / length;
        } else {
            // A line of no length has no direction to extend, so the text's own direction decides:
            // 0 to 2 grow along x, 3 to 5 along y, and other values leave the end where it is.
            const int32_t d = text.direction();
            if (d >= 0 && d <= 2) e = {p0.x + w, p0.y};
            if (d >= 3 && d <= 5) e = {p0.x, p0.y + w};
        }
    }
    std::unique_ptr<UndoPtModify> record;
    if (withUndo) {
        record = std::make_unique<UndoPtModify>(pts[3]);
        record->add(pts[2]);
    }
    if (!(e == p3)) {
        // The control point moves with the end, so the line stays straight and can be fitted again
        // later.
        pts[2]->setPosition(e, false);
        pts[3]->setPosition(e, false);
    }
    return record.release();
}

TmpPoint constrainDrag(const TmpPoint& start, const TmpPoint& p, bool diagonals, bool axes) {
    // The lower bound keeps std::abs defined, because the smallest 32-bit integer has no positive
    // counterpart.
    int32_t dx = std::max(opsTruncate(p.x - start.x), -INT32_MAX);
    int32_t dy = std::max(opsTruncate(p.y - start.y), -INT32_MAX);
    const int32_t ax = std::abs(dx), ay = std::abs(dy);
    if (diagonals && axes) {
        // The shorter side decides: below half of the longer one it snaps to the axis, otherwise
        // to the diagonal. From (0, 0), a drag to (100, 30) gives (100, 0), and one to (100, 60)
        // gives (60, 60).
        if (ax < ay / 2)
            dx = 0;
        else if (ay < ax / 2)
            dy = 0;
        else if (ax > ay)
            dx = opsSign(dx) * ay;
        else
            dy = opsSign(dy) * ax;
    } else if (diagonals) {
        if (ax > ay)
            dx = opsSign(dx) * ay;
        else
            dy = opsSign(dy) * ax;
    } else if (axes) {
        // Equal sides fall to the vertical axis. With neither flag set, the drag is only cut to
        // whole units.
        if (ax > ay)
            dy = 0;
        else
            dx = 0;
    }
    return {static_cast<float>(opsTruncate(start.x + static_cast<float>(dx))),
            static_cast<float>(opsTruncate(start.y + static_cast<float>(dy)))};
}

}  // namespace JQ::FStroke
