/*
 * Transforms the floats, either at once or through an outline with handles and a live preview.
 * start lifts the selection into a float if there is none, measures the content and lets
 * initGeometry set up; dragging a handle edits the geometry, and after its release timer builds a
 * preview and refines it in bands of rows. While a preview shows, previewBackup holds the float's
 * original content, which apply uses as its source and commit swaps back. conversionUndo holds the
 * lifted selection's undo list until a final apply adds it to the group or undoConversion reverses
 * it.
 */
#include "engine/pinsel/actions/aid_modify.h"

#include <cmath>
#include <memory>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/display/wdc/outline_shapes.h"
#include "engine/pinsel/actions/action_root.h"
#include "engine/pinsel/info.h"
#include "engine/storage/resample/create_resized.h"
#include "engine/tree/transform/mirror.h"
#include "engine/tree/transform/quarter_turns.h"
#include "engine/tree/transform/rotation.h"
#include "engine/tree/undo/undo_content.h"
#include "engine/tree/undo/undo_list.h"

namespace JQ::Pinsel {

namespace {

// Centres a new bitmap on the old one's place (integer halves truncate toward zero).
void modifyCentre(FBitmap& fresh, const FBitmap& old) {
    // An old width of 10 at x 20 and a new width of 15 give 20 - 5 / 2 = 18; a new width of 5
    // gives 20 + 2 = 22.
    fresh.offset = {old.offset.x - (fresh.width - old.width) / 2,
                    old.offset.y - (fresh.height - old.height) / 2};
}

}  // namespace

GStroke* newModifyHandle(const TmpPoint& at, int32_t tag) {
    // Anchored at the point with its square in screen pixels: the view's hit test takes only
    // anchored squares, and the handle keeps its size on screen at every zoom.
    FRectF square;
    square.set({-5.0f, -5.0f}, {5.0f, 5.0f}, true);
    auto* handle = new GStrokeRect(square, 0);
    handle->dx = at.x;
    handle->dy = at.y;
    handle->anchored = 1;
    handle->tag = tag;
    return handle;
}

// Frees the list without applying it; reversing the conversion is the work of undoConversion.
AidModify::~AidModify() {
    delete conversionUndo;
}

// The edges are inclusive: left 10 and right 19 make a width of 10, and a single column makes 1,
// so the size is never zero.
float AidModify::sourceWidth() const {
    return std::fabs(source.right - source.left) + 1;
}

float AidModify::sourceHeight() const {
    return std::fabs(source.bottom - source.top) + 1;
}

// Clearing the pointer makes a second call do nothing, so start and commit can both call it.
void AidModify::undoConversion() {
    if (!conversionUndo) return;
    conversionUndo->apply(true);
    delete conversionUndo;
    conversionUndo = nullptr;
}

bool AidModify::accepts(Engine& engine) {
    FBitmapRoot* r = actionRoot(engine);
    return r && r->editList.count > 0;
}

void AidModify::start(Engine& engine) {
    FBitmapRoot* r = actionRoot(engine);
    if (!r) {
        finished = true;
        return;
    }
    if (r->editList.count == 0) {
        // The list is kept outside any undo group for now, so that ending without a final apply
        // can still take the conversion back.
        conversionUndo = engine.selectionToFloat(true, false);
        if (r->editList.count == 0) {
            undoConversion();
            engine.reportEmptySelection();
            finished = true;
            return;
        }
    }
    const BoundRect b = floatsContentBounds(*r);
    if (!b.valid()) {
        finished = true;
        return;
    }
    source = {static_cast<float>(b.left), static_cast<float>(b.top), static_cast<float>(b.right),
              static_cast<float>(b.bottom), true};
    initGeometry(engine);
    // A one-shot subclass has already applied and finished inside initGeometry, so it gets no
    // handles.
    if (finished) return;
    showHandles(engine);
    engine.clearInfo();
    engine.setInfo(new InfoSizeSrc(sourceWidth(), sourceHeight()));
}

// A preview swaps new content into each float and records no undo; the final pass records every
// swap in one group. A float whose transform gives null or an incompatible bitmap is skipped, and
// any backup it has stays for commit to restore.
void AidModify::apply(DocImageState* doc, Engine& engine, bool preview) {
    FBitmapRoot* r = actionRoot(engine);
    if (!r) return;
    tallestFloat = 0;
    if (!preview) {
        engine.beginUndo(doc);
        // The conversion joins the same group, so lifting the selection and transforming it undo
        // as one step. The pointer is cleared because the list now belongs to the engine's undo.
        engine.addUndo(conversionUndo);
        conversionUndo = nullptr;
        engine.begin(r->editList.count, title() ? title() : "");
    }
    try {
        for (int32_t i = 0; i < r->editList.count; ++i) {
            FBitmap* f = r->editList[i];
            if (!f || !f->visible) continue;
            // Starting from the original each time keeps repeated previews from resampling already
            // resampled pixels.
            FBitmap* src = f->previewBackup ? f->previewBackup : f;
            std::unique_ptr<FBitmap> fresh(transform(engine, *f, *src, preview));
            if (!preview) engine.step(1);
            if (!fresh || !f->isCompatible(*fresh)) continue;
            if (preview) {
                f->swapContentAndPath(*fresh, true);
                if (f->previewBackup) continue;  // the older preview goes with fresh
                // After the first swap fresh holds the original, which becomes the backup.
                f->previewBackup = fresh.release();
                tallestFloat = std::max(tallestFloat, f->height);
                continue;
            }
            // The original goes back in first, so that the next swap leaves the original, not the
            // preview, in fresh for the undo record. The preview's pixels are freed with shown.
            if (f->previewBackup) {
                std::unique_ptr<FBitmap> shown(f->previewBackup);
                f->previewBackup = nullptr;
                f->swapContentAndPath(*shown, true);
            }
            f->swapContentAndPath(*fresh, true);
            engine.addUndo(new FBitmap::UndoSwapContent(f, fresh.release(), true));
        }
    } catch (Err) {
        // The progress and the group are closed before the error goes on; floats already swapped
        // keep their records in the group.
        if (!preview) {
            engine.end();
            engine.endUndo(true);
        }
        finished = true;
        throw;
    }
    if (preview) {
        // Counts floats whose older preview was merely replaced, which the loop above skips; timer
        // needs the greatest height to know when to stop.
        for (FBitmap* f : r->editList)
            if (f && f->visible && f->previewBackup)
                tallestFloat = std::max(tallestFloat, f->height);
        return;
    }
    engine.end();
    engine.endUndo(true);
}

void AidModify::commit(Engine& engine) {
    if (FBitmapRoot* r = actionRoot(engine)) {
        for (FBitmap* f : r->editList) {
            if (!f || !f->visible || !f->previewBackup) continue;
            // After the swap this holds the preview's pixels and frees them at the end of the
            // pass.
            std::unique_ptr<FBitmap> saved(f->previewBackup);
            f->previewBackup = nullptr;
            if (f->isCompatible(*saved)) f->swapContentAndPath(*saved, true);
        }
    }
    undoConversion();
    engine.clearFeedback(0);
    engine.clearFeedback(1);
}

// Even-odd test: each edge crossed to the left of p flips the result. For a square from 0 to 10
// and p at (5, 5), only the edge at x 0 counts, so p is inside.
bool AidModify::contains(const TmpPoint& p) {
    TmpPolygon poly;
    outline(poly);
    bool inside = false;
    for (int32_t i = 0, n = poly.count; i < n; ++i) {
        const TmpPoint& a = poly[i];
        const TmpPoint& b = poly[(i + 1) % n];
        const bool aAbove = a.y <= p.y, bAbove = b.y <= p.y;
        // Also skips horizontal edges, whose ends have equal y, so the division below never meets
        // a zero.
        if (aAbove == bAbove) continue;
        const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x < p.x) inside = !inside;
    }
    return inside;
}

