/*
 * Builds a guide's outline once, in its constructor, from the positions read at that moment, so
 * moving a point later leaves an existing guide as it was. The equals methods compare the source
 * pointers together with those remembered positions, which is how a guide made before an edit is
 * told from one made after it. They cast without checking, so the caller has to pair guides of the
 * same kind first.
 */
#include "engine/stroke/guides.h"

#include "engine/stroke/unit_bez.h"

namespace JQ::FStroke {

GuidePt::GuidePt(Pt* p, uint8_t isFilled) : position(p->position()), point(p), filled(isFilled) {
    outline = GStrokeRect::makeHandle(position, filled, -1).release();
}

bool GuidePt::equals(const Guide& other) const {
    const auto& o = static_cast<const GuidePt&>(other);
    return o.point == point && o.filled == filled && o.position == position;
}

GuideBez::GuideBez(UnitBez* s) : segment(s) {
    TmpPolygon control(0);
    for (int32_t i = 0; i < 4; ++i) {
        // An empty slot takes the default point, so the control polygon always has four entries.
        positions[i] = s->pts[i] ? s->pts[i]->position() : TmpPoint{};
        control.add(positions[i]);
    }
    outline = new GStrokeBezier(control, 0);
}

bool GuideBez::equals(const Guide& other) const {
    const auto& o = static_cast<const GuideBez&>(other);
    if (o.segment != segment) return false;
    for (int32_t i = 0; i < 4; ++i)
        if (!(o.positions[i] == positions[i])) return false;
    return true;
}

GuideLine::GuideLine(Pt* a, Pt* c)
    : anchorPosition(a->position()), controlPosition(c->position()), anchor(a), control(c) {
    outline = new GStrokeLine(anchorPosition, controlPosition);
}

bool GuideLine::equals(const Guide& other) const {
    const auto& o = static_cast<const GuideLine&>(other);
    return o.anchor == anchor && o.control == control && o.anchorPosition == anchorPosition &&
           o.controlPosition == controlPosition;
}

}  // namespace JQ::FStroke
