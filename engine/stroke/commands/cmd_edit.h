#pragma once
// The three selection tools: direct selection (points, segments, handles), path selection (whole
// chains) and the switch tool (drags handles, pulls new ones out of anchors, Control toggles a
// handle's smooth flag). A press starts a handle drag, a selection move or a rubber band; the
// release commits it as one undo step. Drags change live positions only.

#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/stroke/commands/cmd.h"

namespace JQ::FStroke {

class CmdEdit : public Cmd {
  public:
    CmdEdit(uint8_t objects = 0, uint8_t handles = 0) : handleMode(handles), objectMode(objects) {}

    void buttonDown(DocImageState* doc, Drafter& d, const TmpPoint& point) override;
    void buttonUp(DocImageState* doc, Drafter& d, const TmpPoint& point) override;
    void mouseMove(DocImageState* doc, Drafter& d, const TmpPoint& point) override;
    void activate() override;

    uint8_t handleMode = 0;  // the switch tool
    uint8_t objectMode = 0;  // the path selection tool
    // The press point; while a handle is dragged, the committed position of its anchor.
    TmpPoint startPoint;
    TmpPoint dragPoint;  // the pointer position last taken into account
    uint8_t movingObjects = 0;
    uint8_t movingHandle = 0;
    uint8_t newHandles = 0;  // the dragged handles came out of an anchor
    Pt* handle = nullptr;
    Pt* hitPoint = nullptr;  // the selected point under the press, for the readouts

  private:
    void dragHandle(Drafter& d, TmpPoint point);
    void dragSelection(Drafter& d, const TmpPoint& point);
    void dragBand(Drafter& d, const TmpPoint& point);
    void hover(Drafter& d, const TmpPoint& point);
    void selectAtPress(Drafter& d, const TmpPoint& point);
    void toggleSmooth(Drafter& d);
    void commitHandle(Drafter& d);
    void commitMove(Drafter& d);
    void commitBand(Drafter& d);
    // Toggles the objects (their chains in path selection mode) with undo.
    void toggleObjects(Drafter& d, const Array<Base*>& objects);
};

class CmdEditObject : public CmdEdit {
  public:
    CmdEditObject() : CmdEdit(1, 0) {}
};

class CmdEditHandle : public CmdEdit {
  public:
    CmdEditHandle() : CmdEdit(0, 1) {}
};

}  // namespace JQ::FStroke
