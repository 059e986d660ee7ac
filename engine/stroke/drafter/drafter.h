#pragma once
// The editing context of vector paths: the active path, the current path command and the path
// edit action; the Edit operations on paths; one nested undo group handed to the host when its
// outermost level closes; a path clipboard of its own. Every service that needs the application
// is a virtual operation doing nothing here; the engine's drafter forwards them.
// Invariant: undoGroup is set exactly while undoDepth > 0.

#include <cstdint>

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/node/fbitmap_links.h"

class DocImageState;

namespace JQ::Pinsel {
class Info;
}

namespace JQ::FStroke {

class Aid;
class Cmd;
class UndoAry;

class Drafter {
  public:
    // Modifier bits, kept from the key codes of Shift and Control.
    enum : uint8_t { modShift = 1, modControl = 2 };
    static constexpr int32_t keyShift = 2000;
    static constexpr int32_t keyControl = 2001;
    // The offset of duplicated objects from their originals.
    static constexpr float duplicateOffset = 16.0f;

    Drafter() = default;
    Drafter(const Drafter&) = delete;
    Drafter& operator=(const Drafter&) = delete;
    // Deletes the clipboard, an open undo group and a running action; path, command and view
    // are not owned.
    virtual ~Drafter();

    // --- events: nothing unless the path is set and editable; passed on to the command ---
    virtual void buttonDown(DocImageState* doc, const TmpPoint& p);
    virtual void buttonUp(DocImageState* doc, const TmpPoint& p);
    virtual void doubleClick(DocImageState* doc, const TmpPoint& p);
    // Remembers the point in lastPoint even without a command.
    virtual void mouseMove(DocImageState* doc, const TmpPoint& p);
    virtual void rightButtonDown(DocImageState* doc, const TmpPoint& p);
    virtual void rightButtonUp(DocImageState* doc, const TmpPoint& p);
    virtual void rightDoubleClick(DocImageState* doc, const TmpPoint& p);
    virtual void timer(DocImageState* doc);
    virtual void idle(DocImageState* doc);
    // Shift and Control change modifiers; afterwards the command gets a mouseMove at lastPoint
    // so that its feedback follows the new modifier state.
    virtual void keyDown(DocImageState* doc, int32_t key, int32_t repeat);
    virtual void keyUp(DocImageState* doc, int32_t key);

    // --- services for the commands (the host overrides them) ---
    // 1 nothing under the pointer, 2 move, 3 handle, 4 anchor, 5 segment.
    virtual void setCursorShape(int32_t /*shape*/) {}
    // On confirmation the host puts the edited (or new) attributes into the list and answers
    // true; position i replaces attribute i.
    virtual bool askTextAttributes(Array<Attr*>& /*attributes*/) { return false; }
    // Takes the finished group; here it is dropped.
    virtual void commitUndo(DocImageState* doc, UndoAry* list);
    virtual void capturePointer(DocImageState*) {}
    virtual void releasePointer(DocImageState*) {}
    virtual void clearReadouts() {}
    // Takes the readout; here it is dropped.
    virtual void setReadout(Pinsel::Info* info);
    // Kinds 4 pointer, 5 start, 6 end.
    virtual void setPointReadout(const TmpPoint& /*p*/, int32_t /*kind*/) {}
    virtual void setPointReadout(const TmpPoint& /*p*/) {}

    // Commits and deletes the running action, starts the new one (owned from now on) and
    // retires it when it finishes at once. Without an editable path the action is deleted.
    void runAid(Aid* action);
    void beginUndo(DocImageState* doc);
    // Appends to the open group; without one the record is deleted.
    void addUndo(Undo* record);
    void endUndo();
    void insert(Base* object, bool withUndo);
    // Every view of the path keeps a copy; the outline is deleted when asked.
    void showOutline(GStroke* outline, bool deleteIt);
    void showOutlines(Array<GStroke*>& outlines, bool deleteThem);
    // The current view's scale, 1 without a view.
    float viewScale() const;
    // Grid snapping: half a step added, the quotient truncated toward zero; false (the point
    // unchanged) while snapping is off.
    bool snapToGrid(TmpPoint& p) const;
    bool hasSelection() const;
    // Deactivates the active ones of the neighbours and activates the object when it is not
    // active, as one record of the group.
    void selectAmong(Base* object, const Array<Base*>& neighbours);
    // The derived selection sets of the path, rebuilt when the selection changed. The guides
    // stay marked dirty for the views.
    void refreshSelectionSets();

    // --- Edit operations (each one undo step) ---
    void selectAll(DocImageState* doc, bool withUndo);
    void selectNone(DocImageState* doc, bool withUndo);
    bool canPaste() const;
    void copy();
    void clearClipboard();
    void clear(DocImageState* doc, bool withUndo);
    void cut(DocImageState* doc, bool withUndo);
    void paste(DocImageState* doc, bool withUndo);
    void duplicate(DocImageState* doc, bool withUndo);
    void moveSelected(DocImageState* doc, const TmpPoint& offset, bool withUndo);
    // Joins the two selected open ends: merged when they lie on one place, else bridged by a
    // new segment (curved when asked). Test mode only answers whether it could.
    bool connect(bool test, DocImageState* doc, bool curve);
    // The control polygons (3n + 1 points) of every chain the selection touches, each once.
    void controlPolygons(TmpPolyPolygon& out);
    // Lets the host edit the texts of the selected chains and puts the results in place.
    void reEditText(DocImageState* doc);

    Aid* action = nullptr;  // owned
    DocImageState* undoDocument = nullptr;
    Array<Base*> clipboard{0, 16};  // owned clones that belong to no path
    int32_t clipboardStamp = 0;     // the layerPath of the path the clipboard came from
    int32_t undoDepth = 0;
    UndoAry* undoGroup = nullptr;  // owned while open
    Cmd* command = nullptr;
    Basis* path = nullptr;
    View* view = nullptr;
    uint8_t modifiers = 0;
    float gridStepX = 10.0f;
    float gridStepY = 10.0f;
    bool snapOn = false;
    TmpPoint lastPoint;

  protected:
    // Whether events reach the command.
    bool editablePath() const { return path && path->editable; }
    // The selection emptied, its record appended (when asked) or dropped.
    void emptySelection(bool withUndo);
};

}  // namespace JQ::FStroke
