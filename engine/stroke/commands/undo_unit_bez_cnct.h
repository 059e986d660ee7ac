#pragma once
// The smooth flag of one end of a Bezier segment, saved when the record is made; apply swaps
// the segment's flag with the saved one, so calling it again redoes.

#include "engine/stroke/unit_bez.h"

namespace JQ {

class UndoUnitBezCnct : public FStroke::Undo {
  public:
    // end 1: smoothStart; any other value: smoothEnd.
    UndoUnitBezCnct(FStroke::UnitBez* s, int32_t whichEnd)
        : segment(s), end(whichEnd), saved(flag()) {}
    void apply() override {
        const uint8_t now = flag();
        flag() = saved;
        saved = now;
        segment->markDirty();
    }

    FStroke::UnitBez* segment = nullptr;
    int32_t end = 1;
    uint8_t saved = 0;

  private:
    uint8_t& flag() { return end == 1 ? segment->smoothStart : segment->smoothEnd; }
};

}  // namespace JQ
