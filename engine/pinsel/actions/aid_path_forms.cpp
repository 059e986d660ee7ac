// The path forms of the edit actions: in path mode select all, deselect and the one-shot
// mirror, rotation and scale act on the current path through the path drafter, which records
// each as one undo step of its own. The quarter turn has no path form.
#include "engine/pinsel/actions/aid_modify.h"
#include "engine/pinsel/actions/aid_path_connect.h"
#include "engine/pinsel/actions/aid_selection.h"
#include "engine/pinsel/drafter.h"
#include "engine/pinsel/engine.h"

namespace JQ::Pinsel {

void AidSelectionAll::start(Engine& engine) {
    if (!engine.isPathMode()) {
        AidSelectionModify::start(engine);
        return;
    }
    engine.drafter->editSelectAll(document);
    finished = true;
}

void AidSelectionOff::start(Engine& engine) {
    if (!engine.isPathMode()) {
        AidSelection::start(engine);
        return;
    }
    engine.drafter->editSelectNone(document);
    finished = true;
}

void AidModifyRev::start(Engine& engine) {
    if (!engine.isPathMode()) {
        AidModifySingle::start(engine);
        return;
    }
    engine.drafter->mirrorSelection(document, leftRight, topBottom);
    finished = true;
}

void AidModifyRot::start(Engine& engine) {
    if (!engine.isPathMode()) {
        AidModifySingle::start(engine);
        return;
    }
    engine.drafter->rotateSelection(document, angle);
    finished = true;
}

void AidModifyScale::start(Engine& engine) {
    if (!engine.isPathMode()) {
        AidModifySingle::start(engine);
        return;
    }
    engine.drafter->scaleSelection(document, sx, sy);
    finished = true;
}

void AidPathConnect::start(Engine& engine) {
    engine.drafter->connectEnds(document, curve);
    finished = true;
}

}  // namespace JQ::Pinsel
