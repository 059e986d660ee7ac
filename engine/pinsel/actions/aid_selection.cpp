/*
 * Runs the selection actions on one channel of the action root inside an undo group.
 * AidSelection::start prepares the channel, calls the subclass's run and rolls the group back if
 * the channel ends up uniformly zero. The modify actions supply only a mask through makeMask,
 * which run composes into a fresh plane and swaps in. The colour actions go one level deeper:
 * makeColorMask builds the range, and makeMask combines it with a copy of the channel.
 * AidSelectionToFloat works the other way, with a group of its own, lifting the selection into
 * floats.
 */
#include "engine/pinsel/actions/aid_selection.h"

#include <memory>

#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/pinsel/actions/action_root.h"
#include "engine/pinsel/filter.h"
#include "engine/storage/region/color_range_mask.h"
#include "engine/storage/region/grow_mask.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/undo/undo_content.h"
#include "engine/tree/undo/undo_list.h"
#include "engine/tree/undo/undo_selection.h"

namespace JQ::Pinsel {

namespace {

// A new 8-bit plane of the root's size at (0, 0).
FBitmap* selectionNewChannel(FBitmapRoot& r) {
    return new FBitmap8Bit(r.width, r.height, 0);
}

// A copy of a channel: pixels, opacity plane when it has one, same offset.
FBitmap* selectionCopy(FBitmap& c) {
    FBitmap* copy = c.copyWithAttributes(c.width, c.height, c.tag, c.opequePlane != nullptr);
    copy->copyPixelsFrom(c);
    copy->offset = c.offset;
    return copy;
}

}  // namespace

void ensureChannels(FBitmapRoot& root, int32_t index) {
    // Each plane appended gets its own event: index 2 on a root with one plane appends twice and
    // notifies twice.
    while (index >= root.planeCount()) {
        root.appendPlane();
        root.notify(21, &root);
    }
}

void swapSelectionContent(FBitmap& bitmap, FBitmap& fresh) {
    // The bounds are read at the time of each call, so the first call covers the area of the old
    // content and the second that of the new. Without the first, an area that the new content no
    // longer covers would stay stale on screen.
    auto redraw = [&bitmap] {
        if (!bitmap.parent) return;
        BoundRect r;
        bitmap.contentBounds(r, 0);
        if (!r.valid()) return;
        r.offset(bitmap.offset);
        bitmap.parent->invalidateRectTree(r, true);
    };
    redraw();
    bitmap.swapContentAndPath(fresh, true);
    redraw();
}

FBitmap* AidSelection::channelBitmap(Engine& engine) {
    FBitmapRoot* r = actionRoot(engine);
    return r && channel >= 0 ? r->plane(channel) : nullptr;
}

// The caller owns the returned list and gets one even without a root or with a negative channel,
// so start can pass it on unchecked.
FBitmap::UndoAry* AidSelection::prepare(Engine& engine, bool normalise) {
    auto* list = new FBitmap::UndoAry();
    FBitmapRoot* r = actionRoot(engine);
    if (!r || channel < 0) return list;
    if (channel >= r->planeCount() || !r->plane(channel)) {
        ensureChannels(*r, channel);
        if (!r->plane(channel)) r->replacePlane(channel, selectionNewChannel(*r));
        list->append(new FBitmap::UndoNewSelection(r, channel));
        // The inversion is recorded as a step of its own, after the creation record, because it
        // acts on a plane that must already exist.
        if (invertNew) {
            r->plane(channel)->invert(1);
            list->append(new FBitmap::UndoRevSelection(r, channel));
        }
    } else if (FBitmap* c = r->plane(channel); normalise && (c->offset.x || c->offset.y)) {
        std::unique_ptr<FBitmap> fresh(selectionNewChannel(*r));
        composeFrom(*fresh, kBlendNormal, *c, false);
        swapSelectionContent(*c, *fresh);  // the offset travels with the content
        // After the swap, fresh holds the old pixels and the old offset, which is what the record
        // needs for undoing. Releasing it hands that plane to the record.
        list->append(new FBitmap::UndoSwapContent(c, fresh.release(), true));
    }
    engine.floatToSelection(document, channel, true);
    return list;
}

bool AidSelection::takeBackEmpty(Engine& engine) {
    FBitmap* c = channelBitmap(engine);
    // Starts non-zero, so that only a value written by channelUniform can read as empty. A
    // uniformly selected channel, such as one filled with 0xFFFF, does not count as empty.
    uint16_t v = 1;
    if (!c || !channelUniform(*c, v) || v != 0) return false;
    if (FBitmap::UndoAry* group = engine.endUndo(false)) {
        group->apply(true);
        delete group;
    }
    engine.beginUndo(document);  // the caller's endUndo closes this empty group
    return true;
}

void AidSelection::reportEmpty() {
    JQGlobal::showError("有効な選択範囲ができませんでした。");
}

void AidSelection::start(Engine& engine) {
    // Set before the early return, so that an action without a root still ends.
    finished = true;
    if (!actionRoot(engine)) return;
    engine.beginUndo(document);
    engine.addUndo(prepare(engine, true));
    run(engine);
    const bool empty = takeBackEmpty(engine);
    engine.endUndo(true);
    if (empty) reportEmpty();
}

void AidSelectionOff::run(Engine& engine) {
    engine.clearSelection(document, channel);
}

void AidSelectionRev::run(Engine& engine) {
    engine.invertSelection(document, channel);
}

void AidSelectionBorderFill::run(Engine& engine) {
    FBitmap* c = channelBitmap(engine);
    if (!c) return;
    std::unique_ptr<FBitmap> band(borderMask(*c, outer, inner, &engine));
    if (!band) return;
    // The channel holds the border band only while the compositor runs, so that this meets the
    // band as the selection. The plain swap is used because the old content returns right after:
    // no redraw of the channel and no undo record is wanted.
    c->swapContentAndPath(*band, true);
    try {
        engine.runDefaultCompose(document, nullptr);
    } catch (Err) {
        // the band is swapped back below; what the compositor recorded stays
    }
    c->swapContentAndPath(*band, true);
}

void AidSelectionModify::run(Engine& engine) {
    FBitmapRoot* r = actionRoot(engine);
    FBitmap* c = channelBitmap(engine);
    if (!r || !c) return;
    std::unique_ptr<FBitmap> m(makeMask(engine, *c));
    if (!m) return;
    std::unique_ptr<FBitmap> fresh(c->copyWithAttributes(c->width, c->height, c->tag, false));
    fresh->offset = c->offset;
    // Composing into a copy of the channel's shape keeps its size and offset, whatever the size
    // and offset of the mask.
    composeFrom(*fresh, kBlendNormal, *m, false);
    swapSelectionContent(*c, *fresh);
    engine.addUndo(new FBitmap::UndoSwapContent(c, fresh.release(), true));
    r->broadcastToViews(1);
}

FBitmap* AidSelectionAll::makeMask(Engine&, FBitmap& c) {
    FBitmap* m = c.copyWithAttributes(c.width, c.height, c.tag, false);
    m->fill(PixVec(0xFFFF), 0);
    m->offset = c.offset;
    return m;
}

AidSelectionSwap::~AidSelectionSwap() {
    delete mask;
}

FBitmap* AidSelectionSwap::makeMask(Engine&, FBitmap&) {
    // Ownership passes to the caller. The member is cleared so that the destructor does not delete
    // the same mask again; a second call would answer null and leave the channel as it is.
    FBitmap* m = mask;
    mask = nullptr;
    return m;
}

FBitmap* AidSelectionExtend::makeMask(Engine& engine, FBitmap& c) {
    return growMask(c, amount, shrink, &engine);
}

FBitmap* AidSelectionBorder::makeMask(Engine& engine, FBitmap& c) {
    return borderMask(c, outer, inner, &engine);
}

FBitmap* AidSelectionOutFocus::makeMask(Engine&, FBitmap& c) {
    // The blur works on a copy, since the channel itself must stay intact for the swap and its
    // undo record. On failure the copy is freed and null leaves the channel alone.
    std::unique_ptr<FBitmap> copy(selectionCopy(c));
    if (!featherMask(document, *copy, radius)) return nullptr;
    return copy.release();
}

FBitmap* AidSelectionColorBase::makeMask(Engine& engine, FBitmap& c) {
    FBitmap* layer = engine.target;
    if (!layer) return nullptr;
    try {
        // The result starts as the current selection, so when makeColorMask answers null the
        // channel gets its own content back.
        std::unique_ptr<FBitmap> r(selectionCopy(c));
        BoundRect bounds;
        layer->getBounds(bounds);
        if (std::unique_ptr<FBitmap> m{makeColorMask(engine, *layer, bounds)}) {
            IntPoint at;
            layer->absoluteOffset(at, false);
            // The bounds are relative to the layer while the channel lies in root coordinates: a
            // left edge of 5 in a layer at 20 puts the mask at 25.
            m->offset = {bounds.left + at.x, bounds.top + at.y};
            // Indexed by Combine, so the order must follow that enum. A value outside 0 to 3, such
            // as -1 or 7, falls back to entry 3, replace.
            static constexpr int32_t modes[] = {kBlendMultiply, kBlendSubtract, kBlendAdd,
                                                kBlendNormal};
            composeFrom(*r, modes[combine >= 0 && combine < 4 ? combine : 3], *m, false);
        }
        return r.release();
    } catch (Err) {
        return nullptr;
    }
}

FBitmap* AidSelectionColor::makeColorMask(Engine&, FBitmap& layer, const BoundRect& bounds) {
    return createColorRangeMask(layer, &colour, tolerance, 0, &bounds, 0, flags[0], flags[1],
                                flags[2]);
}

FBitmap* AidSelectionFColor::makeColorMask(Engine& engine, FBitmap& layer,
                                           const BoundRect& bounds) {
    const int32_t planes = layer.planeCount();
    const int32_t model = planes == 0 ? 0 : planes == 1 ? 1 : planes == 3 ? 2 : planes == 4 ? 3 : 4;
    const FColorValue c = FColorValue::converted(value, model);
    // The colour is rebuilt from value on each call, because it depends on the plane count of the
    // layer that is the target at that moment.
    colour.clear();
    if (c.model == FColorValue::modelRgb) {
        for (uint16_t v : {c.rgb.red, c.rgb.green, c.rgb.blue}) colour.add(v);
    } else if (c.model == FColorValue::modelCmyk) {
        for (uint16_t v : {c.cmyk.cyan, c.cmyk.magenta, c.cmyk.yellow, c.cmyk.black}) colour.add(v);
    } else if (c.model == 9 || c.model == 10) {
        colour.add(0xFFFF);
    }
    // a grey model builds no values: the mask builder answers an empty colour itself
    return AidSelectionColor::makeColorMask(engine, layer, bounds);
}

FBitmap* AidSelectionColorBright::makeColorMask(Engine&, FBitmap& layer, const BoundRect& bounds) {
    // No colour is passed here: first goes in where AidSelectionColor passes its tolerance, and
    // second where that passes 0.
    return createColorRangeMask(layer, nullptr, first, 0, &bounds, second, true, true, true);
}

void AidSelectionToFloat::start(Engine& engine) {
    finished = true;
    FBitmapRoot* r = actionRoot(engine);
    if (!r) return;
    engine.beginUndo(document);
    if (linked)
        engine.selectionToFloatAsView(engine.displayRoot);
    else
        engine.addUndo(engine.selectionToFloat(true, false));
    // The float list is checked after the lift, and the channel is cleared only when floats exist.
    // Clearing earlier would take away the selection that the lift works from, and a failed lift
    // leaves the selection in place.
    if (r->editList.count == 0)
        engine.reportEmptySelection();
    else
        engine.clearSelection(document, channel);
    engine.endUndo(true);
}

}  // namespace JQ::Pinsel
