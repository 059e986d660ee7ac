#pragma once
// The edit actions the engine's own shortcuts and compositors build, installed into the
// engine's action seam at start-up.

#include "engine/pinsel/aid.h"

namespace JQ::Pinsel {

class EditActionFactory : public AidFactory {
  public:
    Aid* selectionMoveDrag(DocImageState* doc, Engine& engine, const TmpPoint& p) override;
    Aid* moveDrag(DocImageState* doc, Engine& engine, const TmpPoint& p, bool fromFloat) override;
    Aid* move(DocImageState* doc, Engine& engine, float dx, float dy) override;
    Aid* selectionMove(DocImageState* doc, Engine& engine, int32_t dx, int32_t dy) override;
    Aid* grad(DocImageState* doc, Engine& engine, bool defaultCompose) override;
};

// Makes the engine's shortcuts and the gradient preview build the real actions.
void installEditActions();

}  // namespace JQ::Pinsel
