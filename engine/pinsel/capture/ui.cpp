/*
 * Supplies the grid snapping that gestures share, working on a copy of the point, and the base
 * readouts for moves and idle time.
 */
#include "engine/pinsel/capture/ui.h"

#include "engine/pinsel/engine.h"

namespace JQ::Pinsel {

TmpPoint snappedPoint(Engine& engine, const TmpPoint& p) {
    TmpPoint q = p;
    engine.snapToGrid(q.x, q.y);
    return q;
}

void UI::mouseMove(DocImageState*, Engine& engine, const TmpPoint& p, int32_t, int32_t, int32_t) {
    const TmpPoint q = snappedPoint(engine, p);
    engine.showPointerInfo(q.x, q.y);
}

void UI::idle(DocImageState*, Engine& engine) {
    engine.clearInfo();
}

}  // namespace JQ::Pinsel
