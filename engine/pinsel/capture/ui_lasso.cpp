/*
 * Collects a point list from a held drag, shows its outlines as feedback and composites the
 * finished shape on release. UILasso feeds snapped points to the engine's current polygon form;
 * the outlines that come back are moved to display coordinates, attached to row 0 and deleted. The
 * release finishes the form, clears the row and runs commitPolygonCoverage, whose begin and end
 * calls frame a single apply. The free functions hold no state, so other point-list gestures can
 * share them.
 */
#include "engine/pinsel/capture/ui_lasso.h"

#include <memory>

#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/pinsel/compose.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/forms/form_base.h"

namespace JQ::Pinsel {

void moveOutlinesToFeedback(Engine& engine, Array<GStroke*>& outlines) {
    IntPoint t, d;
    if (engine.target) engine.target->absoluteOffset(t, false);
    if (engine.displayRoot) engine.displayRoot->absoluteOffset(d, false);
    // With the target at (100, 50) and the display root at (10, 20), the shift is (90, 30).
    const TmpPoint shift{static_cast<float>(t.x - d.x), static_cast<float>(t.y - d.y)};
    for (int32_t i = 0; i < outlines.count; ++i) {
        GStroke* s = outlines.data[i];
        s->dx += shift.x;
        s->dy += shift.y;
        if (!s->anchored) s->moveBy(shift);
    }
}

void showPolygonOutlines(Engine& engine, int32_t row, Array<GStroke*>& outlines, bool clear) {
    if (clear) clearPolygonOutlines(engine, row);
    moveOutlinesToFeedback(engine, outlines);
    if (engine.displayRoot) engine.displayRoot->addAttachment(row, outlines, true);
    for (int32_t i = 0; i < outlines.count; ++i) delete outlines.data[i];
    // The strokes were just deleted, so emptying the array leaves the caller no dangling pointers.
    outlines.count = 0;
}

void clearPolygonOutlines(Engine& engine, int32_t row) {
    if (engine.displayRoot) engine.displayRoot->clearAttachments(row, true);
}

void commitPolygonCoverage(DocImageState* doc, Engine& engine, FormBasePolygon& shape) {
    FormBase* form = engine.currentForm;
    Compose* compose = engine.currentCompose;
    if (!form || !compose) return;
    // Must precede compose->begin: a ComposeBitmap clears commitMode here, and its begin and
    // targetFor then use that to choose between the layer and a floating preview.
    compose->beginPreview(engine);
    form->beginCommit(engine, 0);
    const bool composeOpen = compose->begin(doc, engine);
    const bool formOpen = composeOpen && form->begin(doc, engine);
    if (formOpen) {
        std::unique_ptr<FBitmap> cover;
        shape.coverage(doc, engine, cover);
        // A null cover means nothing is applied, but the brackets opened above still close.
        if (cover) compose->apply(doc, engine, cover.get(), nullptr, 0, 0);
    }
    if (composeOpen) compose->end(doc, engine);
    if (formOpen) form->end(doc, engine);
}

bool UILasso::acceptsForm(FormBase* form) {
    return formCast<FormBasePolygon>(form) != nullptr;
}

void UILasso::buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t, int32_t,
                         int32_t) {
    const TmpPoint q = snappedPoint(engine, p);
    auto* shape = formCast<FormBasePolygon>(engine.currentForm);
    if (!shape) return;
    engine.capturePointer(doc, 0);
    engine.gestureStarted(doc, engine, engine.currentCompose);
    shape->reset();
    lastPoint = q;
    pressed = true;
    nextIndex = 1;
    Array<GStroke*> outlines;
    uint8_t clear = 0;
    shape->addPoint(q, 0, outlines, clear);
    showPolygonOutlines(engine, 0, outlines, clear != 0);
}

void UILasso::mouseMove(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                        int32_t eraser, int32_t handle) {
    const TmpPoint q = snappedPoint(engine, p);
    auto* shape = formCast<FormBasePolygon>(engine.currentForm);
    // Snapping can map several pointer positions to one point, so repeats are skipped. A press at
    // (10, 10) followed by moves to (10, 10), (12, 10) and (12, 15) yields indices 0, 1 and 2.
    if (pressed && (q.x != lastPoint.x || q.y != lastPoint.y) && shape) {
        Array<GStroke*> outlines;
        uint8_t clear = 0;
        shape->addPoint(q, nextIndex++, outlines, clear);
        showPolygonOutlines(engine, 0, outlines, clear != 0);
        lastPoint = q;
    }
    UI::mouseMove(doc, engine, p, pressure, eraser, handle);
}

void UILasso::buttonUp(DocImageState* doc, Engine& engine, const TmpPoint&, int32_t, int32_t,
                       int32_t) {
    if (!pressed) return;
    engine.releasePointer(doc, 0);
    // Cleared before the form is checked, so the gesture ends even if the current form no longer
    // takes points.
    pressed = false;
    auto* shape = formCast<FormBasePolygon>(engine.currentForm);
    if (!shape) return;
    shape->finish();
    clearPolygonOutlines(engine, 0);
    commitPolygonCoverage(doc, engine, *shape);
}

}  // namespace JQ::Pinsel