void AidModify::showHandles(Engine& engine) {
    if (!engine.displayRoot) return;
    engine.clearFeedback(0);
    IntPoint at;
    engine.displayRoot->absoluteOffset(at, false);
    // The shapes are attached to displayRoot, so its offset is taken off: with the root at (30,
    // 20), a corner at (100, 50) is drawn at (70, 30).
    const TmpPoint shift{-static_cast<float>(at.x), -static_cast<float>(at.y)};
    TmpPolygon shape;
    outline(shape);
    shape.offset(shift);
    shape.closed = 1;
    Array<GStroke*> objects;
    objects.add(new GStrokePolygon(shape, 0));
    TmpPolygon points;
    handles(points);
    points.offset(shift);
    for (int32_t i = 0; i < points.count; ++i) objects.add(newModifyHandle(points[i], i));
    engine.displayRoot->addAttachment(0, objects, true);
}

void AidModify::buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t, int32_t,
                           int32_t eventHandle) {
    lastPointer = p;
    constrained = false;
    if (!source.valid || !engine.displayRoot) return;
    if (eventHandle >= 0) {
        handle = eventHandle;
        lastDragged = p;
    } else {
        // Without a handle, -1 means inside the outline, where the release applies the change, and
        // -2 means outside, where it ends the action without applying.
        handle = contains(p) ? -1 : -2;
    }
    dragging = true;
    engine.capturePointer(doc, 0);
    // Stops a waiting preview and any refinement, so timer does not work on geometry that is being
    // dragged.
    previewPending = false;
    refining = false;
    press = p;
    saveGeometry();
}

