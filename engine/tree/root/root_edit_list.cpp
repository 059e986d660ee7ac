// The root's edit list: layers being edited as floating selections, their masks and coverage,
// and committing them into their parents with undo.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/tree/root/fbitmap_root.h"

namespace JQ {

namespace {

// Linear search through the children; -1 means that member is not a child of parent.
// createChildUndo skips on that answer, and sortEditList orders siblings by the index.
int32_t childIndexIn(const FBitmap& parent, const FBitmap* member) {
    const auto kids = parent.children();
    const auto at = std::find(kids.begin(), kids.end(), member);
    return at == kids.end() ? -1 : static_cast<int32_t>(at - kids.begin());
}

IntPoint pointBefore(IntPoint a, IntPoint b) {
    return {a.x - b.x, a.y - b.y};
}

IntPoint absoluteOrigin(const FBitmap& member) {
    IntPoint at;
    return member.absoluteOffset(at, false);
}

// The change recorder of a parent while a member is merged into it; the previous one is put
// back however the merge ends.
class RecorderSwap {
  public:
    // Holds the recorder without owning it. The member initialiser reads node.recorder before the
    // body overwrites it, so the previous one is what the destructor puts back.
    RecorderSwap(FBitmap& node, FBitmap::UndoBase* recorder)
        : node_(node), previous_(node.recorder) {
        node.recorder = recorder;
    }
    ~RecorderSwap() { node_.recorder = previous_; }
    RecorderSwap(const RecorderSwap&) = delete;
    RecorderSwap& operator=(const RecorderSwap&) = delete;

