#pragma once
// The engine's path editor as the engine sees it: the vector-path code implements it and
// installs a maker at start-up; the default drafter ignores everything.

#include <cstdint>

#include "engine/bitmap/geometry/tmp_polygon.h"

class DocImageState;

namespace JQ::FStroke {
class Basis;
class Cmd;
}  // namespace JQ::FStroke

namespace JQ::Pinsel {

class Engine;

class Drafter {
  public:
    virtual ~Drafter() = default;
    virtual void buttonDown(DocImageState*, const TmpPoint&) {}
    virtual void buttonUp(DocImageState*, const TmpPoint&) {}
    virtual void doubleClick(DocImageState*, const TmpPoint&) {}
    virtual void rightButtonDown(DocImageState*, const TmpPoint&) {}
    virtual void rightButtonUp(DocImageState*, const TmpPoint&) {}
    virtual void mouseMove(DocImageState*, const TmpPoint&) {}
    virtual void keyDown(DocImageState*, int32_t /*key*/, int32_t /*repeat*/) {}
    virtual void keyUp(DocImageState*, int32_t, int32_t) {}
    virtual void idle(DocImageState*) {}
    virtual void timer(DocImageState*) {}
    // The previous path command is deactivated, the new one (or null) activated.
    virtual void setPathCommand(FStroke::Cmd*) {}
    virtual void setGrid(float /*gx*/, float /*gy*/, bool /*snap*/) {}
    virtual FStroke::Basis* activePath() { return nullptr; }
    virtual void setActivePath(FStroke::Basis*) {}
    // Whether the active path has selected objects (either selection count positive).
    virtual bool hasSelectedObjects() { return false; }
    // Whether the active path holds at least one segment (select all has something to take).
    virtual bool hasSegments() { return false; }
    // Whether the active path has selected points (what clear and cut remove).
    virtual bool hasSelectedPoints() { return false; }
    // Whether the active path has selected segments or segments selected through all their
    // anchors (what copy and duplicate take).
    virtual bool hasSelectedSegments() { return false; }
    // Moves the active path's selected objects by a path move action of its own.
    virtual void moveSelection(DocImageState*, float /*dx*/, float /*dy*/) {}
    virtual void editCopy(DocImageState*) {}
    virtual void editCut(DocImageState*) {}
    virtual void editClear(DocImageState*) {}
    virtual void editPaste(DocImageState*) {}
    virtual void editDuplicate(DocImageState*) {}
    virtual void editSelectAll(DocImageState*) {}
    virtual void editSelectNone(DocImageState*) {}
    // Transforms of the selected objects about their centre, each one undo step.
    virtual void mirrorSelection(DocImageState*, bool /*leftRight*/, bool /*topBottom*/) {}
    virtual void rotateSelection(DocImageState*, float /*radians*/) {}
    virtual void scaleSelection(DocImageState*, float /*sx*/, float /*sy*/) {}
    // Joins the two selected open ends, by a curved or a straight segment when apart.
    virtual void connectEnds(DocImageState*, bool /*curve*/) {}
    // Copying pixels empties the path clipboard: the two clipboards exclude each other.
    virtual void dropPathClipboard() {}
    virtual bool canPaste() { return false; }
    // The control polygons of the active path's selected segments (appended).
    virtual void controlPolygons(TmpPolyPolygon&) {}
};

// Makes the engine's drafter; the vector-path code installs its own.
using DrafterMaker = Drafter* (*)(Engine& engine);
void installDrafterMaker(DrafterMaker maker);
bool drafterMakerInstalled();
Drafter* makeDrafter(Engine& engine);

}  // namespace JQ::Pinsel
