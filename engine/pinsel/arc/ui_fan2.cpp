/*
 * Builds circular arcs from several presses with a small state machine. The release of the first
 * press moves fanReady to fanChord, the second press fixes the end and enters fanBending, and its
 * release stores a Segment. A single arc is then rendered at once, while continuous mode goes back
 * to fanChord with start moved to the old end. Each pointer handler begins with beginEvent, and
 * computeArc must run before buildOutline or showArcReadouts, which read the fields it fills.
 */
#include "engine/pinsel/arc/ui_fan2.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/display/wdc/outline_shapes.h"
#include "engine/pinsel/arc/arc_through_points.h"
#include "engine/pinsel/capture/ui_drag.h"
#include "engine/pinsel/capture/ui_lasso.h"
#include "engine/pinsel/compose.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/forms/form_base.h"
#include "engine/pinsel/info.h"

namespace JQ::Pinsel {

namespace {

constexpr double kFanDegreesPerRadian = 180.0 / 3.1415927;

// Rounds to the nearest whole number of steps: length 100 at spacing 30 gives 115 / 30, so 3, and
// length 110 gives 4. A length below half the spacing gives 0.
int32_t fanDabCount(float length, float spacing) {
    return static_cast<int32_t>((length + spacing * 0.5f) / spacing);
}

}  // namespace

bool UIFan2::acceptsForm(FormBase* form) {
    return formCast<FormBasePenDabs>(form) != nullptr;
}

TmpPoint UIFan2::beginEvent(Engine& engine, const TmpPoint& p) {
    // The floor of 1 keeps the divisor in fanDabCount from reaching zero. With another kind of
    // form the previous spacing stays in force.
    if (auto* pen = formCast<FormBasePenDabs>(engine.currentForm))
        spacing = std::max(pen->spacing(65535), 1.0f);
    // Stored before snapping, because the key handlers send this point through mouseMove, which
    // snaps it again.
    lastPointer = p;
    return snappedPoint(engine, p);
}

TmpPoint UIFan2::shiftConstrained(Engine& engine, const TmpPoint& p) const {
    // The line tool's rule: the axes and the diagonals.
    if (!(engine.modifiers & modShift)) return p;
    return UIDrag::constrain(start, p, true, true);
}

void UIFan2::computeArc() {
    CircleArc arc;
    if (arcThroughPoints(start, end, bulge, arc)) {
        arcLength = static_cast<float>(arc.arcLength);
        radius = static_cast<float>(arc.radius);
        centre = arc.centre;
        startAngle = arc.startAngle;
        endAngle = arc.endAngle;
        reversed = arc.reversed;
        dabCount = fanDabCount(arcLength, spacing);
        arcValid = true;
        return;
    }
    // Without a circle the shape is the chord, so the dab count comes from the chord's length.
    // Equal angles make the degree readout zero.
    radius = (end - start).length();
    dabCount = fanDabCount(radius, spacing);
    startAngle = endAngle = 0;
    arcValid = false;
}

void UIFan2::buildOutline(Array<GStroke*>& out, int32_t) {
    if (!arcValid) {
        out.add(new GStrokeLine(start, end));
        return;
    }
    // Truncating puts neighbouring points about one pixel apart: an arc length of 12.7 gives 12
    // steps and 13 points. The test for n also prevents a division by zero in the loop.
    const auto n = static_cast<int32_t>(arcLength);
    if (n <= 0) return;
    TmpPolygon line(0);
    for (int32_t i = 0; i <= n; ++i) {
        // The product with i is formed first, in double, so i / n is never an integer division and
        // the last point lands on endAngle.
        const double t = startAngle + (endAngle - startAngle) * i / n;
        line.add({static_cast<float>(centre.x + radius * std::cos(t)),
                  static_cast<float>(centre.y + radius * std::sin(t))});
    }
    TmpPolyPolygon set;
    set.add(line);
    out.add(new GStrokePolyPolygon(set, 0));
}

void UIFan2::showArcReadouts(Engine& engine) {
    engine.setInfoPoint(centre.x, centre.y, 5);
    engine.setInfo(new InfoR(radius));
    engine.setInfo(
        new InfoDegree(static_cast<float>((endAngle - startAngle) * kFanDegreesPerRadian)));
}

void UIFan2::buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& raw, int32_t, int32_t,
                        int32_t) {
    TmpPoint p = beginEvent(engine, raw);
    if (state == fanReady || state == fanEnded) {
        // The old end must be read here, before it is overwritten, for Control to chain on it.
        state = fanReady;
        // Control continues the chain from the previous end.
        if (usedBefore && (engine.modifiers & modControl))
            start = end;
        else
            start = end = p;
        engine.clearInfo();
        engine.setInfoPoint(start.x, start.y, 5);
        engine.setInfoPoint(end.x, end.y, 6);
        engine.setInfo(new InfoDist(end.x - start.x, end.y - start.y));
        usedBefore = true;
        pressed = true;
        // The capture lasts over all presses of the gesture and is given back in endChain.
        engine.capturePointer(doc, 0);
        captured = true;
        segments.clear();
    } else if (state == fanChord) {
        // Constrained like the chord in mouseMove, so the fixed end is the one last shown. Bulge
        // starts on the end point and leaves it with the first move.
        p = shiftConstrained(engine, p);
        end = bulge = p;
        computeArc();
        engine.clearInfo();
        showArcReadouts(engine);
        state = fanBending;
    }
}

