#pragma once
// The single-click gesture: one press renders the form at the point and composites it at once
// (magic wand, bucket fill). Drives forms with the single-click interface only.

#include "engine/pinsel/capture/ui.h"

namespace JQ::Pinsel {

class UISingle : public UI {
  public:
    void buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                    int32_t eraser, int32_t handle) override;
    bool acceptsForm(FormBase* form) override;
};

}  // namespace JQ::Pinsel
