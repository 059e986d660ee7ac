/*
 * Turns a stroke's coverage into a change of one of the root's selection channels. begin settles
 * the mode, makes sure the channel exists at the root's origin and attaches an undo record to it.
 * apply moves the coverage into the channel's coordinates, feathers it on request and blends it
 * in, and end uses the drawn flag to see whether a stroke had any effect.
 */
#include "engine/pinsel/compose_selection.h"

#include <memory>

#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/bitmap/tiles/tile_arith.h"
#include "engine/pinsel/compose_masks.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/undo/undo_content.h"
#include "engine/tree/undo/undo_list.h"
#include "engine/tree/undo/undo_selection.h"
#include "engine/tree/undo/undo_tiles.h"

namespace JQ::Pinsel {

namespace {

// Nothing to draw: no coverage, a small coverage whose first tile is all zero, or uniform 0.
bool selectionCoverageEmpty(FBitmap& coverage) {
    // Under 64 pixels each way the coverage fits in one tile, so its first tile decides. Larger
    // ones count as empty only when the whole plane reports one colour.
    if (coverage.width < 64 && coverage.height < 64 && coverage.tileValue({0, 0}) == 0) return true;
    PixVec uniform;
    return coverage.getUniformColor(uniform) && uniform.size() > 0 && uniform.get(0) == 0;
}

}  // namespace

bool ComposeSelection::allowsMoveShortcut(Engine& engine) {
    // With Shift or Control held, a press inside the selection must start an adding or subtracting
    // stroke rather than a move, so the shortcut is refused.
    return selectionMode == selectNew && (engine.modifiers & (modShift | modControl)) == 0;
}

FBitmap* ComposeSelection::targetFor(Engine& engine) {
    FBitmapRoot* r = engine.root();
    // Slots are appended up to the index: channel 2 in a root without channels appends three. The
    // slot may still hold no bitmap, so the result can be null.
    if (!r || channel < 0) return nullptr;
    while (r->selectionChannels.count <= channel) r->appendPlane();
    return r->plane(channel);
}

void ComposeSelection::setRecorder(Engine& engine, FBitmap::UndoBase* recorder) {
    FBitmapRoot* r = engine.root();
    if (FBitmap* c = r ? r->plane(channel) : nullptr) c->recorder = recorder;
}

bool ComposeSelection::begin(DocImageState* doc, Engine& engine) {
    // Fixed here for the whole stroke: releasing Shift halfway does not change what apply does.
    effectiveMode = selectionMode;
    if (selectionMode == selectNew) {
        const bool shift = engine.modifiers & modShift, control = engine.modifiers & modControl;
        effectiveMode = shift && control ? selectIntersect
                        : shift          ? selectAdd
                        : control        ? selectSubtract
                                         : selectNew;
    }
    FBitmapRoot* r = engine.root();
    if (!r || channel < 0) return false;
    while (r->selectionChannels.count <= channel) r->appendPlane();
    // The group must be open before the records below are added, because addUndo deletes a record
    // that has no group to go to.
    engine.beginUndo(doc);
    engine.floatToSelection(doc, channel, true);
    FBitmap::UndoBase* record = nullptr;
    if (FBitmap* c = r->plane(channel)) {
        if (c->offset.x != 0 || c->offset.y != 0) {
            // Drawing works in the root's grid: a moved channel is redrawn at the origin first.
            std::unique_ptr<FBitmap> fresh(c->createEmpty(r->width, r->height, c->tag));
            fresh->offset = {0, 0};
            composeFrom(*fresh, kBlendNormal, *c, false);
            // After the swap fresh holds the channel's former content, which the undo record takes
            // over. The channel object itself stays the same, so pointers to it remain valid.
            c->swapContentAndPath(*fresh, true);
            engine.addUndo(new FBitmap::UndoSwapContent(c, fresh.release(), true));
        }
        record = new FBitmap::Undo(c, true);
    } else {
        // An empty slot has no earlier pixels to save, so the record notes a new selection instead
        // of changed content.
        auto* fresh = new FBitmap8Bit(r->width, r->height, 0);
        fresh->offset = {0, 0};
        r->replacePlane(channel, fresh);
        record = new FBitmap::UndoNewSelection(r, channel);
    }
    setRecorder(engine, record);
    engine.changeRecorder = record;
    // The undo group owns the record from here on; the channel's recorder and changeRecorder only
    // point to it.
    engine.addUndo(record);
    drawn = 0;
    return true;
}

void ComposeSelection::apply(DocImageState* doc, Engine& engine, FBitmap* coverage,
                             const BoundRect* clip, int32_t /*reserved*/, int32_t /*arg*/) {
    if (!coverage || selectionCoverageEmpty(*coverage)) return;
    FBitmapRoot* r = engine.root();
    if (!r) return;
    FBitmap* c = targetFor(engine);
    if (!c) return;
    // A new shape replaces the selection: the channel is emptied under the stroke's undo record.
    if (!drawn && effectiveMode == selectNew) engine.fillSelection(doc, 0, channel);
    const IntPoint at = coverage->offset;
    const uint16_t opacityBefore = coverage->opacity;
    // The coverage arrives in the target's coordinates. At (10, 10) in a target whose absolute
    // offset is (100, 50), with the channel at (0, 0), it is drawn at (110, 60).
    IntPoint abs{0, 0};
    if (engine.target) engine.target->absoluteOffset(abs, false);
    coverage->offset = {at.x - c->offset.x + abs.x, at.y - c->offset.y + abs.y};
    coverage->opacity = mul16(coverage->opacity, opacity);
    std::unique_ptr<FBitmap> soft;
    FBitmap* source = coverage;
    auto restore = [&] {
        coverage->offset = at;
        coverage->opacity = opacityBefore;
    };
    try {
        if (featherRadius >= 1) {
            soft = featheredCoverage(doc, *coverage, featherRadius);
            if (!soft) {
                restore();
                return;
            }
            soft->opacity = 0xFFFF;
            source = soft.get();
        }
        // Screen never lowers the channel: half cover over half cover gives three quarters.
        int32_t mode = kBlendNormal;
        if (effectiveMode == selectAdd) mode = kBlendScreen;
        if (effectiveMode == selectSubtract) mode = kBlendInverseMultiply;
        if (effectiveMode == selectIntersect) {
            // The shape keeps only what the channel also holds; the channel is then emptied.
            const IntPoint channelAt = c->offset;
            // The channel is placed relative to the source for this one transfer. With the channel
            // at (0, 0) and the source at (30, 20) it sits at (-30, -20), so source pixel (5, 5)
            // meets channel pixel (35, 25).
            c->offset = {channelAt.x - source->offset.x, channelAt.y - source->offset.y};
            try {
                transferFrom(*source, kBlendMultiply, *c, {}, false, true, 0, nullptr);
            } catch (...) {
                c->offset = channelAt;
                throw;
            }
            c->offset = channelAt;
            engine.fillSelection(doc, 0, channel);
        }
        transferFrom(*c, mode, *source, {}, false, true, 0, clip);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    // Set only after a successful transfer, so a stroke whose shapes were empty or failed still
    // counts as undrawn in end.
    drawn = 1;
}

void ComposeSelection::end(DocImageState* doc, Engine& engine) {
    if (!drawn) engine.clearSelection(doc, channel);
    endRecording(engine);
}

}  // namespace JQ::Pinsel
