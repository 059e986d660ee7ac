/*
 * Draws a quarter-arc curve between the two ends of a drag. The pointer handlers settle the start
 * point and which axis the curve leaves along, then pass on to UIDrag. Preview and final stroke
 * both go through flattenedArc, which sets the control points and flattens them to a polyline, so
 * they follow the same line for the same ends.
 */
#include "engine/pinsel/arc/ui_fan.h"

#include <cmath>

#include "engine/bitmap/geometry/bezier_subdivide.h"
#include "engine/display/wdc/outline_shapes.h"
#include "engine/pinsel/capture/ui_lasso.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/forms/form_base.h"
#include "engine/pinsel/pen/stroke_polyline.h"

namespace JQ::Pinsel {

namespace {

constexpr float kFanFlatness = 1.0f;
constexpr int32_t kFanDepth = 16;

}  // namespace

UIFan::UIFan() : UIDrag(sizeFree, false, 100.0f, 100.0f) {
    outlineMode = 1;
    shiftConstraint = false;
}

bool UIFan::acceptsForm(FormBase* form) {
    return formCast<FormBasePenDabs>(form) != nullptr;
}

// Builds one cubic segment that leaves a along one axis and reaches b along the other. With k for
// kQuarterArcHandle, a = 0, 0 and b = 10, 4, horizontalFirst puts the handles at 10k, 0 and 10, 4
// - 4k; otherwise they are at 0, 4k and 10 - 10k, 4.
void UIFan::setControlPoints(const TmpPoint& a, const TmpPoint& b) {
    const float e = (b.x - a.x) * kQuarterArcHandle;
    const float f = (b.y - a.y) * kQuarterArcHandle;
    controlPoints.removeRange(0, controlPoints.count);
    controlPoints.add(a);
    if (horizontalFirst) {
        controlPoints.add({a.x + e, a.y});
        controlPoints.add({b.x, b.y - f});
    } else {
        controlPoints.add({a.x, a.y + f});
        controlPoints.add({b.x - e, b.y});
    }
    controlPoints.add(b);
}

TmpPolygon UIFan::flattenedArc(const TmpPoint& a, const TmpPoint& b) {
    setControlPoints(a, b);
    TmpPolygon line(0);
    flattenBezierChain(controlPoints, line, kFanFlatness, kFanDepth);
    return line;
}

void UIFan::buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                       int32_t eraser, int32_t handle) {
    horizontalFirst = true;
    directionDecided = false;
    TmpPoint q = snappedPoint(engine, p);
    // Control continues the previous arc from where it ended.
    if (usedBefore && (engine.modifiers & modControl)) q = current;
    UIDrag::buttonDown(doc, engine, q, pressure, eraser, handle);
}

void UIFan::mouseMove(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                      int32_t eraser, int32_t handle) {
    const TmpPoint q = snappedPoint(engine, p);
    if (!directionDecided) {
        const float dx = std::fabs(q.x - start.x);
        const float dy = std::fabs(q.y - start.y);
        // Waits until the pointer has left the start on both axes by different amounts, as a
        // straight or exactly diagonal move names no leading axis. An offset of 3, 2 chooses
        // horizontal first, and later moves no longer change it.
        if (q.x != start.x && q.y != start.y && dx != dy) {
            horizontalFirst = dx > dy;
            directionDecided = true;
        }
    }
    UIDrag::mouseMove(doc, engine, q, pressure, eraser, handle);
}

void UIFan::keyDown(DocImageState* doc, Engine& engine, int32_t key, int32_t repeat) {
    if (key == keyShift) {
        // Flips the axis the curve leaves along. Before mouseMove has decided the direction, the
        // next decisive move can override this flip; afterwards it holds until the next press or
        // flip.
        horizontalFirst = !horizontalFirst;
        cornerB.y += 1.0f;
    }
    UIDrag::keyDown(doc, engine, key, repeat);
}

void UIFan::keyUp(DocImageState* doc, Engine& engine, int32_t key, int32_t repeat) {
    UIDrag::keyUp(doc, engine, key, repeat);
}

void UIFan::showOutline(Engine& engine, const TmpPoint& a, const TmpPoint& b) {
    TmpPolyPolygon set;
    set.add(flattenedArc(a, b));
    Array<GStroke*> outlines;
    outlines.add(new GStrokePolyPolygon(set, 0));
    showPolygonOutlines(engine, 0, outlines, false);
}

FRectF UIFan::render(DocImageState* doc, Engine& engine, const TmpPoint& a, const TmpPoint& b) {
    // Without a compositor nothing is drawn and the returned rectangle is a default one.
    if (!engine.currentCompose) return {};
    return strokePolyline(doc, engine, flattenedArc(a, b), *engine.currentCompose,
                          engine.currentForm);
}

}  // namespace JQ::Pinsel
