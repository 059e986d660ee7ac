/*
 * Turns a press, moves and a release into a shape between two corners. The press stores start, and
 * computeCorners derives cornerA and cornerB from it and the pointer at the press and at each move
 * while pressed. Outline mode opens the form and compositor only at the release; live mode opens
 * them at the press, redraws through redrawLive and closes them at the release. The release draws
 * from the stored corners, and key changes re-run the last move so that Shift takes effect.
 */
#include "engine/pinsel/capture/ui_drag.h"

#include <cmath>
#include <cstdlib>

#include "engine/display/wdc/outline_shapes.h"
#include "engine/pinsel/compose.h"
#include "engine/pinsel/compose_selection.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/forms/form_base.h"
#include "engine/pinsel/info.h"
#include "engine/tree/undo/undo_tiles.h"

namespace JQ::Pinsel {

namespace {

float dragSign(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

int32_t dragSign(int32_t v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool dragSamePoint(const TmpPoint& a, const TmpPoint& b) {
    return a.x == b.x && a.y == b.y;
}

// Equal sides: the larger extent of d shrinks to the smaller, keeping its sign.
void dragEqualSides(float& dx, float& dy) {
    // Extents of 30 and -50 become 30 and -30.
    if (std::fabs(dx) < std::fabs(dy))
        dy = dragSign(dy) * std::fabs(dx);
    else
        dx = dragSign(dx) * std::fabs(dy);
}

// Shift belongs to the selection's add mode there.
bool dragIsSelection(Compose* compose) {
    return dynamic_cast<ComposeSelection*>(compose) != nullptr;
}

}  // namespace

// Hands out the member itself, not a copy, so a write through the pointer changes the mode. A null
// size is accepted.
uint8_t* UIDrag::getData(int32_t* size) {
    if (size) *size = 1;
    return &outlineMode;
}

bool UIDrag::acceptsForm(FormBase* form) {
    return formCast<FormBaseDrag>(form) != nullptr;
}

bool UIDrag::roundsToNearest(FormBase* form) {
    return formCast<FormBasePenDabs>(form) == nullptr;
}

TmpPoint UIDrag::constrain(const TmpPoint& s, const TmpPoint& p, bool square, bool axes) {
    // The extents are cut to whole numbers before any comparison, so fractions do not influence
    // the choice of direction.
    auto dx = static_cast<int32_t>(p.x - s.x);
    auto dy = static_cast<int32_t>(p.y - s.y);
    const int32_t a = std::abs(dx);
    const int32_t b = std::abs(dy);
    if (square && axes) {
        // An extent below half the other one snaps to the axis: 10 by 50 becomes 0 by 50.
        // Otherwise the diagonal wins with the shorter extent: 30 by 50 becomes 30 by 30.
        if (a < b / 2)
            dx = 0;
        else if (b < a / 2)
            dy = 0;
        else if (a <= b)
            dy = dragSign(dy) * a;
        else
            dx = dragSign(dx) * b;
    } else if (square) {
        if (a <= b)
            dy = dragSign(dy) * a;
        else
            dx = dragSign(dx) * b;
    } else if (axes) {
        // Equal extents fall to the vertical, since the tie clears dx.
        if (a <= b)
            dx = 0;
        else
            dy = 0;
    }
    return {std::trunc(s.x + static_cast<float>(dx)), std::trunc(s.y + static_cast<float>(dy))};
}

void UIDrag::computeCorners(TmpPoint& s, const TmpPoint& c, TmpPoint& a, TmpPoint& b) {
    float dx = c.x - s.x;
    float dy = c.y - s.y;
    // Corner mode: a stays on the start point and only b is adjusted, except at the fixed size,
    // where both follow the pointer.
    if (!centreMode) {
        a = s;
        b = c;
        switch (sizeMode) {
            case sizeEqualSides:
                if (std::fabs(dx) < std::fabs(dy))
                    b = {c.x, s.y + dragSign(dy) * std::fabs(dx)};
                else
                    b = {s.x + dragSign(dx) * std::fabs(dy), c.y};
                break;
            case sizeFixedWidth:
                b.x = s.x + fixedWidth;
                break;
            case sizeFixedHeight:
                b.y = s.y + fixedHeight;
                break;
            case sizeFixed:
                a = c;
                b = {c.x + fixedWidth, c.y + fixedHeight};
                // s is the caller's start point, so the start travels with the pointer.
                s = c;
                break;
            default:
                break;
        }
        return;
    }
    // The pointer is mirrored through the centre: centre (50, 50) and pointer (70, 60) give
    // corners (30, 40) and (70, 60). Equal sides cut the extents 20 and 10 to 10 each, giving (40,
    // 40) and (60, 60).
    a = {s.x - dx, s.y - dy};
    b = c;
    switch (sizeMode) {
        case sizeEqualSides:
            dragEqualSides(dx, dy);
            a = {s.x - dx, s.y - dy};
            b = {s.x + dx, s.y + dy};
            break;
        case sizeFixedWidth:
            // Only the first corner is truncated and the width added to it, so an odd width
            // survives: centre 50 and width 5 give 47 and 52.
            a.x = std::trunc(s.x - fixedWidth * 0.5f);
            b.x = a.x + fixedWidth;
            break;
        case sizeFixedHeight:
            a.y = std::trunc(s.y - fixedHeight * 0.5f);
            b.y = a.y + fixedHeight;
            break;
        case sizeFixed:
            a.x = std::trunc(c.x - fixedWidth * 0.5f);
            b.x = a.x + fixedWidth;
            a.y = std::trunc(c.y - fixedHeight * 0.5f);
            b.y = a.y + fixedHeight;
            s = c;
            break;
        default:
            break;
    }
}

void UIDrag::showOutline(Engine& engine, const TmpPoint& a, const TmpPoint& b) {
    auto* drag = formCast<FormBaseDrag>(engine.currentForm);
    if (!drag) return;
    Array<GStroke*> outlines;
    drag->feedback(engine, a, b, outlines);
    if (engine.displayRoot) engine.displayRoot->addAttachment(0, outlines, true);
    // The strokes still belong to this method after the hand-over and are freed here, with or
    // without a display root.
    for (int32_t i = 0; i < outlines.count; ++i) delete outlines.data[i];
}

void UIDrag::clearOutline(Engine& engine, const TmpPoint&, const TmpPoint&) {
    if (engine.displayRoot) engine.displayRoot->clearAttachments(0, true);
}

FRectF UIDrag::render(DocImageState* doc, Engine& engine, const TmpPoint& a, const TmpPoint& b) {
    // Dropped before the form is checked, so a failed render leaves no coverage of an earlier
    // shape behind.
    coverage.reset();
    auto* drag = formCast<FormBaseDrag>(engine.currentForm);
    if (!drag) return {};
    const FRectF r = drag->coverageBetween(doc, engine, a, b, coverage);
    // A form may yield no coverage; then nothing is composited, but its rectangle is still
    // returned.
    if (coverage && engine.currentCompose)
        engine.currentCompose->apply(doc, engine, coverage.get(), nullptr, 0, 0);
    return r;
}

void UIDrag::resetReadouts(Engine& engine) {
    engine.clearInfo();
}

// The colour readout follows corner B only, while the distance is refreshed on each call because
// it depends on both corners.
void UIDrag::reportCorners(Engine& engine, bool aChanged, bool bChanged) {
    if (aChanged) engine.setInfoPoint(cornerA.x, cornerA.y, 5);
    if (bChanged) {
        engine.setInfoPoint(cornerB.x, cornerB.y, 6);
        engine.setInfoColor(cornerB.x, cornerB.y);
    }
    engine.setInfo(new InfoDist(cornerB.x - cornerA.x, cornerB.y - cornerA.y));
}

void UIDrag::buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t, int32_t,
                        int32_t) {
    FormBase* form = engine.currentForm;
    Compose* compose = engine.currentCompose;
    // An ignored press leaves pressed unset, so later moves only refresh the readouts and the
    // release returns at once.
    if (!formCast<FormBaseDrag>(form) || !compose) return;
    const TmpPoint q = snappedPoint(engine, p);
    start = current = lastPointer = q;
    usedBefore = true;
    engine.capturePointer(doc, 0);
    engine.gestureStarted(doc, engine, compose);
    computeCorners(start, q, cornerA, cornerB);
    if (showReadouts) {
        resetReadouts(engine);
        engine.setInfoColor(cornerB.x, cornerB.y);
        engine.setInfoPoint(cornerA.x, cornerA.y, 5);
        engine.setInfoPoint(cornerB.x, cornerB.y, 6);
        engine.setInfo(new InfoDist(cornerB.x - cornerA.x, cornerB.y - cornerA.y));
    }
    if (outlineMode) {
        showOutline(engine, cornerA, cornerB);
        pressed = true;
        constrainedNow = false;
        return;
    }
    // Live mode opens the form first, then the compositor. If the compositor refuses, the form is
    // closed again, and gestureDone answers the gestureStarted above without pressed being set.
    if (form->begin(doc, engine)) {
        compose->beginPreview(engine);
        form->beginPreview(engine);
        if (compose->begin(doc, engine)) {
            render(doc, engine, cornerA, cornerB);
            pressed = true;
            constrainedNow = false;
            return;
        }
        form->end(doc, engine);
    }
    engine.gestureDone(doc, engine, compose);
}

FRectF UIDrag::redrawLive(DocImageState* doc, Engine& engine) {
    FBitmap::UndoBase* recorder = engine.changeRecorder;
    // The previous preview has to be taken back before the new one is drawn, or the shapes would
    // pile up along the drag.
    if (recorder) recorder->apply(true);
    auto* changes = dynamic_cast<FBitmap::UndoChg*>(recorder);
    // A missing recorder also ends here, as the cast of a null pointer gives null.
    if (!changes) return render(doc, engine, cornerA, cornerB);
    changes->cloneMap();
    const FRectF r = render(doc, engine, cornerA, cornerB);
    changes->releaseStaleTiles(true);
    return r;
}

void UIDrag::mouseMove(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                       int32_t eraser, int32_t handle) {
    TmpPoint q = snappedPoint(engine, p);
    // Kept before the Shift constraint, so a re-run after Shift is let go starts from the free
    // point.
    lastPointer = q;
    if (!pressed) {
        // The base method snaps the point itself and therefore gets the unsnapped one.
        UI::mouseMove(doc, engine, p, pressure, eraser, handle);
        return;
    }
    Compose* compose = engine.currentCompose;
    auto* drag = formCast<FormBaseDrag>(engine.currentForm);
    if (!dragIsSelection(compose) && sizeMode == sizeFree && (engine.modifiers & modShift)) {
        if (drag) {
            // Set even when shiftConstraint is off, as it records that Shift was seen during a
            // move; keyDown and keyUp rely on it.
            constrainedNow = true;
            if (shiftConstraint) q = constrain(start, q, drag->allowsSquare(), drag->allowsAxes());
        }
    } else {
        constrainedNow = false;
    }
    // Computed into locals so they can be compared with the stored corners.
    TmpPoint a, b;
    computeCorners(start, q, a, b);
    current = q;
    const bool aChanged = !dragSamePoint(a, cornerA);
    const bool bChanged = !dragSamePoint(b, cornerB);
    // Unchanged corners mean no redraw. A subclass that needs one with the pointer at rest must
    // alter a stored corner first.
    if (!aChanged && !bChanged) return;
    if (outlineMode) {
        // Runs before the corners are replaced, because an override receives the ones the visible
        // outline was drawn with.
        clearOutline(engine, cornerA, cornerB);
        cornerA = a;
        cornerB = b;
        if (showReadouts) reportCorners(engine, aChanged, bChanged);
        showOutline(engine, cornerA, cornerB);
        return;
    }
    cornerA = a;
    cornerB = b;
    if (showReadouts) reportCorners(engine, aChanged, bChanged);
    const FRectF r = redrawLive(doc, engine);
    engine.invalidate(doc, engine, compose, r.x0, r.y0, r.x1, r.y1);
}

void UIDrag::buttonUp(DocImageState* doc, Engine& engine, const TmpPoint&, int32_t, int32_t,
                      int32_t) {
    if (!pressed) return;
    FormBase* form = engine.currentForm;
    Compose* compose = engine.currentCompose;
    engine.releasePointer(doc, 0);
    if (outlineMode) {
        clearOutline(engine, cornerA, cornerB);
        compose->beginPreview(engine);
        form->beginCommit(engine, coverage ? 1 : 0);
        // When the compositor or the form refuses, nothing is drawn and only what opened is
        // closed.
        const bool composeOpen = compose->begin(doc, engine);
        // The form is not asked to begin once the compositor has refused. Both are closed in the
        // order they were opened, as in the live branch.
        const bool formOpen = composeOpen && form->begin(doc, engine);
        if (formOpen) render(doc, engine, cornerA, cornerB);
        if (composeOpen) compose->end(doc, engine);
        if (formOpen) form->end(doc, engine);
    } else {
        // When both accept the preview as final, the pixels of the last move stand and only the
        // closing calls remain.
        if (!compose->previewIsFinal(engine) || !form->previewIsFinal(engine)) {
            compose->beginPreview(engine);
            form->beginCommit(engine, coverage ? 1 : 0);
            // The preview is taken back before the final render, which would otherwise composite
            // the shape a second time.
            if (FBitmap::UndoBase* recorder = engine.changeRecorder) {
                recorder->apply(true);
                recorder->discardData();
            }
            render(doc, engine, cornerA, cornerB);
        }
        form->end(doc, engine);
        compose->end(doc, engine);
    }
    engine.gestureDone(doc, engine, compose);
    // Cleared last, so isPressed still reports a busy gesture during the calls above.
    pressed = false;
}

void UIDrag::keyDown(DocImageState* doc, Engine& engine, int32_t, int32_t) {
    // With Shift held, the first key event re-runs the move and sets constrainedNow, so key
    // repeats do nothing more. The test in keyUp is the reverse: it re-runs only a move that was
    // constrained. With shiftConstraint off both re-run every time.
    if (!constrainedNow || !shiftConstraint)
        mouseMove(doc, engine, lastPointer, kFullPressure, 0, -1);
}

void UIDrag::keyUp(DocImageState* doc, Engine& engine, int32_t, int32_t) {
    if (constrainedNow || !shiftConstraint)
        mouseMove(doc, engine, lastPointer, kFullPressure, 0, -1);
}

}  // namespace JQ::Pinsel
