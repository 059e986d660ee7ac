// The engine's edit operations: selection channels, floats and the engine's own clipboard.
#include <algorithm>
#include <cstdlib>

#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/pinsel/compose.h"
#include "engine/pinsel/drafter.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/selection/copy_selection.h"
#include "engine/tree/undo/undo_children.h"
#include "engine/tree/undo/undo_content.h"
#include "engine/tree/undo/undo_edit_list.h"
#include "engine/tree/undo/undo_list.h"
#include "engine/tree/undo/undo_selection.h"

namespace JQ::Pinsel {

namespace {

// Grows the channel list until index is a valid slot: with one channel and index 3, three are
// appended. An index below the count changes nothing. Callers turn negative indices away first and
// test the slot for null afterwards.
void editEnsureChannel(FBitmapRoot& r, int32_t index) {
    while (r.selectionChannels.count <= index) r.appendPlane();
}

// A new empty 8-bit channel of the root's size at (0, 0).
FBitmap* editNewChannel(FBitmapRoot& r) {
    auto* channel = new FBitmap8Bit(r.width, r.height, 0);
    channel->offset = {0, 0};
    return channel;
}

// Succeeds only for a channel with one colour throughout, and then gives its first component. On
// false, value is left as it was, so the result has to be tested before value is used.
bool editChannelIsUniform(FBitmap& channel, uint16_t& value) {
    PixVec v;
    if (!channel.getUniformColor(v) || v.size() == 0) return false;
    value = v.get(0);
    return true;
}

// Some visible channel holds a non-zero sample.
bool editHasSelection(FBitmapRoot& r) {
    for (int32_t i = r.selectionChannels.count - 1; i >= 0; --i) {
        FBitmap* c = r.selectionChannels[i];
        if (!c || !c->visible) continue;
        uint16_t v = 0;
        // A channel that is not uniform must differ from zero somewhere, so it counts as a
        // selection without reading its samples. A uniform one counts only when its single value
        // is non-zero.
        if (!editChannelIsUniform(*c, v) || v != 0) return true;
    }
    return false;
}

// A float's copy with its attributes, content, opacity plane and offset.
FBitmap* editCopyLayer(FBitmap& layer) {
    FBitmap* copy = layer.copyWithAttributes(layer.width, layer.height, layer.tag,
                                             layer.opequePlane != nullptr);
    copy->copyPixelsFrom(layer);
    // A layer's pixel copy leaves its coverage out: without it a pasted float shows nothing.
    if (copy->opequePlane && layer.opequePlane)
        copy->opequePlane->copyPixelsFrom(*layer.opequePlane);
    copy->offset = layer.offset;
    // The copy belongs to the caller, which hands it to a parent, stores it in clipboardCopies or
    // wraps it in a unique_ptr.
    return copy;
}

// The clipboard owns its copies, so they are deleted. The sources are layers of the tree and are
// only forgotten. Both lists are emptied together because paste reads them with the same index.
void editDropCopies(Engine& e) {
    for (FBitmap* copy : e.clipboardCopies) delete copy;
    e.clipboardCopies.removeRange(0, e.clipboardCopies.count);
    e.clipboardSources.removeRange(0, e.clipboardSources.count);
}

}  // namespace

// Puts the child in front of its siblings and returns its index, 0, which callers pass on to
// UndoChildIns. A parent without children takes the append path, which gives the same place.
int32_t Engine::addAsFirstChild(FBitmap& parent, FBitmap* child) {
    if (parent.childCount() == 0)
        parent.appendChild(child, true);
    else
        parent.insertChild(0, child, true);
    return 0;
}

void Engine::clearSelection(DocImageState* doc, int32_t index) {
    FBitmapRoot* r = root();
    if (!r || index < 0) return;
    editEnsureChannel(*r, index);
    FBitmap* channel = r->plane(index);
    if (!channel) return;
    uint16_t v = 0;
    // The notice goes out before the undo record is built, and only when the channel holds
    // something: a uniform zero channel is skipped.
    if (!editChannelIsUniform(*channel, v) || v == 0) selectionCleared(doc, channel, r, index);
    auto* record = new FBitmap::UndoDelSelection(r, index);
    // changeRecorder points at this record only while the undo step is open. It is reset after
    // endUndo so that later changes are not reported to a finished record.
    changeRecorder = record;
    beginUndo(doc);
    addUndo(record);
    endUndo(true);
    changeRecorder = nullptr;
}

// Creates the channel when its slot is null, then fills it whole with value. No undo step is
// opened and no record is added, so a caller that wants the fill undoable has to record it.
void Engine::fillSelection(DocImageState* /*doc*/, uint16_t value, int32_t index) {
    FBitmapRoot* r = root();
    if (!r || index < 0) return;
    editEnsureChannel(*r, index);
    if (!r->plane(index)) r->replacePlane(index, editNewChannel(*r));
    r->plane(index)->fill(PixVec(value), 1);
}

void Engine::invertSelection(DocImageState* doc, int32_t index) {
    FBitmapRoot* r = root();
    if (!r || index < 0) return;
    editEnsureChannel(*r, index);
    FBitmap* channel = r->plane(index);
    // A null slot ends the call before the undo step opens, so no channel is created here.
    if (!channel) return;
    beginUndo(doc);
    channel->invert(1);
    // Inverting twice restores the samples, so the record is given only the root and the index and
    // no copy of the old content.
    addUndo(new FBitmap::UndoRevSelection(r, index));
    endUndo(true);
}

// Puts the floats down as one undo step. Steps nest: paste calls this inside a step of its own.
// Without a root the step is still opened and closed, only with nothing in it.
FBitmap::UndoAry* Engine::settleFloats(DocImageState* doc, bool commit) {
    FBitmapRoot* r = root();
    beginUndo(doc);
    if (r) addUndo(r->createEditUndo(true));
    return endUndo(commit);
}

FBitmap::UndoAry* Engine::floatToSelection(DocImageState* doc, int32_t index, bool commit) {
    FBitmapRoot* r = root();
    if (!r || r->editList.count == 0 || index < 0) return nullptr;
    beginUndo(doc);
    editEnsureChannel(*r, index);
    // A channel made here gets its own record ahead of the content swap, so the step lists both
    // changes in the order they happened.
    if (!r->plane(index)) {
        r->replacePlane(index, editNewChannel(*r));
        addUndo(new FBitmap::UndoNewSelection(r, index));
    }
    // The floats' coverage has to be taken while they are still in the edit list. The next line
    // settles them, after which their outline could no longer be read from there.
    FBitmap* mask = r->editListCoverage(8);
    addUndo(r->createEditUndo(true));
    if (FBitmap* channel = r->plane(index); channel && mask) {
        // The swap leaves the former selection in mask, which then goes to the undo record instead
        // of being deleted. On the other branch nobody takes mask over, so it is freed.
        channel->swapContent(*mask, true);
        addUndo(new FBitmap::UndoSwapContent(channel, mask, true));
    } else {
        delete mask;
    }
    return endUndo(commit);
}

BoundRect& Engine::selectionBounds(BoundRect& out, bool withFloats) {
    // The result is reset first, so without a root, a selection or a visible float the caller gets
    // a default rectangle and not its old contents.
    out = BoundRect();
    FBitmapRoot* r = root();
    if (!r) return out;
    if (editHasSelection(*r)) {
        if (FBitmap* c0 = r->plane(0)) c0->contentBounds(out, 0);
    }
    if (withFloats) {
        for (FBitmap* f : r->editList) {
            if (!f || !f->visible) continue;
            BoundRect fr;
            // Edges are inclusive, hence the - 1: a float at x = 10 with width 5 covers 10 to 14.
            fr.set(f->offset.x, f->offset.y, f->offset.x + f->width - 1,
                   f->offset.y + f->height - 1, false);
            out.unite(fr);
        }
    }
    return out;
}

// Lifts the selected pixels of target into a new float that becomes its first child. Returns null,
// with no undo step opened, when target is missing, hidden or locked or when the selection yields
// no copy.
FBitmap::UndoAry* Engine::selectionToFloat(bool eraseSource, bool commit) {
    FBitmapRoot* r = root();
    if (!target || !target->visible || !target->editable || !r) return nullptr;
    // The copy comes first because both the erase and the clearing of the selection below change
    // what it is made from.
    std::unique_ptr<FBitmap> copy = copySelectionToNew(*target);
    if (!copy) return nullptr;
    beginUndo(nullptr);
    // The erase has to run while the selection still stands, since the next line clears it.
    if (eraseSource) runDefaultErase(nullptr, nullptr);
    clearSelection(nullptr, r->activeChannel);
    FBitmap* lifted = copy.release();
    addAsFirstChild(*target, lifted);
    r->addToEditList(lifted, false);
    FBitmap* const one[] = {lifted};
    addUndo(new FBitmap::UndoActiveChild(r, one, true));
    // Index 0 is where addAsFirstChild has put the float.
    addUndo(new FBitmap::UndoChildIns(target, 0));
    return endUndo(commit);
}

// Returns a new mask that the caller owns. A selection takes precedence over floats; without one,
// the opacity of the first float is used, and null means that neither was available.
FBitmap* Engine::copySelectionMask() {
    FBitmapRoot* r = root();
    if (!r) return nullptr;
    if (editHasSelection(*r)) {
        FBitmap* c0 = r->plane(0);
        return c0 ? editCopyLayer(*c0) : nullptr;
    }
    FBitmap* first = r->editList.count > 0 ? r->editList[0] : nullptr;
    if (!first || !first->opequePlane) return nullptr;
    auto* mask = new FBitmap8Bit(r->width, r->height, 0);
    FBitmap& opacity = *first->opequePlane;
    const IntPoint at = opacity.offset;
    // The opacity plane's offset is relative to its float, while the mask lies at the root's
    // origin. Adding the float's offset for the duration of the compose puts a plane at (0, 0) in
    // a float at (30, 20) at (30, 20) in the mask. The plane belongs to a live layer, so its
    // offset is restored on the normal path and on an exception.
    opacity.offset = {at.x + first->offset.x, at.y + first->offset.y};
    try {
        // Screen over an empty mask yields the source itself: 1 - (1 - 0)(1 - a) = a.
        composeFrom(*mask, kBlendScreen, opacity, false);
    } catch (...) {
        opacity.offset = at;
        delete mask;
        throw;
    }
    opacity.offset = at;
    return mask;
}

FBitmap* Engine::takeSelectionContent(DocImageState* doc, bool testOnly, bool removeFloat,
                                      bool recordUndo) {
    FBitmapRoot* r = root();
    if (!target || !r) return nullptr;
    if (r->editList.count != 1 && !editHasSelection(*r)) return nullptr;
    // The root serves only as a non-null answer to the test. The caller must not delete it, unlike
    // the copies returned below.
    if (testOnly) return r;
    if (r->editList.count == 0) return copySelectionToNew(*target).release();
    FBitmap* copy = editCopyLayer(*r->editList[0]);
    if (removeFloat) {
        // The float has been copied by now, so it can be removed. Without recordUndo no step takes
        // the removal list over, and it is deleted here.
        if (EditUndoList* removal = r->createChildUndo()) {
            if (recordUndo) {
                beginUndo(doc);
                addUndo(removal);
                endUndo(true);
            } else {
                delete removal;
            }
        }
    }
    return copy;
}

// Lifts the selection out of each visible layer below the given one, descending through layers
// without pixels. It calls addUndo without opening a step, so the caller must have one open.
void Engine::selectionToFloatAsView(FBitmap* layer) {
    FBitmapRoot* r = root();
    if (!layer || !layer->visible || !r) return;
    if (!layer->hasPixels()) {
        // The children are listed beforehand so that the loop does not walk a live list while the
        // calls insert floats into the subtree.
        std::vector<FBitmap*> children(layer->children().begin(), layer->children().end());
        for (FBitmap* child : children) selectionToFloatAsView(child);
        return;
    }
    std::unique_ptr<FBitmap> copy = copySelectionToNew(*layer);
    if (!copy) return;
    FBitmap* saved = target;
    // runDefaultErase takes no layer argument, so target is pointed at this layer for the call and
    // put back afterwards, even when the erase throws.
    target = layer;
    try {
        runDefaultErase(nullptr, nullptr);
    } catch (...) {
        target = saved;
        throw;
    }
    target = saved;
    FBitmap* lifted = copy.release();
    const int32_t at = addAsFirstChild(*layer, lifted);
    FBitmap* const one[] = {lifted};
    addUndo(new FBitmap::UndoActiveChild(r, one, true));
    r->addToEditList(lifted, false);
    addUndo(new FBitmap::UndoChildIns(layer, at));
}

// Describes what a paste would bring, asking the system clipboard first and the engine's own
// copies second. On false the output values are left untouched.
bool Engine::clipboardImageInfo(void* window, int32_t& width, int32_t& height, int32_t& resolution,
                                int32_t& depth, int32_t& kind) {
    JQGlobal::Env* env = JQGlobal::environment();
    if (env && env->clipboardImageInfo(window, &width, &height, &resolution)) {
        depth = 8;
        kind = 8;
        return true;
    }
    if (clipboardCopies.count == 0) return false;
    const FBitmap* first = clipboardCopies[0];
    kind = first->kind();
    width = first->width;
    height = first->height;
    resolution = clipboardResolution;
    // The depth of a multi-plane layer is read from its first plane, while kind stays that of the
    // layer. A plane that is neither 16-bit nor 1-bit is reported as 8.
    const FBitmap* probe = first;
    if (first->isMultiPlane() && first->planeCount() > 0 && first->plane(0))
        probe = first->plane(0);
    const int32_t k = probe->kind();
    depth = k == kind16Bit ? 16 : k == kind1Bit ? 1 : 8;
    return true;
}

// The result tells cut whether it may go on to erase. Path mode and a missing target answer true;
// a refused or empty copy answers false.
bool Engine::copy(DocImageState* doc, void* window) {
    if (isPathMode()) {
        editDropCopies(*this);
        drafter->editCopy(nullptr);
        return true;
    }
    if (!target) return true;
    // Path and layer clipboards exclude each other: paste tries the paths first, so a leftover
    // path would hide the layers copied here.
    drafter->dropPathClipboard();
    FBitmapRoot* r = root();
    JQGlobal::Env* env = JQGlobal::environment();
    if (r && r->editList.count > 1) {
        if (env) env->showInfo("串刺しフロートのときはコピーできません。");
        return false;
    }
    if (!r || r->editList.count == 0) {
        std::unique_ptr<FBitmap> c = copySelectionToNew(*target);
        if (!c) {
            reportEmptySelection();
            return false;
        }
        // The old copies are dropped only once the new one exists, so an empty selection leaves
        // them in place.
        editDropCopies(*this);
        // paste compares target with lastCopied to decide whether the copies go back to their
        // recorded sources.
        lastCopied = target;
        clipboardResolution = documentResolution(doc);
        clipboardSources.add(target);
        clipboardCopies.add(c.release());
        if (window && env) env->copyImage(nullptr, clipboardResolution, window, true);
        return true;
    }
    editDropCopies(*this);
    lastCopied = target;
    clipboardResolution = documentResolution(doc);
    for (FBitmap* f : r->editList) {
        if (!f || !f->visible) continue;
        // The source is the float's parent and not the float, because paste adds the new layer
        // under it.
        clipboardSources.add(f->parent);
        clipboardCopies.add(editCopyLayer(*f));
        if (window && env) env->copyImage(nullptr, clipboardResolution, window, true);
    }
    return true;
}

void Engine::cut(DocImageState* doc, void* window) {
    if (isPathMode()) {
        editDropCopies(*this);
        drafter->editCut(doc);
        return;
    }
    // When copy fails, the cut ends here and nothing is erased that the clipboard does not hold.
    // Without a target copy answers true, and clear then returns by itself.
    if (!copy(doc, window)) return;
    beginUndo(doc);
    clear(doc, true);
    endUndo(true);
}

// With floats present they are removed and the layer's own pixels stay. Otherwise the selected
// area of target is erased, and deselect then decides whether the selection goes too.
void Engine::clear(DocImageState* doc, bool deselect) {
    if (isPathMode()) {
        drafter->editClear(doc);
        return;
    }
    FBitmapRoot* r = root();
    if (!target || target->path || !r) return;
    if (r->editList.count == 0) {
        beginUndo(doc);
        runDefaultErase(doc, nullptr);
        if (deselect) clearSelection(doc, r->activeChannel);
        endUndo(true);
        return;
    }
    if (EditUndoList* removal = r->createChildUndo()) {
        beginUndo(doc);
        addUndo(removal);
        endUndo(true);
    }
}

// Without floats, the selected pixels are copied into a new float and the source keeps its own.
// With floats, each visible one that has a parent gets a copy beside it.
void Engine::duplicate(DocImageState* doc) {
    if (isPathMode()) {
        drafter->editDuplicate(doc);
        return;
    }
    FBitmapRoot* r = root();
    if (!target || target->path || !r) return;
    beginUndo(doc);
    if (r->editList.count == 0) {
        if (std::unique_ptr<FBitmap> c = copySelectionToNew(*target)) {
            clearSelection(doc, r->activeChannel);
            FBitmap* lifted = c.release();
            const int32_t at = addAsFirstChild(*target, lifted);
            r->addToEditList(lifted, false);
            FBitmap* const one[] = {lifted};
            addUndo(new FBitmap::UndoActiveChild(r, one, true));
            addUndo(new FBitmap::UndoChildIns(target, at));
        }
    } else {
        std::vector<FBitmap*> copies;
        // The list is copied because the loop changes the tree and setEditList then replaces the
        // edit list.
        std::vector<FBitmap*> floats(r->editList.begin(), r->editList.end());
        for (FBitmap* f : floats) {
            if (!f || !f->visible || !f->parent) continue;
            FBitmap* parent = f->parent;
            int32_t slot = 0;
            while (slot < parent->childCount() && parent->child(slot) != f) ++slot;
            FBitmap* c = editCopyLayer(*f);
            // The copy goes directly after its original. Among three children, an original at 1
            // puts it at 2, while one at 2 has no successor and the copy is appended.
            const int32_t at = slot + 1 < parent->childCount()
                                   ? parent->insertChild(slot + 1, c, true)
                                   : parent->appendChild(c, true);
            addUndo(new FBitmap::UndoChildIns(parent, at));
            copies.push_back(c);
        }
        // The copies take the place of the originals in the edit list, so further editing applies
        // to them.
        addUndo(r->setEditList(copies));
    }
    endUndo(true);
}

// Sources are tried in order: the path clipboard when no bitmap is given, the bitmap, the system's
// image, then the engine's own copies. The selection's or first float's centre overrides the given
// centre, which overrides the middle of target.
void Engine::paste(DocImageState* doc, const TmpPoint* centre, void* window, bool keepShape,
                   FBitmap* bitmap) {
    if (!bitmap && isPathMode() && drafter->canPaste()) {
        drafter->editPaste(doc);
        return;
    }
    FBitmapRoot* r = root();
    if (!target || target->path || !r) return;
    IntPoint c{target->width / 2, target->height / 2};
    if (centre) c = {static_cast<int32_t>(centre->x), static_cast<int32_t>(centre->y)};
    // With keep shape, what is pasted shows only inside the selection or the floats' outline.
    std::unique_ptr<FBitmap> shape;
    if (r->editList.count == 0) {
        if (FBitmap* c0 = r->plane(0)) {
            BoundRect b;
            c0->contentBounds(b, 0);
            if (b.valid()) {
                // The bounds are in the channel's coordinates until its offset is added. With
                // inclusive edges 10 and 19 the width is 10 and the centre 10 + 5 = 15.
                b.offset(c0->offset);
                c = {b.left + (std::abs(b.right - b.left) + 1) / 2,
                     b.top + (std::abs(b.bottom - b.top) + 1) / 2};
            }
            if (keepShape) shape.reset(editCopyLayer(*c0));
        }
    } else if (FBitmap* first = r->editList[0]) {
        c = {first->offset.x + first->width / 2, first->offset.y + first->height / 2};
        if (keepShape) {
            shape.reset(r->editListCoverage(8));
            if (shape) shape->editable = 0;
        }
    }
    FBitmap* pasted = bitmap ? editCopyLayer(*bitmap) : nullptr;
    if (!pasted && !bitmap) {
        if (JQGlobal::Env* env = JQGlobal::environment()) pasted = env->pasteImage(window);
    }
    // Opens an undo step that the caller has to close with endUndo. It settles the floats and
    // clears the selection, so the centre and shape must have been taken from them before.
    auto putDown = [&] {
        beginUndo(doc);
        settleFloats(doc, true);
        clearSelection(doc, 0);
    };
    auto addFloat = [&](FBitmap* parent, FBitmap* layer) {
        parent->appendChild(layer, true);
        if (shape) {
            // The shape's copy becomes the layer mask, in the layer's own coordinates.
            FBitmap* mask = editCopyLayer(*shape);
            // The layer's absolute offset is known only once it has its own offset and its parent,
            // which is why appendChild comes first. A shape at (0, 0) over a layer at (40, 30)
            // gives a mask at (-40, -30).
            IntPoint at;
            layer->absoluteOffset(at, false);
            mask->offset = {shape->offset.x - at.x, shape->offset.y - at.y};
            mask->editable = shape->editable;
            layer->setMask(mask, true);
        }
        addUndo(new FBitmap::UndoChildAdd(parent));
        r->addToEditList(layer, false);
        FBitmap* const one[] = {layer};
        addUndo(new FBitmap::UndoActiveChild(r, one, true));
    };
    if (pasted) {
        pasted->offset = {c.x - pasted->width / 2, c.y - pasted->height / 2};
        // An image that comes without an opacity plane gets a fully opaque one, so that all of it
        // shows.
        if (!pasted->opequePlane) pasted->newOpeque(0xFFFF, 8);
        putDown();
        addFloat(target, pasted);
        endUndo(true);
    } else if (clipboardCopies.count > 0) {
        const FBitmap* first = clipboardCopies[0];
        // Each copy is put at this one position, centred by the size of the first.
        const IntPoint at{c.x - first->width / 2, c.y - first->height / 2};
        putDown();
        for (int32_t i = 0; i < clipboardCopies.count; ++i) {
            FBitmap* layer = editCopyLayer(*clipboardCopies[i]);
            layer->offset = at;
            // Copies return to their sources only while target is still the layer they were copied
            // from. Otherwise they go to target, which also stands in for a null source.
            FBitmap* parent = target != lastCopied ? target : clipboardSources[i];
            addFloat(parent ? parent : target, layer);
        }
        endUndo(true);
    }
}

bool Engine::renderClipboardAsOwner(void* window) {
    // The formats are rendered from the engine's copies, so these may be dropped only afterwards.
    const bool done = renderAllClipboardFormats(window);
    editDropCopies(*this);
    return done;
}

}  // namespace JQ::Pinsel
