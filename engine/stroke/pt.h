#pragma once
// A point of a path: anchors and control points alike. position is the committed place (drawn,
// written, measured); live follows a drag in progress and is set with every committed change.

#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/stroke/path_range.h"

namespace JQ::FStroke {

class Pt : public Base {
  public:
    // Puts a point back: swap exchanges the point's committed position with the saved one, so
    // one memento serves undo and redo alternately.
    class Storage {
      public:
        Storage(Pt* point, TmpPoint saved) : point(point), saved(saved) {}
        virtual ~Storage() = default;
        virtual void swap();

        Pt* point = nullptr;  // not owned
        TmpPoint saved;
    };

    // The position is held within the range a path record keeps (path_range.h).
    explicit Pt(TmpPoint at = {}, Basis* owner = nullptr)
        : Base(owner), position_(withinPathRange(at)), live_(position_) {}

    int32_t kind() const override { return kindPt; }
    bool isPt() const override { return true; }
    // Point 1 or 2 of some Bezier segment among its users.
    bool isControlPt() const override;
    FRectF bounds() const override;
    Base* cloneEmpty() const override { return new Pt(position_); }
    void write(ARCBase& arc) const override;

    TmpPoint position(bool live = false) const { return live ? live_ : position_; }
    // Live: moves only the live position. Committed: marks the users dirty before and after
    // moving both positions. An unchanged position does nothing. The position taken is held
    // within the range a path record keeps (a coordinate that is not a number stays as it was).
    void setPosition(const TmpPoint& p, bool live);
    Storage* createStorage() { return new Storage(this, position_); }
    // For a control point: the anchors it hangs on (point 0 for point 1, point 3 for point 2).
    void anchorsOf(Array<Pt*>& out) const;
    // For an anchor: the control points hanging on it.
    void controlsOf(Array<Pt*>& out) const;
    // Pairs (anchor, tied control point on the anchor's other side or null) for each anchor of
    // this control point and each segment through that anchor.
    void collectTied(Array<Pt*>& out, bool withOpposite) const;

  private:
    TmpPoint position_;
    TmpPoint live_;
};

}  // namespace JQ::FStroke
