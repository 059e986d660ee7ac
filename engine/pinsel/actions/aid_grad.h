#pragma once
// The gradient drag: after a shape was drawn with a gradient source, a dragged line places the
// gradient and the action composites it through the shape's coverage (the gradient layer's
// floating plane) as one undo step. A right click, or any other retirement, drops the shape.

#include <cstdint>

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/pinsel/aid.h"

namespace JQ {
class FBitmapGrad;
}

namespace JQ::Pinsel {

class ComposeBitmap;

// The Shift constraint of the line from s to p: horizontal, vertical or diagonal, whichever is
// nearest by whole-pixel steps.
TmpPoint constrainGradientLine(const TmpPoint& s, const TmpPoint& p);

class AidGrad : public Aid {
  public:
    IntPoint startPoint;
    IntPoint endPoint;
    bool ownCompose;  // built by the engine's default bitmap compositor
    bool constrained = false;
    TmpPoint lastPointer;

    AidGrad(DocImageState* doc, bool defaultCompose) : Aid(doc), ownCompose(defaultCompose) {}
    const char* title() override { return "グラデーション"; }
    void buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                    int32_t eraser, int32_t handle) override;
    void buttonUp(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                  int32_t eraser, int32_t handle) override;
    void rightButtonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                         int32_t eraser, int32_t handle) override;
    void mouseMove(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                   int32_t eraser, int32_t handle) override;
    void keyDown(DocImageState* doc, Engine& engine, int32_t key, int32_t repeat) override;
    void keyUp(DocImageState* doc, Engine& engine, int32_t key, int32_t repeat) override;
    bool accepts(Engine& engine) override;
    void start(Engine& engine) override;
    void commit(Engine& engine) override;

    ComposeBitmap* compositor(Engine& engine);
    FBitmap* gradientLayer(Engine& engine);
    FBitmapGrad* openGradient(Engine& engine);
    void discard(Engine& engine);
    void apply(Engine& engine);
};

}  // namespace JQ::Pinsel
