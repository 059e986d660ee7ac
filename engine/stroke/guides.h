#pragma once
// The edit handles of a selected path: squares on points, lines to control points, the curves of
// selected segments. A guide remembers what it was built from and the positions it saw.

#include "engine/display/wdc/outline_shapes.h"
#include "engine/stroke/pt.h"

namespace JQ::FStroke {

class UnitBez;

class GuidePt : public Guide {
  public:
    GuidePt(Pt* point, uint8_t filled);
    int32_t kind() const override { return 1; }
    bool equals(const Guide& other) const override;
    Guide* clone() const override { return new GuidePt(point, filled); }
    const void* identity() const override { return point; }
    TmpPoint position;
    Pt* point = nullptr;
    uint8_t filled = 0;
};

class GuideBez : public Guide {
  public:
    explicit GuideBez(UnitBez* segment);
    int32_t kind() const override { return 2; }
    bool equals(const Guide& other) const override;
    Guide* clone() const override { return new GuideBez(segment); }
    const void* identity() const override { return segment; }
    TmpPoint positions[4];
    UnitBez* segment = nullptr;
};

class GuideLine : public Guide {
  public:
    GuideLine(Pt* anchor, Pt* control);
    int32_t kind() const override { return 3; }
    bool equals(const Guide& other) const override;
    Guide* clone() const override { return new GuideLine(anchor, control); }
    const void* identity() const override { return control; }
    TmpPoint anchorPosition;
    TmpPoint controlPosition;
    Pt* anchor = nullptr;
    Pt* control = nullptr;
};

}  // namespace JQ::FStroke
