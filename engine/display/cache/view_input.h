#pragma once
// What a view cache needs of the painting engine while it forwards the view's input; the painting
// engine implements it.

#include <cstdint>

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

}  // namespace JQ
