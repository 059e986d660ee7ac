#pragma once
// What a view cache needs of the painting engine while it forwards the view's input, and what it
// reads of a tool's handle in the bitmap's attachment rows. The painting engine implements both.

#include <cstdint>

#include "engine/bitmap/geometry/frect_f.h"
#include "engine/bitmap/geometry/tmp_polygon.h"

namespace JQ {

namespace FStroke {
class View;
}

class PaintInput {
  public:
    virtual ~PaintInput() = default;
    // The view's aids for the event being handled: grid spacing in document pixels, snapping,
    // and the path the path drafter edits (null: none). Reset after every event.
    virtual void setGrid(float spacingX, float spacingY, bool snap) = 0;
    virtual void setDrafterOverlay(FStroke::View* overlay) = 0;
    // hit: the index of the attachment item under the point, -1 for none.
    virtual void buttonDown(int32_t buttons, TmpPoint point, int32_t a, int32_t b, int32_t hit) = 0;
    virtual void buttonUp(int32_t buttons, TmpPoint point, int32_t a, int32_t b, int32_t hit) = 0;
    virtual void mouseMove(int32_t buttons, TmpPoint point, int32_t a, int32_t b, int32_t hit) = 0;
    virtual void keyDown(int32_t key, int32_t repeat, int32_t flags) = 0;
    virtual void keyUp(int32_t key, int32_t repeat, int32_t flags) = 0;
};

// A handle of a tool shown in an attachment row that the pointer can hit.
class HitTestItem {
  public:
    virtual ~HitTestItem() = default;
    virtual int32_t hitIndex() const = 0;  // negative: never hit
    virtual bool hitEnabled() const = 0;
    // Brings the rectangle up to date; called before it is read.
    virtual void updateHitRect() = 0;
    virtual FRectF hitRect() const = 0;      // screen pixels, edges in any order
    virtual TmpPoint hitOffset() const = 0;  // document pixels
};

}  // namespace JQ
