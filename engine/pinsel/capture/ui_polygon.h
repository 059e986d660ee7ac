#pragma once
// The click-by-click polygon: every click adds a corner, a rubber line follows the pointer, the
// right button takes corners back, a double click closes and composites. In click-and-drag mode
// moving with the button held adds points as the lasso does.

#include <cstdint>

#include "engine/bitmap/geometry/tmp_point.h"
#include "engine/pinsel/capture/ui.h"

namespace JQ::Pinsel {

class FormBase;

class UIPolygon : public UI {
  public:
    TmpPoint lastPoint;
    int32_t nextIndex = 0;
    bool clickAndDrag = false;
    bool buttonHeld = false;

    void buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                    int32_t eraser, int32_t handle) override;
    void buttonUp(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                  int32_t eraser, int32_t handle) override;
    void mouseMove(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                   int32_t eraser, int32_t handle) override;
    void rightButtonUp(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                       int32_t eraser, int32_t handle) override;
    void doubleClick(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                     int32_t eraser, int32_t handle) override;
    bool acceptsForm(FormBase* form) override;
    bool isMultiClick() override { return true; }
};

}  // namespace JQ::Pinsel
