/*
 * Holds the geometry, storage and editing of a cubic segment. Drawing and testing start from the
 * four committed positions: appendControls gathers them, flatten turns them into points, and
 * polygons, intersectsRect and hitTest work on that result. Edits must go through setPt and
 * setAttr, because points and attributes keep back-references to the segment. A loaded segment has
 * only serial numbers until resolve replaces them with pointers.
 */
#include "engine/stroke/unit_bez.h"

#include <cmath>

#include "engine/bitmap/geometry/bezier_subdivide.h"
#include "engine/bitmap/runtime/arc_base.h"
#include "engine/stroke/path_undo.h"

namespace JQ::FStroke {

UnitBez::UnitBez(Pt* p0, Pt* p1, Pt* p2, Pt* p3, Basis* owner) : Unit(owner), pts{p0, p1, p2, p3} {
    for (Pt* p : pts)
        if (p) p->addUser(this);
}

void UnitBez::collectPts(Array<Pt*>& out) const {
    for (Pt* p : pts)
        if (p) out.add(p);
}

void UnitBez::reverse() {
    std::swap(pts[0], pts[3]);
    std::swap(pts[1], pts[2]);
}

Base* UnitBez::cloneEmpty() const {
    auto* copy = new UnitBez();
    copy->smoothStart = smoothStart;
    copy->smoothEnd = smoothEnd;
    return copy;
}

void UnitBez::write(ARCBase& arc) const {
    Unit::write(arc);
    for (Pt* p : pts) arc.writeInt(p ? p->serial : -1);
    arc.writeByte(smoothStart);
    arc.writeByte(smoothEnd);
    arc.writeInt(0);
}

void UnitBez::resolve(std::span<Base* const> table) {
    Unit::resolve(table);
    for (int32_t i = 0; i < 4; ++i) {
        // Every anchor and handle slot must name a point of the record: a segment is drawn,
        // measured and edited through its four points, and a handle is shown on a line from
        // its anchor. The program never writes a segment with an empty slot.
        const int32_t s = ptSerials[i];
        Base* named = s >= 0 ? objectOfSerial(table, s) : nullptr;
        // The kind is checked before the cast, since static_cast would accept any object.
        if (!named || !named->isPt()) throwError(errMalformed);
        pts[i] = static_cast<Pt*>(named);
    }
}

void UnitBez::appendControls(TmpPolygon& out) const {
    for (Pt* p : pts) out.add(p ? p->position() : TmpPoint{});
}

void UnitBez::flatten(TmpPolygon& out) const {
    TmpPolygon control(0, 4);
    appendControls(control);
    flattenBezierChain(control, out, 1.0f, 16);
}

AttrString* UnitBez::polygons(TmpPolyPolygon& out) const {
    TmpPolygon flat(0);
    flatten(flat);
    if (pts[3]) flat.add(pts[3]->position());
    out.add(flat);
    return attrs[0] && attrs[0]->kind() == kindAttrString ? static_cast<AttrString*>(attrs[0])
                                                          : nullptr;
}

bool UnitBez::intersectsRect(const FRectF& rect) const {
    if (!rect.valid()) return false;
    TmpPolygon flat(0);
    flatten(flat);
    for (const TmpPoint& q : flat)
        if (rect.contains(q)) return true;
    return false;
}

// The tolerance spans a square, not a circle: with tolerance 3, a flattened point 3 away in both x
// and y still hits.
bool UnitBez::hitTest(const TmpPoint& p, float tolerance) const {
    TmpPolygon flat(0);
    flatten(flat);
    for (const TmpPoint& q : flat)
        if (std::fabs(q.x - p.x) <= tolerance && std::fabs(q.y - p.y) <= tolerance) return true;
    return false;
}

Undo* UnitBez::setPt(int32_t index, Pt* point, bool withUndo) {
    // The undo record must take the old point before the slot is overwritten. The index is not
    // checked here, so it must be 0 to 3.
    Undo* record = withUndo ? new UndoSetPt(this, index, pts[index]) : nullptr;
    if (pts[index]) pts[index]->removeUser(this);
    pts[index] = point;
    if (point) point->addUser(this);
    dirty = 1;
    return record;
}

FRectF UnitBez::computeBounds() const {
    FRectF r;
    for (Pt* p : pts)
        if (p) {
            const TmpPoint q = p->position();
            // The first point opens a box of zero size and later ones widen it; without points the
            // box stays invalid.
            if (!r.valid())
                r.set(q, q, false);
            else
                r.include(q.x, q.y);
        }
    return r;
}

void UnitBez::setAttr(Base* attr, int32_t slot) {
    Base* old = attrs[slot];
    const bool changes = attr != old;
    // Before, for the area the old text covered; after, for the new text's.
    if (changes) markDirty();
    if (old) old->removeHolder(this);
    if (attr) attr->addHolder(this);
    attrs[slot] = attr;
    if (changes) markDirty();
}

Undo* UnitBez::reverseChain(bool withUndo) {
    Unit* start = chainStart();
    Array<Unit*> chain;
    bool closed = false;
    for (Unit* u = start; u;) {
        chain.add(u);
        u = u->chainNext;
        // A closed chain leads back to its start, so the walk has to stop here or it would never
        // end.
        if (u == start) {
            closed = true;
            break;
        }
    }
    const int32_t n = chain.count;
    for (int32_t i = 0; i < n; ++i) {
        Unit* s = chain[i];
        // Neighbours come from the recorded list because the links themselves are being
        // overwritten. For an open chain A, B, C, A's next becomes null and its previous B; if
        // closed, A's next becomes C.
        s->chainNext = i > 0 ? chain[i - 1] : (closed ? chain[n - 1] : nullptr);
        s->chainPrev = i + 1 < n ? chain[i + 1] : (closed ? chain[0] : nullptr);
    }
    for (Unit* s : chain) s->reverse();
    for (Unit* s : chain) s->markDirty();
    return withUndo ? new UndoRevChain(this) : nullptr;
}

std::unique_ptr<GStrokeBezier> UnitBez::makeOutline(bool live) const {
    TmpPolygon control(0);
    for (Pt* p : pts) control.add(p ? p->position(live) : TmpPoint{});
    return std::make_unique<GStrokeBezier>(control, 0);
}

// Every output is computed directly from the inputs; out[3] is the point on the curve, shared by
// both halves. At t = 0.5 the values 0, 0, 8, 8 give 0, 0, 2, 4, 6, 8, 8. Call it once for x and
// once for y.
void splitBezierAt(float t, float c0, float c1, float c2, float c3, float out[7]) {
    const float u = 1 - t;
    out[0] = c0;
    out[1] = u * c0 + t * c1;
    out[2] = u * u * c0 + 2 * t * u * c1 + t * t * c2;
    out[3] = u * u * u * c0 + 3 * t * u * u * c1 + 3 * t * t * u * c2 + t * t * t * c3;
    out[4] = u * u * c1 + 2 * t * u * c2 + t * t * c3;
    out[5] = u * c2 + t * c3;
    out[6] = c3;
}

}  // namespace JQ::FStroke
