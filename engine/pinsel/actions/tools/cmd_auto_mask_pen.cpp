/*
 * Paints the target's layer mask with brush dabs, one undo step per button press. press() attaches
 * a recorder to the mask, opens the step and stamps once; mouseMove() stamps again while a button
 * is held; release() closes the step and detaches the recorder. stamp() either applies the tip's
 * shape directly or first narrows it to similarly coloured pixels, using a temporary copy of the
 * target under the tip.
 */
#include "engine/pinsel/actions/tools/cmd_auto_mask_pen.h"

#include <memory>
#include <vector>

#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/fill/color_range.h"
#include "engine/pinsel/fill/region_fill.h"
#include "engine/pinsel/forms/form_base.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/undo/undo_tiles.h"

namespace JQ::Pinsel {

namespace {

// A copy of the target's pixels (and opacity) under a w x h block at `at`, clipped to it.
std::unique_ptr<FBitmap> maskPenCopyUnder(FBitmap& target, IntPoint at, int32_t w, int32_t h) {
    std::unique_ptr<FBitmap> c(target.createEmpty(w, h, target.tag));
    if (!c) return nullptr;
    if (target.opequePlane) {
        c->setOpeque(target.opequePlane->createEmpty(w, h, target.opequePlane->tag), false);
    }
    c->setColorValue(target.colorValue);
    target.syncStroke();
    // At least one row buffer is set up, even for a target that reports no planes.
    const int32_t n = std::max(1, target.planeCount());
    std::vector<uint16_t> samples(static_cast<size_t>(n) * w);
    std::vector<uint16_t*> rows(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) rows[static_cast<size_t>(i)] = samples.data() + i * w;
    std::vector<uint16_t> opacity(static_cast<size_t>(w));
    uint16_t* opacityRow[1] = {opacity.data()};
    for (int32_t y = 0; y < h; ++y) {
        // Cleared for each row, so the parts of the block beyond the target cannot repeat samples
        // of the row before.
        std::fill(samples.begin(), samples.end(), 0);
        target.getRowChecked({at.x, at.y + y}, w, rows.data());
        c->putRowChecked({0, y}, w, rows.data(), false);
        if (target.opequePlane && c->opequePlane) {
            std::fill(opacity.begin(), opacity.end(), 0);
            target.opequePlane->getRowChecked({at.x, at.y + y}, w, opacityRow);
            c->opequePlane->putRowChecked({0, y}, w, opacityRow, false);
        }
    }
    return c;
}

}  // namespace

void CmdAutoMaskPen::press(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                           bool left) {
    FBitmap* t = engine.target;
    if (!t) return;
    if (!t->mask) {
        JQGlobal::showError("表示マスクを追加して下さい。");
        return;
    }
    // While one button paints, the other is ignored, so a press never opens a second record inside
    // the first.
    if (!pen || leftHeld || rightHeld) return;
    engine.capturePointer(doc, 0);
    auto* record = new FBitmap::Undo(t->mask, true);
    // Attached before the first stamp below, so that dab is painted with the recorder already in
    // place.
    t->mask->recorder = record;
    engine.changeRecorder = record;
    engine.beginUndo(doc);
    engine.addUndo(record);
    (left ? leftHeld : rightHeld) = true;
    // Comes after the held flag is set, because stamp() reads leftHeld to choose between hiding
    // and revealing.
    stamp(doc, engine, p, pressure);
}

void CmdAutoMaskPen::release(DocImageState* doc, Engine& engine, bool left) {
    (left ? leftHeld : rightHeld) = false;
    if (leftHeld || rightHeld) return;
    engine.releasePointer(doc, 0);
    engine.endUndo(true);
    engine.changeRecorder = nullptr;
    // The target or its mask may be gone by the time the button comes up, so both are tested
    // again.
    if (engine.target && engine.target->mask) engine.target->mask->recorder = nullptr;
}

void CmdAutoMaskPen::buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p,
                                int32_t pressure, int32_t, int32_t) {
    press(doc, engine, p, pressure, true);
}

void CmdAutoMaskPen::rightButtonDown(DocImageState* doc, Engine& engine, const TmpPoint& p,
                                     int32_t pressure, int32_t, int32_t) {
    press(doc, engine, p, pressure, false);
}

void CmdAutoMaskPen::buttonUp(DocImageState* doc, Engine& engine, const TmpPoint&, int32_t, int32_t,
                              int32_t) {
    // A press that was refused left the flag false, so its button-up does not close an undo step
    // that was never opened.
    if (leftHeld) release(doc, engine, true);
}

