// The engine's path drafter: the selection queries of the Edit menu and the path actions the
// engine's select, transform and connect actions hand over.
#include "engine/stroke/actions/aid.h"
#include "engine/stroke/drafter/pinsel_drafter.h"

namespace JQ::Pinsel {

bool PathDrafter::hasSegments() {
    bool any = false;
    if (path) path->forEach([&](FStroke::Base* o) { any = any || o->isUnit(); });
    return any;
}

bool PathDrafter::hasSelectedPoints() {
    if (!path) return false;
    refreshSelectionSets();
    return path->activePoints.count > 0;
}

bool PathDrafter::hasSelectedSegments() {
    if (!path) return false;
    refreshSelectionSets();
    return path->activeUnits.count > 0 || path->wholeUnits.count > 0;
}

void PathDrafter::editSelectAll(DocImageState* doc) {
    runAid(new FStroke::AidEditSelectAll(doc));
}

void PathDrafter::editSelectNone(DocImageState* doc) {
    runAid(new FStroke::AidEditSelectOff(doc));
}

void PathDrafter::mirrorSelection(DocImageState* doc, bool leftRight, bool topBottom) {
    if (!hasSelection()) return;  // nothing would move: no step
    runAid(new FStroke::AidModifyRev(doc, leftRight, topBottom));
}

void PathDrafter::rotateSelection(DocImageState* doc, float radians) {
    if (!hasSelection()) return;  // nothing would move: no step
    runAid(new FStroke::AidModifyRot(doc, radians));
}

void PathDrafter::scaleSelection(DocImageState* doc, float sx, float sy) {
    if (!hasSelection()) return;  // nothing would move: no step
    runAid(new FStroke::AidModifyScale(doc, sx, sy));
}

void PathDrafter::connectEnds(DocImageState* doc, bool curve) {
    runAid(new FStroke::AidConnect(doc, curve));
}

}  // namespace JQ::Pinsel
