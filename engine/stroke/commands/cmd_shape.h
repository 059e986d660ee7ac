#pragma once
// The shape tools: a drag from a start to an end point builds a whole new closed rectangle, an
// ellipse of four Bezier quarters, or a straight segment carrying a new text. CmdRect does the
// drag, the feedback and the readouts; each class has its own outline and shape.

#include "engine/stroke/commands/cmd.h"

namespace JQ {
class GStroke;
}

namespace JQ::FStroke {

class Basis;

class CmdRect : public Cmd {
  public:
    CmdRect() { activate(); }

    void buttonDown(DocImageState* doc, Drafter& d, const TmpPoint& point) override;
    void buttonUp(DocImageState* doc, Drafter& d, const TmpPoint& point) override;
    void mouseMove(DocImageState* doc, Drafter& d, const TmpPoint& point) override;
    void activate() override { pressed = 0; }

    // The feedback of a drag from start to end (tag -1, not anchored), owned by the caller.
    virtual GStroke* makeOutline(const TmpPoint& from, const TmpPoint& to);
    // Creates the shape in the path with undo in the drafter's group.
    virtual void buildShape(Drafter& d, Basis& path, const TmpPoint& from, const TmpPoint& to);

    TmpPoint start;
    TmpPoint current;
};

class CmdOval : public CmdRect {
  public:
    // The handle factor of a quarter circle (float bits 0x3F0D6288).
    static constexpr float quarterFactor = 0.5522847f;

    GStroke* makeOutline(const TmpPoint& from, const TmpPoint& to) override;
    void buildShape(Drafter& d, Basis& path, const TmpPoint& from, const TmpPoint& to) override;
};

// The text comes from the host (askTextAttributes); a cancelled dialog builds nothing.
class CmdString : public CmdRect {
  public:
    GStroke* makeOutline(const TmpPoint& from, const TmpPoint& to) override;
    void buildShape(Drafter& d, Basis& path, const TmpPoint& from, const TmpPoint& to) override;
};

// The Shift constraint of the shape tools: the offsets from start, each truncated to whole
// units, the longer cut to the shorter one.
TmpPoint squareDrag(const TmpPoint& start, const TmpPoint& p);

}  // namespace JQ::FStroke
