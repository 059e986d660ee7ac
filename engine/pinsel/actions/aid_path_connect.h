#pragma once
// Joins the two selected open ends of the current path: merged when they lie on one place,
// else bridged by a new segment, curved or straight. The path drafter runs it as its own action.

#include "engine/pinsel/aid.h"

namespace JQ::Pinsel {

class AidPathConnect : public Aid {
  public:
    bool curve;
    AidPathConnect(DocImageState* doc, bool curved) : Aid(doc), curve(curved) {}
    void start(Engine& engine) override;
};

}  // namespace JQ::Pinsel