void UIFan2::mouseMove(DocImageState*, Engine& engine, const TmpPoint& raw, int32_t, int32_t,
                       int32_t) {
    TmpPoint p = beginEvent(engine, raw);
    Array<GStroke*> outlines;
    switch (state) {
        case fanReady:
            // While the first press is held nothing follows the pointer; the chord appears only
            // after its release.
            if (!pressed) {
                engine.clearInfo();
                engine.setInfoPoint(p.x, p.y, 5);
            }
            break;
        case fanChord:
            end = shiftConstrained(engine, p);
            engine.setInfoPoint(start.x, start.y, 5);
            engine.setInfoPoint(end.x, end.y, 6);
            engine.setInfo(new InfoDist(end.x - start.x, end.y - start.y));
            outlines.add(new GStrokeLine(start, end));
            showPolygonOutlines(engine, 0, outlines, true);
            break;
        case fanBending:
            bulge = p;
            computeArc();
            showArcReadouts(engine);
            buildOutline(outlines, 0);
            showPolygonOutlines(engine, 0, outlines, true);
            break;
        default:
            break;
    }
}

// Leaves state and segments alone: callers set the state themselves, and doubleClick still renders
// the segments afterwards.
void UIFan2::endChain(DocImageState* doc, Engine& engine) {
    if (captured) engine.releasePointer(doc, 0);
    captured = false;
    pressed = false;
}

void UIFan2::buttonUp(DocImageState* doc, Engine& engine, const TmpPoint& raw, int32_t, int32_t,
                      int32_t) {
    beginEvent(engine, raw);
    // The release of a chain-ending double click.
    if (state == fanEnded) {
        state = fanReady;
        return;
    }
    if (!pressed) return;
    if (state == fanReady) {
        state = fanChord;
        return;
    }
    if (state != fanBending) return;
    engine.clearInfo();
    // The release point is not used; the arc stays as the last move or the press left it.
    segments.push_back({start, end, bulge});
    if (continuous) {
        clearPolygonOutlines(engine, 0);
        Array<GStroke*> outlines;
        buildOutline(outlines, 0);
        // Finished arcs are shown under number 1, so clearing the moving outline under 0 does not
        // concern them. Pressed stays true and the chain goes on.
        showPolygonOutlines(engine, 1, outlines, false);
        start = end;
        state = fanChord;
        return;
    }
    engine.clearFeedback(0);
    renderSegments(doc, engine);
    endChain(doc, engine);
    state = fanReady;
}

void UIFan2::doubleClick(DocImageState* doc, Engine& engine, const TmpPoint& raw, int32_t, int32_t,
                         int32_t) {
    beginEvent(engine, raw);
    if (!continuous || segments.empty() || state != fanChord) return;
    // The double click's first click has appended an arc ending at the clicked point.
    segments.pop_back();
    clearPolygonOutlines(engine, 0);
    clearPolygonOutlines(engine, 1);
    endChain(doc, engine);
    // Of two stored arcs one is left to draw; of a single one nothing is left.
    if (!segments.empty()) renderSegments(doc, engine);
    // The release still to come finds fanEnded and only resets the state to fanReady.
    state = fanEnded;
}

void UIFan2::rightButtonUp(DocImageState* doc, Engine& engine, const TmpPoint& raw, int32_t,
                           int32_t, int32_t) {
    beginEvent(engine, raw);
    if (!pressed || state != fanChord || segments.empty()) return;
    clearPolygonOutlines(engine, 0);
    clearPolygonOutlines(engine, 1);
    if (segments.size() == 1) {
        state = fanReady;
        endChain(doc, engine);
        // Taking back the only arc returns the end to where the chain began, so a later Control
        // press continues from there.
        end = segments.front().start;
        segments.clear();
        return;
    }
    segments.pop_back();
    Array<GStroke*> outlines;
    // Rebuilds the outlines through the working fields. After the loop start is the end of the
    // last arc kept: with A to B and B to C stored, the next chord starts at B again.
    for (const Segment& s : segments) {
        start = s.start;
        end = s.end;
        bulge = s.bulge;
        computeArc();
        buildOutline(outlines, 0);
        start = end;
    }
    showPolygonOutlines(engine, 1, outlines, false);
}

// Re-running the move lets shiftConstrained read the modifiers again, so the chord reacts to Shift
// with the pointer at rest.
void UIFan2::keyDown(DocImageState* doc, Engine& engine, int32_t, int32_t) {
    mouseMove(doc, engine, lastPointer, kFullPressure, 0, -1);
}

void UIFan2::keyUp(DocImageState* doc, Engine& engine, int32_t, int32_t) {
    mouseMove(doc, engine, lastPointer, kFullPressure, 0, -1);
}

}  // namespace JQ::Pinsel
