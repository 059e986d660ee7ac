/*
 * Replaces a segment's point and, on undo or redo, moves the segment back to its former place in
 * that point's users list; each apply trades the stored slot for the place being left.
 */
#include "engine/stroke/commands/undo_set_pt_in_place.h"

#include <utility>

namespace JQ::FStroke {

namespace {

// Gives -1 for a null point, a point without a users list or a segment not in it.
int32_t placeAmongUsers(const Pt* point, const Base* segment) {
    if (!point || !point->users) return -1;
    for (int32_t i = 0; i < point->users->count; ++i)
        if ((*point->users)[i] == segment) return i;
    return -1;
}

}  // namespace

UndoSetPtInPlace::UndoSetPtInPlace(UnitBez* s, int32_t index)
    : UndoSetPt(s, index, s->pts[index]), slot(placeAmongUsers(s->pts[index], s)) {}

void UndoSetPtInPlace::apply() {
    // Read before the exchange, which takes the segment out of this point's users.
    const int32_t leaving = placeAmongUsers(segment->pts[index], segment);
    UndoSetPt::apply();
    Pt* back = segment->pts[index];
    // With users A, S, B and S replaced, undo first gives A, B, S; from place 2 down to slot 1
    // takes one swap and restores A, S, B.
    const int32_t at = placeAmongUsers(back, segment);
    // setPt appended the segment: move it down to where it stood.
    for (int32_t i = at; slot >= 0 && i > slot; --i)
        std::swap((*back->users)[i], (*back->users)[i - 1]);
    slot = leaving;
}

Undo* setPtInPlace(UnitBez* segment, int32_t index, Pt* point) {
    // Made before setPt, because the constructor reads the current point and the segment's place
    // in it.
    auto* record = new UndoSetPtInPlace(segment, index);
    segment->setPt(index, point, false);
    return record;
}

}  // namespace JQ::FStroke
