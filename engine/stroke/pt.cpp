#include "engine/stroke/pt.h"

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/stroke/unit_bez.h"

namespace JQ::FStroke {

namespace {

// The Bezier segments among a point's users.
template <class F>
void forEachBezierUser(const Base& point, F&& f) {
    if (!point.users) return;
    for (Base* u : *point.users)
        if (u && u->kind() == kindUnitBez) f(*static_cast<UnitBez*>(u));
}

}  // namespace

void Pt::Storage::swap() {
    if (!point) return;
    const TmpPoint current = point->position();
    point->setPosition(saved, false);
    saved = current;
}

bool Pt::isControlPt() const {
    bool control = false;
    forEachBezierUser(
        *this, [&](UnitBez& s) { control = control || s.pts[1] == this || s.pts[2] == this; });
    return control;
}

FRectF Pt::bounds() const {
    FRectF r;
    return r.set(position_, position_, false);
}

void Pt::write(ARCBase& arc) const {
    // Never what the reader would refuse: the whole file would then be refused with it.
    const TmpPoint at = withinPathRange(position_);
    arc.write(&at.x, 4);
    arc.write(&at.y, 4);
    arc.writeInt(0);
}

void Pt::setPosition(const TmpPoint& requested, bool live) {
    const TmpPoint p = withinPathRange(requested, live ? live_ : position_);
    if (live) {
        if (p == live_) return;
        live_ = p;
        changed();
        notifyChanged();
        return;
    }
    if (p == position_) return;
    Array<Base*> segments;
    collectUsers(segments);
    for (Base* s : segments) s->markDirty();
    position_ = live_ = p;
    changed();
    notifyChanged();
    for (Base* s : segments) s->markDirty();
}

// Both list only points that exist: a segment whose slot is empty (one being built, or a copy
// of such) gives no partner on that side, so handle lines and drags never meet a null point.
void Pt::anchorsOf(Array<Pt*>& out) const {
    forEachBezierUser(*this, [&](UnitBez& s) {
        if (s.pts[1] == this && s.pts[0]) out.add(s.pts[0]);
        if (s.pts[2] == this && s.pts[3]) out.add(s.pts[3]);
    });
}

void Pt::controlsOf(Array<Pt*>& out) const {
    forEachBezierUser(*this, [&](UnitBez& s) {
        if (s.pts[0] == this && s.pts[1]) out.add(s.pts[1]);
        if (s.pts[3] == this && s.pts[2]) out.add(s.pts[2]);
    });
}

void Pt::collectTied(Array<Pt*>& out, bool withOpposite) const {
    Array<Pt*> anchors;
    anchorsOf(anchors);
    for (Pt* a : anchors) {
        if (!a) continue;
        forEachBezierUser(*a, [&](UnitBez& s) {
            out.add(a);
            Pt* tied = nullptr;
            if (withOpposite) {
                if (s.pts[0] == a && s.pts[1] != this && s.smoothStart)
                    tied = s.pts[1];
                else if (s.pts[3] == a && s.pts[2] != this && s.smoothEnd)
                    tied = s.pts[2];
            }
            out.add(tied);
        });
    }
}

}  // namespace JQ::FStroke
