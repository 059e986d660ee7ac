/*
 * Builds a polygon over several clicks, keeping pressed set between them while buttonHeld follows
 * the physical button. Clicks add fixed points whose outlines go to row 1, and moves replace the
 * preview in row 0. A right-button release steps back one point or ends the gesture unpainted,
 * while a double click finishes the form and composites it through the lasso's helpers. lastPoint
 * and nextIndex carry over from event to event.
 */
#include "engine/pinsel/capture/ui_polygon.h"

#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/pinsel/capture/ui_lasso.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/forms/form_base.h"

namespace JQ::Pinsel {

namespace {

// Row 0 follows the pointer; row 1 holds the polygon's fixed edges.
constexpr int32_t kPolygonPointerRow = 0;
constexpr int32_t kPolygonEdgeRow = 1;

}  // namespace

bool UIPolygon::acceptsForm(FormBase* form) {
    return formCast<FormBasePolygon>(form) != nullptr;
}

void UIPolygon::buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t, int32_t,
                           int32_t) {
    const TmpPoint q = snappedPoint(engine, p);
    engine.capturePointer(doc, 0);
    if (auto* shape = formCast<FormBasePolygon>(engine.currentForm)) {
        clearPolygonOutlines(engine, kPolygonPointerRow);
        // Only the first click resets the form; later clicks, and drags routed here by mouseMove,
        // extend the same polygon.
        if (!pressed) {
            clearPolygonOutlines(engine, kPolygonEdgeRow);
            shape->reset();
            nextIndex = 0;
        }
        Array<GStroke*> outlines;
        uint8_t clear = 0;
        // Previews advance nextIndex too, so it counts calls, not corners: a click (0) and two
        // previews (1, 2) give the next click index 3.
        shape->addPoint(q, nextIndex++, outlines, clear);
        pressed = true;
        showPolygonOutlines(engine, kPolygonEdgeRow, outlines, false);
        lastPoint = q;
    }
    // Set even without a polygon form, because it tracks the button and not the shape.
    buttonHeld = true;
}

void UIPolygon::buttonUp(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t, int32_t) {
    buttonHeld = false;
}

void UIPolygon::mouseMove(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                          int32_t eraser, int32_t handle) {
    const TmpPoint q = snappedPoint(engine, p);
    if (pressed && (q.x != lastPoint.x || q.y != lastPoint.y)) {
        if (clickAndDrag && buttonHeld) {
            // pressed is already true here, so buttonDown appends a point and updates lastPoint
            // instead of starting over.
            buttonDown(doc, engine, q, pressure, eraser, handle);
        } else if (auto* shape = formCast<FormBasePolygon>(engine.currentForm)) {
            Array<GStroke*> outlines;
            uint8_t clear = 0;
            shape->previewPoint(q, nextIndex++, outlines, clear);
            if (clear) clearPolygonOutlines(engine, kPolygonEdgeRow);
            // The pointer row is emptied on every preview so that old rubber lines do not pile up.
            showPolygonOutlines(engine, kPolygonPointerRow, outlines, true);
            lastPoint = q;
        }
    }
    UI::mouseMove(doc, engine, p, pressure, eraser, handle);
}

void UIPolygon::rightButtonUp(DocImageState* doc, Engine& engine, const TmpPoint&, int32_t, int32_t,
                              int32_t) {
    if (buttonHeld || !pressed) return;
    auto* shape = formCast<FormBasePolygon>(engine.currentForm);
    if (!shape) return;
    clearPolygonOutlines(engine, kPolygonPointerRow);
    clearPolygonOutlines(engine, kPolygonEdgeRow);
    Array<GStroke*> outlines;
    TmpPoint last;
    // Both rows are empty by now, so the outlines returned here redraw row 1, and lastPoint goes
    // back to the point the form reports. A false result ends the gesture without compositing.
    if (shape->removeLastPoint(outlines, last)) {
        lastPoint = last;
        showPolygonOutlines(engine, kPolygonEdgeRow, outlines, false);
        return;
    }
    shape->finish();
    pressed = false;
    engine.releasePointer(doc, 0);
}

void UIPolygon::doubleClick(DocImageState* doc, Engine& engine, const TmpPoint&, int32_t, int32_t,
                            int32_t) {
    if (pressed) {
        pressed = false;
        if (auto* shape = formCast<FormBasePolygon>(engine.currentForm)) {
            shape->finish();
            clearPolygonOutlines(engine, kPolygonPointerRow);
            clearPolygonOutlines(engine, kPolygonEdgeRow);
            commitPolygonCoverage(doc, engine, *shape);
        }
    }
    engine.releasePointer(doc, 0);
}

}  // namespace JQ::Pinsel
