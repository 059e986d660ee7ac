#pragma once
// The pen: draws a chain of Bezier segments anchor by anchor. A press places an anchor, a drag
// before the release pulls out its handles (the incoming one mirrored through the anchor). A
// press on an open chain end continues that chain or joins the drawn chain to it. Every press
// records the pen's own state, so undo steps back through the drawing while the pen exists.

#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/stroke/commands/cmd.h"
#include "engine/stroke/path_undo.h"

namespace JQ::FStroke {

class UnitBez;

class CmdBezIn : public Cmd {
  public:
    // The pen's drawing state at a press. Applying it exchanges the state with the pen's while
    // the pen exists (alive); afterwards it does nothing.
    class UndoBezIn : public Undo {
      public:
        explicit UndoBezIn(CmdBezIn* pen);
        ~UndoBezIn() override;
        void apply() override;

        CmdBezIn* command = nullptr;
        UnitBez* tail = nullptr;
        TmpPoint pressPoint, dragPoint, lastAnchor;
        TmpPoint segStart, segControl1, segControl2, segEnd;
        uint8_t starting = 0;
        UnitBez* placeholder = nullptr;
        uint8_t alive = 1;
    };

    CmdBezIn() { activate(); }
    // The records still in some undo list stop reaching the pen.
    ~CmdBezIn() override;

    void buttonDown(DocImageState* doc, Drafter& d, const TmpPoint& point) override;
    void buttonUp(DocImageState* doc, Drafter& d, const TmpPoint& point) override;
    void mouseMove(DocImageState* doc, Drafter& d, const TmpPoint& point) override;
    void interrupt(Drafter& d) override;
    void activate() override;

    // The first segment with the anchor as its start and no chainPrev (atStart) or as its end
    // and no chainNext; null when there is none.
    static UnitBez* openEndAt(Pt* anchor, bool& atStart);

    UnitBez* tail = nullptr;  // the last segment drawn; the next one starts at its end
    TmpPoint pressPoint;      // the anchor of the current press
    TmpPoint dragPoint;       // the tip of the handle pulled out of it
    TmpPoint lastAnchor;      // the previous press: origin of the Shift constraint
    // The segment under construction: previous anchor, its handle, this anchor's incoming
    // handle, this anchor.
    TmpPoint segStart, segControl1, segControl2, segEnd;
    uint8_t starting = 1;  // no chain is being drawn
    UnitBez* joinUnit = nullptr;
    bool joinAtStart = false;  // joinUnit's open end was the start of its chain
    Pt* pressAnchor = nullptr;
    Pt* joinHandle = nullptr;
    float joinHandleLength = 0;
    // Shows the first anchor and its handle until the second anchor exists.
    UnitBez* placeholder = nullptr;
    Array<UndoBezIn*> undoRecords{0, 16};

  private:
    void pressStart(Drafter& d, const TmpPoint& p);
    void pressNext(Drafter& d, TmpPoint p);
    void releaseOnEnd(Drafter& d);
    void releaseFirst(Drafter& d);
    void releaseNext(Drafter& d);
};

}  // namespace JQ::FStroke
