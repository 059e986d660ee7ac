#pragma once
// Moves of the floats (made from the selection when there are none) and of the selection
// outline, by one arrow-key step or by a pointer drag. The floats' top-left corner snaps to
// the grid, not the pointer.

#include <cstdint>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/pinsel/actions/aid_selection.h"

namespace JQ::Pinsel {

class AidMoveBase : public Aid {
  public:
    float appliedX = 0;  // whole numbers: how far the floats have moved
    float appliedY = 0;
    FBitmap::UndoAry* conversionUndo = nullptr;  // owned; the floats this move made

    using Aid::Aid;
    ~AidMoveBase() override;
    bool accepts(Engine& engine) override;
    void start(Engine& engine) override { run(engine); }
    // A move still holding its conversion undoes it: no float of the move is left behind.
    void commit(Engine& engine) override;
    const char* title() override { return "移動"; }
    virtual void run(Engine&) {}

  protected:
    void floatFromSelection(Engine& engine);
    void commitMove(Engine& engine);
    void cancelMove(Engine& engine);
};

class AidMove : public AidMoveBase {
  public:
    float stepX;
    float stepY;
    AidMove(DocImageState* doc, float dx, float dy) : AidMoveBase(doc), stepX(dx), stepY(dy) {}
    void run(Engine& engine) override;
};

class AidMoveDrag : public AidMoveBase {
  public:
    BoundRect floatsRect;
    TmpPoint last;
    int32_t dropKind = 0;
    TmpPoint travel;

    AidMoveDrag(DocImageState* doc, TmpPoint press) : AidMoveBase(doc), last(press) {}
    bool accepts(Engine& engine) override;
    void run(Engine&) override { dropKind = 0; }
    void mouseMove(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                   int32_t eraser, int32_t handle) override;
    void buttonUp(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                  int32_t eraser, int32_t handle) override;
    void buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                    int32_t eraser, int32_t handle) override {
        buttonUp(doc, engine, p, pressure, eraser, handle);
    }
};

// Drags the outline of selection channel 0 without its pixels.
class AidSelectionMoveDrag : public AidSelection {
  public:
    TmpPoint last;
    FBitmap::UndoAry* preparation = nullptr;  // owned
    float appliedX = 0;
    float appliedY = 0;
    IntPoint startOffset;
    FBitmap* channelPlane = nullptr;
    FBitmapRoot* root = nullptr;
    BoundRect channelRect;
    TmpPoint travel;

    AidSelectionMoveDrag(DocImageState* doc, TmpPoint press)
        : AidSelection(doc, 0, false), last(press) {}
    ~AidSelectionMoveDrag() override;
    void start(Engine&) override { appliedX = appliedY = 0; }
    void mouseMove(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                   int32_t eraser, int32_t handle) override;
    void buttonUp(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                  int32_t eraser, int32_t handle) override;
};

// One arrow-key step of selection channel 0.
class AidSelectionMove : public AidSelection {
  public:
    int32_t stepX;
    int32_t stepY;
    AidSelectionMove(DocImageState* doc, int32_t dx, int32_t dy)
        : AidSelection(doc, 0, false), stepX(dx), stepY(dy) {}
    void start(Engine& engine) override;
};

// The candidate offset of a rectangle's corner moved by travel and snapped to the grid.
TmpPoint snappedCornerOffset(Engine& engine, const BoundRect& rect, const TmpPoint& travel);

}  // namespace JQ::Pinsel
