#pragma once
// The one-click anchor tools: insertion of an anchor into a segment where the user clicks
// (keeping the curve's shape), the cutter (inserts and opens the chain there) and deletion of
// the anchor under the pointer (merging the two segments that meet there). Each click is one
// undo step; a click on nothing changes nothing.

#include "engine/stroke/commands/cmd.h"

namespace JQ::FStroke {

// The parameter in [0, 0.999] of the curve point nearest to p, sampled in steps of 0.001; of
// equal distances the smallest wins. Always true.
bool nearestParameter(const TmpPoint q[4], const TmpPoint& p, float& t);

class CmdPtIns : public Cmd {
  public:
    explicit CmdPtIns(uint8_t cutting = 0) : cut(cutting) {}
    void buttonDown(DocImageState* doc, Drafter& d, const TmpPoint& point) override;
    void mouseMove(DocImageState* doc, Drafter& d, const TmpPoint& point) override;

    uint8_t cut = 0;  // the cutter
};

class CmdBezCut : public CmdPtIns {
  public:
    CmdBezCut() : CmdPtIns(1) {}
};

class CmdPtDel : public Cmd {
  public:
    void buttonDown(DocImageState* doc, Drafter& d, const TmpPoint& point) override;
    void mouseMove(DocImageState* doc, Drafter& d, const TmpPoint& point) override;
};

}  // namespace JQ::FStroke