  private:
    FBitmap& node_;
    FBitmap::UndoBase* previous_;
};

// Ors a thresholded 1-bit tile into out.
void unionBits(PixBlk1& out, const PixBlk1& more) {
    // A tile without bits has one value throughout: nonzero covers the whole square and zero adds
    // nothing.
    if (!more.hasBits()) {
        if (more.value != 0) out = PixBlk1(0xFFFF);
        return;
    }
    if (!out.hasBits()) {
        // A uniformly set out cannot gain anything, while a uniformly empty one simply becomes a
        // copy of more.
        if (out.value != 0) return;
        out = more;
        return;
    }
    for (int32_t i = 0; i < PixBlk1::kBytes; ++i) out.bits[i] |= more.bits[i];
    out.dirty = 1;
}

}  // namespace

// The mask is made once and kept on the member, so fromOpeque matters only for the call that
// creates it. Without an installed mask service this throws, leaving the member unchanged.
FBitmap* FBitmapRoot::editMaskOf(FBitmap& member, bool fromOpeque) {
    if (!member.editMask) {
        auto* make = services().create1BitMask;
        if (!make) throwError(errNoTileBuffer);
        member.editMask = make(member, fromOpeque, 1);
    }
    return member.editMask;
}

// A new layer is appended, a listed one keeps its slot, and a listed one with toggle is taken out.
// Toggling out clears the flag but keeps the edit mask, whereas removeFromEditList deletes it.
void FBitmapRoot::addToEditList(FBitmap* layer, bool toggle) {
    if (!layer) return;
    int32_t slot = -1;
    bool inList = true;
    if (!findInEditList(layer, slot)) {
        editList.add(layer);
    } else if (toggle) {
        editList.removeRange(slot, 1);
        inList = false;
    }
    layer->inEditList = inList ? 1 : 0;
    editMaskOf(*layer, inList);
}

void FBitmapRoot::removeFromEditList(FBitmap* layer) {
    int32_t slot = -1;
    if (!findInEditList(layer, slot)) return;
    // Sent while the layer is still listed and still has its mask, as releaseEditList also does
    // before it empties the list.
    notifyEditListChanged();
    editList.removeRange(slot, 1);
    delete layer->editMask;
    layer->editMask = nullptr;
    layer->inEditList = 0;
}

FBitmap::UndoBase* FBitmapRoot::releaseEditList() {
    // Made in the state it leaves behind (the members out), so that its first apply puts them
    // back and undoing setEditList restores the previous members.
    FBitmap::UndoBase* record = installedUndoRecords().activeChild(*this, editList, false);
    notifyEditListChanged();
    for (FBitmap* member : editList) {
        if (member) member->inEditList = 0;
    }
    editList.clear();
    return record;
}

// Layers must not be a view of editList itself, since releaseEditList empties that list before the
// loop refills it. Entries go in as given: duplicates are not filtered, and null ones are listed
// without a flag being set.
EditUndoList* FBitmapRoot::setEditList(std::span<FBitmap* const> layers) {
    EditUndoRecords& records = installedUndoRecords();
    // Owned here until release(), so that a throw from a later step frees the list.
    std::unique_ptr<EditUndoList> list(records.newList());
    list->append(releaseEditList());
    list->append(records.activeChild(*this, layers, true));
    for (FBitmap* layer : layers) {
        editList.add(layer);
        if (layer) layer->inEditList = 1;
    }
    return list.release();
}

bool FBitmapRoot::hitTestEditList(IntPoint p) {
    for (FBitmap* member : editList) {
        if (!member || !member->visible) continue;
        const IntPoint q = pointBefore(p, member->offset);
        // Bounded members can only be hit inside their own area; unbounded ones are tested at
        // every point.
        if (!member->unbounded && !member->contains(q)) continue;
        // The tile holding q, rounded down also for negative positions: q = (-5, 70) gives origin
        // (-64, 64) and sample (59, 6).
        const IntPoint origin{floorDiv(q.x, 64) * 64, floorDiv(q.y, 64) * 64};
        PixBlk16 opacity;
        readLayerOpacityTile(*member, opacity, origin);
        if (opacity.getPix(q.x - origin.x, q.y - origin.y) != 0) return true;
    }
    return false;
}

void FBitmapRoot::moveEditedLayers(IntPoint delta, bool keepMasks) {
    if (delta.x == 0 && delta.y == 0) return;
    for (FBitmap* member : editList) {
        if (!member || !member->visible) continue;
        member->setOffset({member->offset.x + delta.x, member->offset.y + delta.y}, true);
        if (keepMasks && member->mask) {
            FBitmap* m = member->mask;
            // Shifting the mask back by delta cancels the layer's move: with delta.x 10, layer 20
            // and mask 3 become 30 and -7, and the sum stays 23.
            m->setOffset(pointBefore(m->offset, delta), true);
        }
    }
}

// Each parent's members are reordered only among the slots they already occupy. With children 5
// and 2 of one parent in slots 0 and 2 and another parent's layer in slot 1, child 2 goes to slot
// 0, child 5 to slot 2, and slot 1 is untouched. Null, hidden and parentless entries keep their
// places.
void FBitmapRoot::sortEditList() {
    // Positions of the sortable members, grouped by parent in list order.
    std::vector<bool> placed(static_cast<size_t>(editList.count), false);
    for (int32_t i = 0; i < editList.count; ++i) {
        FBitmap* first = editList[i];
        if (placed[i] || !first || !first->visible || !first->parent) continue;
        std::vector<int32_t> slots;
        std::vector<FBitmap*> members;
        for (int32_t j = i; j < editList.count; ++j) {
            FBitmap* m = editList[j];
            if (placed[j] || !m || !m->visible || m->parent != first->parent) continue;
            placed[j] = true;
            slots.push_back(j);
            members.push_back(m);
        }
        const FBitmap& parent = *first->parent;
        std::stable_sort(members.begin(), members.end(), [&parent](FBitmap* a, FBitmap* b) {
            return childIndexIn(parent, a) < childIndexIn(parent, b);
        });
        // The slots were collected in ascending order, so the k-th member in child order lands in
        // the k-th slot.
        for (size_t k = 0; k < slots.size(); ++k) editList[slots[k]] = members[k];
    }
}

EditUndoList* FBitmapRoot::createChildUndo() {
    EditUndoRecords& records = installedUndoRecords();
    std::unique_ptr<EditUndoList> list(records.newList());
    // Removing a member also takes it out of editList (leaveEditList): walk a copy.
    const Array<FBitmap*> members = editList;
    // Recorded before the loop, while the membership is still complete.
    if (members.count > 0) list->append(records.activeChild(*this, members, false));
    for (int32_t i = members.count - 1; i >= 0; --i) {
        FBitmap* member = members[i];
        if (!member || !member->parent) continue;
        FBitmap& parent = *member->parent;
        // Looked up anew for each member, because removing a sibling shifts the indices behind it.
        const int32_t j = childIndexIn(parent, member);
        if (j < 0) continue;
        list->append(records.childDeleted(parent, j, *member));
        parent.removeChild(j, true);
        member->inEditList = 0;
    }
    if (list->recordCount() == 0) return nullptr;
    editList.clear();
    return list.release();
}

EditUndoList* FBitmapRoot::createEditUndo(bool alsoDelete) {
    // Must come before the merging loop, which follows list order: siblings then merge from the
    // lowest child index up.
    sortEditList();
    if (editList.count == 0) return nullptr;
    EditUndoRecords& records = installedUndoRecords();
    std::unique_ptr<EditUndoList> list(records.newList());
    for (FBitmap* member : editList) {
        if (!member || !member->parent) continue;
        FBitmap& parent = *member->parent;
        // Declared outside the block that holds the swap, so the parent gets its previous recorder
        // back before this one is handed to the list or, if the merge throws, destroyed.
        std::unique_ptr<FBitmap::UndoBase> record(records.tileRecorder(parent));
        {
            RecorderSwap swap(parent, record.get());
            mergeLayerIntoParent(*member);
        }
        list->append(record.release());
    }
    // No member had a parent, so nothing was merged; alsoDelete is then not acted on either.
    if (list->recordCount() == 0) return nullptr;
    if (alsoDelete) {
        if (std::unique_ptr<EditUndoList> removed{createChildUndo()}) {
            // The removals follow the merges in one list, so both are applied as a single undo
            // step. The emptied list is then deleted.
            list->takeRecordsFrom(*removed);
        }
    }
    return list.release();
}

FBitmap* FBitmapRoot::editListCoverage(int32_t depth) {
    std::unique_ptr<FBitmap> coverage(createPlane(width, height, 0, depth, nullptr));
    if (!coverage) return nullptr;
    for (FBitmap* member : editList) {
        if (!member || !member->visible) continue;
        const IntPoint at = absoluteOrigin(*member);
        if (FBitmap* opeque = member->opequePlane) {
            const IntPoint own = opeque->offset;
            // The plane's offset is replaced by the member's absolute position for the transfer
            // only, and is restored on both the normal and the throwing path.
            opeque->offset = at;
            try {
                transferLayerCoverage(*coverage, *opeque);
            } catch (...) {
                opeque->offset = own;
                throw;
            }
            opeque->offset = own;
            continue;
        }
        // A member without an opacity plane gets a temporary 8-bit plane of its own size at its
        // absolute position, freed after the transfer.
        std::unique_ptr<FBitmap> stand(createPlane(member->width, member->height, 0, 8, nullptr));
        stand->offset = at;
        transferLayerCoverage(*coverage, *stand);
    }
    return coverage.release();
}

bool FBitmapRoot::editListTouchesTile(IntPoint p) {
    for (FBitmap* member : editList) {
        if (!member || !member->visible) continue;
        // Makes a missing mask, so this query can change the member; editListMaskTile skips
        // members without one instead.
        FBitmap* mask = editMaskOf(*member, true);
        if (!mask) continue;
        const IntPoint q = pointBefore(p, absoluteOrigin(*member));
        const int32_t x0 = floorDiv(q.x, 64) * 64;
        const int32_t y0 = floorDiv(q.y, 64) * 64;
        // A square off the tile grid straddles up to 2 x 2 mask tiles.
        const int32_t x1 = q.x == x0 ? x0 : x0 + 64;
        // For q = (70, 128) x runs over 64 and 128 but y only over 128, so two tiles are looked
        // at.
        const int32_t y1 = q.y == y0 ? y0 : y0 + 64;
        for (int32_t y = y0; y <= y1; y += 64) {
            for (int32_t x = x0; x <= x1; x += 64) {
                if (mask->tileValue({x, y}) != 0) return true;
            }
        }
    }
    return false;
}

void FBitmapRoot::editListMaskTile(PixBlk1& out, IntPoint p) {
    out = PixBlk1(0);
    for (FBitmap* member : editList) {
        if (!member || !member->visible || !member->editMask) continue;
        PixBlk16 samples;
        member->editMask->readTile16(samples, pointBefore(p, absoluteOrigin(*member)));
        unionBits(out, PixBlk1(samples, 0x8000));
    }
}

void FBitmapRoot::editListOpacityTile(PixBlk16& out, IntPoint p) {
    out = PixBlk16(0);
    for (FBitmap* member : editList) {
        if (!member || !member->visible) continue;
        PixBlk16 opacity;
        // The position is passed on without rounding to the tile grid, unlike in hitTestEditList.
        readLayerOpacityTile(*member, opacity, pointBefore(p, absoluteOrigin(*member)));
        out.screen(opacity);  // the screen union: 0 adds nothing, 0xFFFF covers all
    }
}

}  // namespace JQ
