#pragma once
// The engine's path drafter: the path drafter behind the engine's drafter interface. Events and
// the engine's path-mode Edit entry points arrive here; cursor, readouts, capture, text editing
// and finished undo groups go to the engine.

#include "engine/pinsel/drafter.h"
#include "engine/stroke/drafter/drafter.h"

namespace JQ::Pinsel {

class PathDrafter : public FStroke::Drafter, public Pinsel::Drafter {
  public:
    // Cursor ids of the path tools' shapes 2 to 5 (move, handle, anchor, segment).
    static constexpr int32_t cursorPathMove = 1026;

    explicit PathDrafter(Engine* owner) : engine(owner) {}

    // --- the engine's drafter interface ---
    void buttonDown(DocImageState* doc, const TmpPoint& p) override;
    void buttonUp(DocImageState* doc, const TmpPoint& p) override;
    void doubleClick(DocImageState* doc, const TmpPoint& p) override;
    void rightButtonDown(DocImageState* doc, const TmpPoint& p) override;
    void rightButtonUp(DocImageState* doc, const TmpPoint& p) override;
    void mouseMove(DocImageState* doc, const TmpPoint& p) override;
    void keyDown(DocImageState* doc, int32_t key, int32_t repeat) override;
    void keyUp(DocImageState* doc, int32_t key, int32_t repeat) override;
    void keyUp(DocImageState* doc, int32_t key) override;
    void idle(DocImageState* doc) override;
    void timer(DocImageState* doc) override;
    void setPathCommand(FStroke::Cmd* next) override;
    void setGrid(float gx, float gy, bool snap) override;
    FStroke::Basis* activePath() override { return path; }
    void setActivePath(FStroke::Basis* active) override { path = active; }
    bool hasSelectedObjects() override { return hasSelection(); }
    void moveSelection(DocImageState* doc, float dx, float dy) override;
    void editCopy(DocImageState* doc) override;
    void editCut(DocImageState* doc) override;
    void editClear(DocImageState* doc) override;
    void editPaste(DocImageState* doc) override;
    void editDuplicate(DocImageState* doc) override;
    // Selection queries and path actions (pinsel_drafter_paths.cpp).
    bool hasSegments() override;
    bool hasSelectedPoints() override;
    bool hasSelectedSegments() override;
    void editSelectAll(DocImageState* doc) override;
    void editSelectNone(DocImageState* doc) override;
    void mirrorSelection(DocImageState* doc, bool leftRight, bool topBottom) override;
    void rotateSelection(DocImageState* doc, float radians) override;
    void scaleSelection(DocImageState* doc, float sx, float sy) override;
    void connectEnds(DocImageState* doc, bool curve) override;
    void dropPathClipboard() override { clearClipboard(); }
    bool canPaste() override { return FStroke::Drafter::canPaste(); }
    void controlPolygons(TmpPolyPolygon& out) override { FStroke::Drafter::controlPolygons(out); }

    // --- services, forwarded to the engine ---
    void setCursorShape(int32_t shape) override;
    bool askTextAttributes(Array<FStroke::Attr*>& attributes) override;
    void commitUndo(DocImageState* doc, FStroke::UndoAry* list) override;
    void capturePointer(DocImageState* doc) override;
    void releasePointer(DocImageState* doc) override;
    void clearReadouts() override;
    void setReadout(Info* info) override;
    void setPointReadout(const TmpPoint& p, int32_t kind) override;
    void setPointReadout(const TmpPoint& p) override;

    Engine* engine = nullptr;  // not owned
};

// Makes the engine create path drafters from now on.
void installPathDrafter();

}  // namespace JQ::Pinsel