void CmdAutoMaskPen::rightButtonUp(DocImageState* doc, Engine& engine, const TmpPoint&, int32_t,
                                   int32_t, int32_t) {
    if (rightHeld) release(doc, engine, false);
}

void CmdAutoMaskPen::mouseMove(DocImageState* doc, Engine& engine, const TmpPoint& p,
                               int32_t pressure, int32_t, int32_t) {
    if (leftHeld || rightHeld) stamp(doc, engine, p, pressure);
    engine.clearInfo();
    engine.setInfoColor(p.x, p.y);
    engine.setInfoPoint(p.x, p.y, 4);
    if (!pen || !engine.target || !engine.displayRoot) return;
    IntPoint t, d;
    engine.target->absoluteOffset(t, false);
    engine.displayRoot->absoluteOffset(d, false);
    Array<GStroke*> outlines;
    // Outlines are drawn in the display root's coordinates: with the target at 30 and the root at
    // 10, a point at 5 is shown at 25.
    pen->feedback({p.x + static_cast<float>(t.x - d.x), p.y + static_cast<float>(t.y - d.y)},
                  outlines, pressure, 0, 0);
    engine.clearFeedback(0);
    engine.displayRoot->addAttachment(0, outlines, true);
}

void CmdAutoMaskPen::idle(DocImageState*, Engine& engine) {
    engine.clearFeedback(0);
    engine.clearInfo();
}

void CmdAutoMaskPen::stamp(DocImageState* doc, Engine& engine, const TmpPoint& p,
                           int32_t pressure) {
    FBitmap* target = engine.target;
    if (!target || !target->mask || !pen) return;
    FBitmap* tip = nullptr;
    uint16_t used = 0;
    pen->dabBitmap(doc, engine, p, tip, used, pressure, 0, 0.0f, 0);
    if (!tip) return;
    const int32_t w = tip->width, h = tip->height;
    const bool shift = (engine.modifiers & modShift) != 0;
    // True when exactly one of Shift and invertShift is set, which selects plain painting.
    if (shift != invertShift) {
        // plain: the left button masks out under the tip, the right one shows it again
        transferFrom(*target->mask, leftHeld ? kBlendInverseMultiply : kBlendAdd, *tip, {}, false,
                     true, 0, nullptr);
        return;
    }
    // From here the work is done in block coordinates, 0 to w - 1 and 0 to h - 1; this offset is
    // kept to move the result back.
    const IntPoint at = tip->offset;
    std::unique_ptr<FBitmap> u(FBitmap::createPlane(w, h, 0, 8, nullptr));
    std::unique_ptr<FBitmap> c = maskPenCopyUnder(*target, at, w, h);
    if (!u || !c) return;
    const IntPoint centre{w / 2, h / 2};
    PixVec reference;
    if (c->contains(centre)) c->getColor(centre, reference);
    BoundRect bounds;
    bounds.set(0, 0, w - 1, h - 1, false);
    const int32_t s = seedSize;
    BoundRect seedBox;
    // Edges are inclusive: for a 20 x 20 tip and seed size 4 the centre is 10 and the box runs
    // from 8 to 11.
    seedBox.set(centre.x - s / 2, centre.y - s / 2, centre.x - s / 2 + s - 1,
                centre.y - s / 2 + s - 1, false);
    const uint16_t opaque = 0xFFFF;
    const bool matched =
        leftHeld ? selectColorRange(*u, *c, reference, opaque, colourTolerance, softMargin, &bounds,
                                    &engine)
                 : fillConnectedRegion(*u, *c, centre, static_cast<uint16_t>(floodTolerance),
                                       edgeWidth, &bounds, nullptr, &reference, &opaque, &seedBox);
    if (!matched) return;
    // The match bitmap sits at the origin, so the tip is moved there for the multiply, which
    // limits the match to the brush's shape and softness. The tip's offset is then put back, since
    // the bitmap came from the pen and is not freed here.
    tip->offset = {0, 0};
    transferFrom(*u, kBlendMultiply, *tip, {}, false, false, 0, nullptr);
    tip->offset = at;
    u->offset = at;
    // Both buttons hide in this mode; only plain painting can reveal.
    transferFrom(*target->mask, kBlendInverseMultiply, *u, {}, false, true, 0, nullptr);
}

}  // namespace JQ::Pinsel
