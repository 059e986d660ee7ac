#pragma once
// A cubic Bezier segment between four points: 0 start anchor, 1 its control point, 2 the end's
// control point, 3 end anchor. Each point lists the segment in its users.

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/display/wdc/outline_shapes.h"
#include "engine/stroke/pt.h"

namespace JQ::FStroke {

class UnitBez : public Unit {
  public:
    explicit UnitBez(Basis* owner = nullptr) : Unit(owner) {}
    UnitBez(Pt* p0, Pt* p1, Pt* p2, Pt* p3, Basis* owner = nullptr);

    int32_t kind() const override { return kindUnitBez; }
    bool isBezier() const override { return true; }
    void collectPts(Array<Pt*>& out) const override;
    void reverse() override;
    Base* cloneEmpty() const override;
    void write(ARCBase& arc) const override;
    void resolve(std::span<Base* const> table) override;
    AttrString* polygons(TmpPolyPolygon& out) const override;
    // On the flattened curve (tolerance 1.0, depth 16), edges included.
    bool intersectsRect(const FRectF& rect) const override;
    bool hitTest(const TmpPoint& p, float tolerance) const override;
    Pt* pt(int32_t index) const override { return index >= 0 && index < 4 ? pts[index] : nullptr; }
    // Replaces a point keeping the users in step; an UndoSetPt when withUndo.
    Undo* setPt(int32_t index, Pt* point, bool withUndo) override;
    int32_t ptCount() const override { return 4; }
    Undo* fitToText(bool withUndo) override;
    // The box of the non-null points' committed positions.
    FRectF computeBounds() const override;
    // The four committed positions (a missing point at the origin).
    void appendControls(TmpPolygon& out) const override;

    // Puts an attribute into slot 0..2, keeping the holders in step.
    void setAttr(Base* attr, int32_t slot);
    // Reverses the whole chain through this segment; an UndoRevChain when withUndo.
    Undo* reverseChain(bool withUndo);
    // A Bezier outline through the points' live or committed positions.
    std::unique_ptr<GStrokeBezier> makeOutline(bool live) const;
    // The control polygon of the four committed positions flattened with tolerance 1.0, depth 16.
    void flatten(TmpPolygon& out) const;

    Pt* pts[4] = {nullptr, nullptr, nullptr, nullptr};
    uint8_t smoothStart = 1;
    uint8_t smoothEnd = 1;
    int32_t ptSerials[4] = {-1, -1, -1, -1};  // between reading and resolving
};

// The de Casteljau split of one coordinate at t: the control values of [0, t] (out[0..3]) and
// of [t, 1] (out[3..6]).
void splitBezierAt(float t, float c0, float c1, float c2, float c3, float out[7]);

}  // namespace JQ::FStroke
