#pragma once
// The rubber-band drag: the press fixes a start point, moves define two opposite corners, the
// release draws the shape between them. In outline mode only an outline follows the pointer and
// the shape is drawn once at release; in live mode it is drawn at every move. Knows a centre
// mode, five size modes and the Shift constraint. Drives forms with the two-corner interface.

#include <cstdint>
#include <memory>

#include "engine/bitmap/geometry/frect_f.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/pinsel/capture/ui.h"

namespace JQ::Pinsel {

class FormBaseDrag;

enum DragSizeMode : int32_t {
    sizeFree = 0,
    sizeEqualSides = 1,  // a square or circle (a 45-degree line for the line tool)
    sizeFixedWidth = 2,
    sizeFixedHeight = 3,
    sizeFixed = 4,  // the shape hangs from (or is centred on) the pointer
};

class UIDrag : public UI {
  public:
    uint8_t outlineMode = 1;  // the parameter block: this one byte
    TmpPoint lastPointer;     // grid-snapped, for re-running a move when a key changes
    TmpPoint start;
    TmpPoint current;  // after the Shift constraint
    TmpPoint cornerA;
    TmpPoint cornerB;
    bool constrainedNow = false;
    bool usedBefore = false;  // set at the first press, never cleared (the fan, the gradient)
    bool centreMode = false;  // the start point is the shape's centre
    float fixedWidth = 100.0f;
    float fixedHeight = 100.0f;
    int32_t sizeMode = sizeFree;
    std::unique_ptr<FBitmap> coverage;  // of the last drawn shape
    bool shiftConstraint = true;
    bool showReadouts = true;

    UIDrag() = default;
    UIDrag(int32_t size, bool centre, float width, float height)
        : centreMode(centre), fixedWidth(width), fixedHeight(height), sizeMode(size) {}

    void buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                    int32_t eraser, int32_t handle) override;
    void buttonUp(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                  int32_t eraser, int32_t handle) override;
    void mouseMove(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                   int32_t eraser, int32_t handle) override;
    void keyDown(DocImageState* doc, Engine& engine, int32_t key, int32_t repeat) override;
    void keyUp(DocImageState* doc, Engine& engine, int32_t key, int32_t repeat) override;
    uint8_t* getData(int32_t* size) override;
    bool acceptsForm(FormBase* form) override;
    // False for a pen form, whose positions the engine floors.
    bool roundsToNearest(FormBase* form) override;

    // The corners from the start and current points by centre and size mode; size mode 4 moves
    // the start point.
    virtual void computeCorners(TmpPoint& s, const TmpPoint& c, TmpPoint& a, TmpPoint& b);
    // Hands the form's feedback between the corners to row 0 of the display root.
    virtual void showOutline(Engine& engine, const TmpPoint& a, const TmpPoint& b);
    virtual void clearOutline(Engine& engine, const TmpPoint& a, const TmpPoint& b);
    // Replaces the coverage with the form's between the corners and composites it; returns the
    // form's rectangle (empty for a form of the wrong family).
    virtual FRectF render(DocImageState* doc, Engine& engine, const TmpPoint& a, const TmpPoint& b);

    // The Shift rule on a drag from s to p: snaps to the axes and 45 degrees, equal sides, or
    // the axes alone, as the form allows.
    static TmpPoint constrain(const TmpPoint& s, const TmpPoint& p, bool square, bool axes);

  private:
    void resetReadouts(Engine& engine);
    void reportCorners(Engine& engine, bool aChanged, bool bChanged);
    // Draws the live shape again after restoring the previous preview's area.
    FRectF redrawLive(DocImageState* doc, Engine& engine);
};

}  // namespace JQ::Pinsel
