/*
 * Places a gradient along a dragged line and composites it through a layer's floating coverage
 * plane. start applies at once when edge distance gradients leave nothing open; otherwise
 * buttonDown fixes the start, mouseMove moves the end and draws the guide, and buttonUp stores the
 * line and calls apply. The placed flag ties these together: openGradient returns only gradients
 * that lack it, and the mouse handlers do nothing without an open one. apply and a right click
 * both delete the coverage and finish the action.
 */
#include "engine/pinsel/actions/aid_grad.h"

#include <cmath>
#include <cstdlib>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/display/wdc/outline_shapes.h"
#include "engine/pinsel/actions/action_root.h"
#include "engine/pinsel/capture/ui_drag.h"
#include "engine/pinsel/cmd.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/info.h"
#include "engine/storage/gradient/gradient_drawing.h"
#include "engine/storage/gradient/guide_outline.h"

namespace JQ::Pinsel {

namespace {

// Null for a null source, for one that is not a gradient and for one already placed, so callers
// need a single test.
FBitmapGrad* gradUnplaced(FBitmap* source) {
    auto* g = dynamic_cast<FBitmapGrad*>(source);
    return g && !gradientDrawing(*g).placed ? g : nullptr;
}

IntPoint gradTrunc(const TmpPoint& p) {
    return {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
}

}  // namespace

// The shorter side decides. A step of (10, 3) has 3 below 10 / 2, so it becomes horizontal, (10,
// 0); a step of (10, -7) is past that limit and is cut to the diagonal (7, -7), each side keeping
// its own sign.
TmpPoint constrainGradientLine(const TmpPoint& s, const TmpPoint& p) {
    auto dx = static_cast<int32_t>(p.x - s.x), dy = static_cast<int32_t>(p.y - s.y);
    const int32_t a = std::abs(dx), b = std::abs(dy);
    if (a < b / 2)
        dx = 0;
    else if (b < a / 2)
        dy = 0;
    else if (b < a)
        dx = dx < 0 ? -b : b;
    else
        dy = dy < 0 ? -a : a;
    return {s.x + static_cast<float>(dx), s.y + static_cast<float>(dy)};
}

// Null when the chosen compositor is not a ComposeBitmap, so callers must test the result.
ComposeBitmap* AidGrad::compositor(Engine& engine) {
    if (!ownCompose && engine.command) return dynamic_cast<ComposeBitmap*>(engine.command->compose);
    return dynamic_cast<ComposeBitmap*>(engine.defaultCompose);
}

// Prefers the first visible child of the target that is in the edit list, that is, a float;
// without one the target itself carries the coverage.
FBitmap* AidGrad::gradientLayer(Engine& engine) {
    FBitmap* layer = engine.target;
    FBitmapRoot* r = actionRoot(engine);
    if (!layer || !r) return layer;
    for (FBitmap* child : layer->children()) {
        int32_t slot = 0;
        if (child && child->visible && r->findInEditList(child, slot)) return child;
    }
    return layer;
}

// The colour source is asked before the tone source, so with both unplaced the dragged line goes
// to the colour gradient.
FBitmapGrad* AidGrad::openGradient(Engine& engine) {
    FBitmap* layer = gradientLayer(engine);
    ComposeBitmap* k = compositor(engine);
    if (!layer || !layer->floating || !layer->floating->visible || !k) return nullptr;
    if (FBitmapGrad* g = gradUnplaced(k->colorSource)) return g;
    return gradUnplaced(k->toneSource);
}

void AidGrad::discard(Engine& engine) {
    if (FBitmap* layer = gradientLayer(engine); layer && layer->floating) layer->deleteFloating();
}

bool AidGrad::accepts(Engine& engine) {
    return openGradient(engine) != nullptr;
}

void AidGrad::start(Engine& engine) {
    ComposeBitmap* k = compositor(engine);
    bool edgeShape = false;
    if (k) {
        for (FBitmap* source : {k->colorSource, k->toneSource}) {
            auto* g = dynamic_cast<FBitmapGrad*>(source);
            if (g && g->shape == FBitmapGrad::shapeEdgeDistance) {
                // Marking it placed hides it from openGradient. If the other source is a gradient
                // that still needs a line, openGradient finds that one and the action waits for
                // the drag.
                gradientDrawing(*g).placed = 1;
                edgeShape = true;
            }
        }
    }
    // a gradient that needs no line applies at once
    if (!openGradient(engine) && edgeShape) apply(engine);
}

void AidGrad::apply(Engine& engine) {
    FBitmap* layer = gradientLayer(engine);
    ComposeBitmap* k = compositor(engine);
    FBitmapRoot* r = actionRoot(engine);
    if (layer && layer->floating && k) {
        FBitmap* coverage = layer->floating;
        FBitmap* savedTarget = engine.target;
        FormBase* savedForm = engine.currentForm;
        Compose* savedCompose = engine.currentCompose;
        // The target, form and compositor are borrowed for this run. An Err from the compositor's
        // apply is caught below, so they are still put back.
        engine.target = layer;
        engine.currentForm = nullptr;
        engine.currentCompose = k;
        k->beginCommit(engine, 0);
        if (k->begin(document, engine)) {
            FBitmap* channel = r ? r->plane(r->activeChannel) : nullptr;
            const uint8_t shown = channel ? channel->visible : 0;
            // The active channel is hidden only while the compositor applies, and its former value
            // is restored after an Err too.
            if (channel) channel->visible = 0;
            try {
                k->apply(document, engine, coverage, nullptr, 0, 0);
            } catch (Err) {
                // the compositor's end still closes its group
            }
            if (channel) channel->visible = shown;
            k->end(document, engine);
        }
        // The target must be back before discard, which finds the layer again through
        // engine.target. beginPreview also sees the restored target, but still the null form and
        // this compositor.
        engine.target = savedTarget;
        k->beginPreview(engine);
        engine.currentForm = savedForm;
        engine.currentCompose = savedCompose;
    }
    discard(engine);
    finished = true;
}

void AidGrad::buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& point, int32_t,
                         int32_t, int32_t) {
    TmpPoint p = point;
    engine.snapToGrid(p.x, p.y);
    if (!openGradient(engine)) return;
    startPoint = endPoint = gradTrunc(p);
    engine.clearInfo();
    engine.setInfoColor(p.x, p.y);
    engine.setInfoPoint(static_cast<float>(startPoint.x), static_cast<float>(startPoint.y), 5);
    engine.setInfoPoint(static_cast<float>(endPoint.x), static_cast<float>(endPoint.y), 6);
    engine.setInfo(new InfoDist(0, 0));
    engine.capturePointer(doc, 0);
    dragging = true;
    // Control continues from where the tool's last drag started
    auto* drag = engine.command ? dynamic_cast<UIDrag*>(engine.command->ui()) : nullptr;
    // Both ends move to the old start, so the line has no length until the pointer moves.
    if ((engine.modifiers & modControl) && drag && drag->usedBefore)
        startPoint = endPoint = gradTrunc(drag->start);
    constrained = false;
    lastPointer = {static_cast<float>(startPoint.x), static_cast<float>(startPoint.y)};
}

void AidGrad::mouseMove(DocImageState*, Engine& engine, const TmpPoint& point, int32_t, int32_t,
                        int32_t) {
    if (!accepts(engine)) return;
    // Kept before snapping and constraining, so the key handlers can replay the raw position when
    // Shift changes.
    lastPointer = point;
    TmpPoint p = point;
    engine.snapToGrid(p.x, p.y);
    const TmpPoint s{static_cast<float>(startPoint.x), static_cast<float>(startPoint.y)};
    constrained = (engine.modifiers & modShift) != 0;
    if (constrained) p = constrainGradientLine(s, p);
    if (p.x == static_cast<float>(endPoint.x) && p.y == static_cast<float>(endPoint.y)) return;
    FBitmapGrad* open = openGradient(engine);
    engine.clearFeedback(0);
    if (dragging) {
        engine.setInfoColor(p.x, p.y);
        engine.setInfoPoint(p.x, p.y, 6);
        engine.setInfo(new InfoDist(p.x - s.x, p.y - s.y));
        if (open && engine.displayRoot) {
            Array<GStroke*> outlines;
            addGuideOutline(*open, outlines, {s.x, s.y}, {p.x, p.y});
            engine.displayRoot->addAttachment(0, outlines, true);
        }
    } else {
        engine.showPointerInfo(p.x, p.y);
    }
    endPoint = gradTrunc(p);
    ComposeBitmap* k = compositor(engine);
    const bool tone = open && k && open == k->toneSource;
    auto* label = new GStrokeString(tone ? "Tｸﾞﾗﾃﾞｰｼｮﾝ" : "ｸﾞﾗﾃﾞｰｼｮﾝ", {32.0f, 32.0f});
    label->anchored = 1;
    label->dx = p.x;
    label->dy = p.y;
    engine.addFeedback(label, 0);
}

void AidGrad::keyDown(DocImageState* doc, Engine& engine, int32_t, int32_t) {
    // constrained remembers whether the last move used Shift, so only a change of state replays
    // the move. mouseMove ignores the three trailing values.
    if (!constrained && (engine.modifiers & modShift))
        mouseMove(doc, engine, lastPointer, 0xFFFF, 0, -1);
}

void AidGrad::keyUp(DocImageState* doc, Engine& engine, int32_t, int32_t) {
    if (constrained && !(engine.modifiers & modShift))
        mouseMove(doc, engine, lastPointer, 0xFFFF, 0, -1);
}

void AidGrad::buttonUp(DocImageState* doc, Engine& engine, const TmpPoint&, int32_t, int32_t,
                       int32_t) {
    if (!dragging || !accepts(engine)) return;
    // From (10, 10), an end at (11, 9) still counts as a click, while (12, 10) makes a line.
    if (std::abs(startPoint.x - endPoint.x) < 2 && std::abs(startPoint.y - endPoint.y) < 2) {
        // a click: nothing placed, the action waits for a drag
        engine.clearFeedback(0);
        engine.releasePointer(doc, 0);
        dragging = false;
        engine.clearInfo();
        return;
    }
    if (FBitmapGrad* g = openGradient(engine)) {
        engine.clearFeedback(0);
        engine.releasePointer(doc, 0);
        FBitmap* layer = gradientLayer(engine);
        FloatPoint a{static_cast<float>(startPoint.x), static_cast<float>(startPoint.y)};
        FloatPoint b{static_cast<float>(endPoint.x), static_cast<float>(endPoint.y)};
        // A float has its own origin, so the line is moved into its coordinates: with the float at
        // (100, 40), the point (130, 50) becomes (30, 10). The target itself takes the points
        // unchanged.
        if (layer && layer != engine.target) {
            a = {a.x - static_cast<float>(layer->offset.x),
                 a.y - static_cast<float>(layer->offset.y)};
            b = {b.x - static_cast<float>(layer->offset.x),
                 b.y - static_cast<float>(layer->offset.y)};
        }
        setPoints(*g, a, b);
        gradientDrawing(*g).placed = 1;
        dragging = false;
        apply(engine);
    }
    dragging = false;
    engine.clearInfo();
}

void AidGrad::rightButtonDown(DocImageState*, Engine& engine, const TmpPoint&, int32_t, int32_t,
                              int32_t) {
    // A right click during a drag is ignored, so the pointer capture is not left open by finishing
    // here.
    if (dragging) return;
    discard(engine);
    finished = true;
}

void AidGrad::commit(Engine& engine) {
    engine.clearFeedback(0);
    discard(engine);
}

}  // namespace JQ::Pinsel
