/*
 * Creates the concrete edit actions behind the AidFactory interface and hands that factory to the
 * engine. Each creation method returns an object made with new, which the receiver then has to
 * own.
 */
#include "engine/pinsel/actions/action_factory.h"

#include "engine/pinsel/actions/aid_grad.h"
#include "engine/pinsel/actions/aid_move.h"

namespace JQ::Pinsel {

Aid* EditActionFactory::selectionMoveDrag(DocImageState* doc, Engine&, const TmpPoint& p) {
    return new AidSelectionMoveDrag(doc, p);
}

Aid* EditActionFactory::moveDrag(DocImageState* doc, Engine&, const TmpPoint& p, bool) {
    return new AidMoveDrag(doc, p);
}

Aid* EditActionFactory::move(DocImageState* doc, Engine&, float dx, float dy) {
    return new AidMove(doc, dx, dy);
}

Aid* EditActionFactory::selectionMove(DocImageState* doc, Engine&, int32_t dx, int32_t dy) {
    return new AidSelectionMove(doc, dx, dy);
}

Aid* EditActionFactory::grad(DocImageState* doc, Engine&, bool defaultCompose) {
    return new AidGrad(doc, defaultCompose);
}

void installEditActions() {
    // Static because installAidFactory gets its address, which has to stay valid after this
    // function returns; repeated calls pass the same object.
    static EditActionFactory factory;
    installAidFactory(&factory);
}

}  // namespace JQ::Pinsel
