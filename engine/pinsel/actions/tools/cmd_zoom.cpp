/*
 * Turns clicks and drags into engine.zoom calls, where kind 1 zooms in, 2 zooms out and 3 fits the
 * dragged rectangle. press captures the pointer and notes the start, mouseMove tracks the current
 * point and draws the box, and release or doubleZoom ends the gesture and zooms. The pressed flag
 * ties them together: a second press or a release without a press is ignored. The text tool's
 * click is separate and shares no state with this.
 */
#include "engine/pinsel/actions/tools/cmd_zoom.h"

#include "engine/display/wdc/outline_shapes.h"
#include "engine/pinsel/engine.h"

namespace JQ::Pinsel {

namespace {
constexpr int32_t kCursorZoomIn = 7;
constexpr int32_t kCursorZoomOut = 8;
}  // namespace

void CmdZoom::shiftCursor(Engine& engine) {
    engine.setCursor((engine.modifiers & modShift) ? kCursorZoomOut : kCursorZoomIn, slotCommand);
}

void CmdZoom::press(DocImageState* doc, Engine& engine, const TmpPoint& p, bool zoomOut) {
    if (pressed) return;
    engine.capturePointer(doc, 0);
    engine.clearFeedback(0);
    // Both points start equal, so a click without movement is not taken for a drag in release.
    start = current = p;
    pressed = true;
    dragAllowed = true;
    engine.setCursor(zoomOut ? kCursorZoomOut : kCursorZoomIn, slotCommand);
}

void CmdZoom::release(DocImageState* doc, Engine& engine, bool zoomOut, bool rectangle) {
    if (!pressed) return;
    shiftCursor(engine);
    engine.releasePointer(doc, 0);
    engine.clearFeedback(0);
    pressed = false;
    const bool moved = current.x != start.x || current.y != start.y;
    // A real left drag wins over Shift: from 10, 10 to 10, 40 gives kind 3 whatever zoomOut says.
    // Right-button releases pass rectangle as false and so zoom by a step even after a drag.
    const int32_t kind = rectangle && dragAllowed && moved ? 3 : zoomOut ? 2 : 1;
    engine.zoom(kind, start, current);
}

// Zooms two steps in one gesture. Clearing pressed makes a button release that follows do nothing,
// so no third step is added.
void CmdZoom::doubleZoom(DocImageState* doc, Engine& engine, bool zoomOut) {
    if (!pressed) return;
    shiftCursor(engine);
    engine.releasePointer(doc, 0);
    engine.clearFeedback(0);
    pressed = false;
    engine.zoom(zoomOut ? 2 : 1, start, current);
    engine.zoom(zoomOut ? 2 : 1, start, current);
}

void CmdZoom::buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t, int32_t,
                         int32_t) {
    press(doc, engine, p, (engine.modifiers & modShift) != 0);
}

void CmdZoom::rightButtonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t,
                              int32_t, int32_t) {
    press(doc, engine, p, false);
}

void CmdZoom::buttonUp(DocImageState* doc, Engine& engine, const TmpPoint&, int32_t, int32_t,
                       int32_t) {
    release(doc, engine, (engine.modifiers & modShift) != 0, true);
}

void CmdZoom::rightButtonUp(DocImageState* doc, Engine& engine, const TmpPoint&, int32_t, int32_t,
                            int32_t) {
    // Shift is read at the release, not at the press, and its meaning is the reverse of the left
    // button's.
    release(doc, engine, (engine.modifiers & modShift) == 0, false);
}

void CmdZoom::doubleClick(DocImageState* doc, Engine& engine, const TmpPoint&, int32_t, int32_t,
                          int32_t) {
    doubleZoom(doc, engine, (engine.modifiers & modShift) != 0);
}

void CmdZoom::rightDoubleClick(DocImageState* doc, Engine& engine, const TmpPoint&, int32_t,
                               int32_t, int32_t) {
    doubleZoom(doc, engine, (engine.modifiers & modShift) == 0);
}

void CmdZoom::mouseMove(DocImageState*, Engine& engine, const TmpPoint& p, int32_t, int32_t,
                        int32_t) {
    if (!pressed) {
        shiftCursor(engine);
    } else if (dragAllowed) {
        current = p;
        // Removes the box of the previous move, so that only the newest one shows.
        engine.clearFeedback(0);
        FRectF box;
        box.set(start, current, false);
        engine.addFeedback(new GStrokeRect(box, 0), 0);
    }
    engine.showPointerInfo(p.x, p.y);
}

void CmdMoveSelection::buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t,
                                  int32_t, int32_t) {
    engine.openTextEditor(doc, p, first, second);
}

}  // namespace JQ::Pinsel
