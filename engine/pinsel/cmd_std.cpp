/*
 * Passes each event to the gesture of a tool made of three parts. Event handlers go through
 * readyGesture, which publishes the form and compositor on the engine, where gestures look them
 * up; if a part is unset the event is dropped. The state queries ask the gesture directly and
 * leave the engine untouched.
 */
#include "engine/pinsel/capture/ui.h"
#include "engine/pinsel/cmd.h"
#include "engine/pinsel/engine.h"

namespace JQ::Pinsel {

// Run for every event rather than once per tool, so the engine's current form and compositor match
// this command even if another one set them in between. With a part missing, the engine keeps its
// previous values.
UI* CmdStd::readyGesture(Engine& engine) {
    if (!gesture || !shape || !compose) return nullptr;
    engine.currentForm = shape;
    engine.currentCompose = compose;
    return gesture;
}

bool CmdStd::isBusy() {
    return gesture && gesture->isPressed();
}

bool CmdStd::clickQuery() {
    return gesture && gesture->isMultiClick();
}

// Without a gesture the answer is true, the same as the base command's default.
bool CmdStd::roundsToNearest() {
    return gesture ? gesture->roundsToNearest(shape) : true;
}

void CmdStd::buttonDown(DocImageState* d, Engine& e, const TmpPoint& p, int32_t a, int32_t b,
                        int32_t c) {
    if (UI* g = readyGesture(e)) g->buttonDown(d, e, p, a, b, c);
}

void CmdStd::buttonUp(DocImageState* d, Engine& e, const TmpPoint& p, int32_t a, int32_t b,
                      int32_t c) {
    if (UI* g = readyGesture(e)) g->buttonUp(d, e, p, a, b, c);
}

void CmdStd::doubleClick(DocImageState* d, Engine& e, const TmpPoint& p, int32_t a, int32_t b,
                         int32_t c) {
    if (UI* g = readyGesture(e)) g->doubleClick(d, e, p, a, b, c);
}

void CmdStd::rightButtonDown(DocImageState* d, Engine& e, const TmpPoint& p, int32_t a, int32_t b,
                             int32_t c) {
    if (UI* g = readyGesture(e)) g->rightButtonDown(d, e, p, a, b, c);
}

void CmdStd::rightButtonUp(DocImageState* d, Engine& e, const TmpPoint& p, int32_t a, int32_t b,
                           int32_t c) {
    if (UI* g = readyGesture(e)) g->rightButtonUp(d, e, p, a, b, c);
}

void CmdStd::rightDoubleClick(DocImageState* d, Engine& e, const TmpPoint& p, int32_t a, int32_t b,
                              int32_t c) {
    if (UI* g = readyGesture(e)) g->rightDoubleClick(d, e, p, a, b, c);
}

void CmdStd::mouseMove(DocImageState* d, Engine& e, const TmpPoint& p, int32_t a, int32_t b,
                       int32_t c) {
    if (UI* g = readyGesture(e)) g->mouseMove(d, e, p, a, b, c);
}

void CmdStd::keyDown(DocImageState* d, Engine& e, int32_t key, int32_t repeat) {
    if (UI* g = readyGesture(e)) g->keyDown(d, e, key, repeat);
}

void CmdStd::keyUp(DocImageState* d, Engine& e, int32_t key, int32_t repeat) {
    if (UI* g = readyGesture(e)) g->keyUp(d, e, key, repeat);
}

void CmdStd::idle(DocImageState* d, Engine& e) {
    if (UI* g = readyGesture(e)) g->idle(d, e);
}

void CmdStd::timer(DocImageState* d, Engine& e) {
    if (UI* g = readyGesture(e)) g->timer(d, e);
}

// Has no engine to pass to readyGesture, so it repeats the three-part test; no timer is requested
// whose ticks would be dropped.
bool CmdStd::wantsTimer() {
    return gesture && shape && compose && gesture->wantsTimer();
}

}  // namespace JQ::Pinsel
