#pragma once
// A point replacement on a segment whose undo also puts the segment back at its old place among
// the point's users, so that undo restores the users' order (later walks take the first user).

#include "engine/stroke/path_undo.h"
#include "engine/stroke/unit_bez.h"

namespace JQ::FStroke {

class UndoSetPtInPlace : public UndoSetPt {
  public:
    // Before the change: remembers where the segment stands among the current point's users.
    UndoSetPtInPlace(UnitBez* s, int32_t index);
    void apply() override;

    int32_t slot = -1;  // the segment's place among the users of the point not in the slot
};

// Replaces point index of the segment; the record restores the point and the users' order.
Undo* setPtInPlace(UnitBez* segment, int32_t index, Pt* point);

}  // namespace JQ::FStroke