void AidModify::mouseMove(DocImageState*, Engine& engine, const TmpPoint& p, int32_t, int32_t,
                          int32_t eventHandle) {
    lastPointer = p;
    if (dragging && handle >= 0 && (p.x != lastDragged.x || p.y != lastDragged.y)) {
        // Each move starts again from the geometry saved at the press and adds the whole distance
        // since then, so errors do not build up over many small moves.
        restoreGeometry();
        dragHandle(engine, handle, {p.x - press.x, p.y - press.y});
        showHandles(engine);
        lastDragged = p;
    }
    int32_t h = dragging ? handle : eventHandle;
    if (!dragging && h < 0) h = contains(p) ? -1 : -2;
    engine.setCursor(h >= 0 ? 6 : h == -1 ? 2 : 3, slotAid);
}

void AidModify::buttonUp(DocImageState* doc, Engine& engine, const TmpPoint&, int32_t, int32_t,
                         int32_t) {
    if (!dragging) return;
    engine.releasePointer(doc, 0);
    dragging = false;
    if (handle == -1) {
        finished = true;
        apply(doc, engine, false);
    } else if (handle == -2) {
        finished = true;
    } else {
        releaseTime = JQGlobal::clock();
        previewPending = true;
    }
}

void AidModify::rightButtonDown(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t,
                                int32_t) {
    if (!dragging) finished = true;
}

void AidModify::keyDown(DocImageState* doc, Engine& engine, int32_t, int32_t) {
    if (!constrained) mouseMove(doc, engine, lastPointer, 0xFFFF, 0, -1);
}

void AidModify::keyUp(DocImageState* doc, Engine& engine, int32_t, int32_t) {
    if (constrained) mouseMove(doc, engine, lastPointer, 0xFFFF, 0, -1);
}

void AidModify::timer(DocImageState* doc, Engine& engine) {
    // The preview waits until previewDelay has passed since the handle's release; a new press
    // before that cancels it.
    if (previewPending && releaseTime + previewDelay < JQGlobal::clock()) {
        apply(doc, engine, true);
        previewPending = false;
        refining = true;
        refineRow = 0;
        bandHeight = 64;
        return;
    }
    if (!refining) return;
    if (FBitmapRoot* r = actionRoot(engine)) {
        for (FBitmap* f : r->editList) {
            if (!f || !f->visible || !f->previewBackup) continue;
            // The row range is inclusive: 0 to 63, then 64 to 127. With a tallest float of 100
            // rows the second band is the last, since 128 is past it.
            transformRows(engine, *f, *f->previewBackup, refineRow, refineRow + bandHeight - 1);
        }
    }
    refineRow += bandHeight;
    if (refineRow > tallestFloat) refining = false;
}

// start calls this once the source box is known; setting finished makes it return before showing
// handles.
void AidModifySingle::initGeometry(Engine& engine) {
    apply(document, engine, false);
    finished = true;
}

FBitmap* AidModifyRev::transform(Engine&, FBitmap&, FBitmap& src, bool) {
    std::unique_ptr<FBitmap> copy(copyWithPixels(src));
    if (!copy) return nullptr;
    BoundRect before;
    src.contentBounds(before, 0);
    mirror(*copy, topBottom, leftRight, true);
    BoundRect after;
    copy->contentBounds(after, 0);
    copy->offset = src.offset;
    // Keeps the content's top left corner in place: if mirroring moves the content's left edge
    // from 2 to 4, the offset's x drops by 2. Empty content has no valid bounds and keeps the
    // plain offset.
    if (before.valid() && after.valid()) {
        before.normalize();
        after.normalize();
        copy->offset = {src.offset.x + before.left - after.left,
                        src.offset.y + before.top - after.top};
    }
    return copy.release();
}

FBitmap* AidModifyRot90::transform(Engine&, FBitmap&, FBitmap& src, bool) {
    std::unique_ptr<FBitmap> turned = createRotated90(src, turns, true);
    // A 100 x 40 source at (0, 0) turned to 40 x 100 lands at (30, -30), which keeps its centre.
    if (turned) modifyCentre(*turned, src);
    return turned.release();
}

FBitmap* AidModifyRot::transform(Engine& engine, FBitmap&, FBitmap& src, bool) {
    // angle is in radians, as std::sin and std::cos take it.
    std::unique_ptr<FBitmap> turned =
        createRotated(src, std::sin(angle), std::cos(angle), true, false, &engine);
    if (turned) modifyCentre(*turned, src);
    return turned.release();
}

FBitmap* AidModifyScale::transform(Engine& engine, FBitmap&, FBitmap& src, bool) {
    // Sizes truncate: a width of 5 at 0.5 gives 2, and a width of 1 gives 0, which is turned away
    // below.
    const auto w = static_cast<int32_t>(static_cast<float>(src.width) * sx);
    const auto h = static_cast<int32_t>(static_cast<float>(src.height) * sy);
    // a size that truncates to nothing leaves the float as it is
    if (w <= 0 || h <= 0) return nullptr;
    FBitmap* scaled = createResized(src, w, h, true, interpolation, &engine);
    if (scaled) modifyCentre(*scaled, src);
    return scaled;
}

}  // namespace JQ::Pinsel
