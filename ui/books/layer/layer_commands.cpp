// The layer book's structural workers: new layers and folders, cut, copy, paste, delete,
// duplicate, moves, grouping, merging and flattening. Every change goes through the painting
// engine's tree actions, and a command of several actions is one undo group, so one Undo takes
// the whole command back.
#include <algorithm>

#include "app/tree/tree_builders.h"
#include "books/pinsel/uzud_pinsel.h"
#include "document/commands/command_wait.h"
#include "document/doc_host.h"
#include "document/layers/colour_fill.h"
#include "document/layers/layer_adding.h"
#include "document/zud_doc.h"
#include "document/zud_doc_image_state.h"
#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/values/fcolor_convert.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/pinsel/actions/aid_tree.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/stroke/path_text.h"
#include "ui/books/book_page_host.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/layer_menu_rules.h"
#include "ui/books/layer/uzud_ele_layer.h"

namespace JP = JQ::Pinsel;

namespace {

// The host's engine hook may be unset; callers then get null and have to cope with it.
JP::Engine* layerEngine() {
    return docHost().engine ? docHost().engine() : nullptr;
}

// Opens one undo group on the application's engine for the command's actions and closes it on
// every path out.
class LayerUndoGroup {
  public:
    // The cast gives null when there is no engine or it is of another class. Opening and closing
    // are then both skipped, and the actions still run through runTreeAid, without a group around
    // them.
    explicit LayerUndoGroup(ZudDocImageState* document)
        : document_(document), adapter_(dynamic_cast<UZudPinsel*>(layerEngine())) {
        if (adapter_) adapter_->groupUndo(document_, true);
    }
    ~LayerUndoGroup() {
        if (adapter_) adapter_->groupUndo(document_, false);
    }
    // A copy would close the same group a second time from its own destructor.
    LayerUndoGroup(const LayerUndoGroup&) = delete;
    LayerUndoGroup& operator=(const LayerUndoGroup&) = delete;

  private:
    ZudDocImageState* document_;
    UZudPinsel* adapter_;
};

// Takes over the action in either case: the engine receives it, or it is deleted here when there
// is no engine. Nothing is reported back, so a caller that must know whether the tree changed
// compares the folder's child count before and after.
void runTreeAid(JP::Aid* aid) {
    if (JP::Engine* engine = layerEngine())
        engine->runAid(aid, 0);
    else
        delete aid;
}

// The document's paper colour in the layer's model, as 16-bit values.
JQ::PixVec paperColourFor(const ZudDocImageState& document, const JQ::FBitmap& layer) {
    return layerFillOf(document.info.paperColor, layer.kind() == JQ::kindCMYK);
}

// White in the layer's model: RGB 65535, or its conversion to CMYK.
void fillWhite(JQ::FBitmap& layer) {
    JQ::PixVec colour;
    if (layer.kind() == JQ::kindCMYK) {
        uint16_t cmyk[4] = {0, 0, 0, 0};
        JQ::rgbToCmyk16(0xFFFF, 0xFFFF, 0xFFFF, cmyk[0], cmyk[1], cmyk[2], cmyk[3]);
        for (const uint16_t v : cmyk) colour.add(v);
    } else {
        for (int i = 0; i < 3; ++i) colour.add(0xFFFF);
    }
    layer.fill(colour, 0);
}

// An unnamed source leaves the layer with the name it already has.
void takeNameOf(JQ::FBitmap& layer, const JQ::FBitmap& from) {
    if (!from.name.empty()) layer.setName(from.name);
}

// The folder's composite as displayed, written into the layer (its opacity plane, when it has
// one, takes the coverage).
void compositeInto(JQ::FBitmap& layer, JQ::FBitmap& folder) {
    JQ::transferFrom(layer, JQ::kBlendNormal, folder, {}, layer.opequePlane != nullptr, false, 0,
                     nullptr);
}

// Makes the layer at the index current (the engine's target) before a group removes others: an
// engine whose target has left the tree finds no document and drops the actions that follow.
void keepTargetAt(ZudDocImageState& document, int32_t index) {
    document.selectLayer(index, 0);
}

void refreshLayerCaption() {
    if (const auto& caption = bookPageHost().refreshCaption) caption();
}

}  // namespace

// The common last step of the commands that change the tree. The row is clamped to what the folder
// now holds, so callers may pass an index that has just gone: with three children row 5 becomes 2,
// and in an empty folder the row becomes 0.
void UZudEleLayer::settleOn(int32_t row) {
    const int32_t n = CEleLayerView::childCount(rows_->shownFolder());
    rows_->selectRow(std::clamp(row, 0, std::max(n - 1, 0)));
    rows_->update();
    refreshPage();
    refreshLayerCaption();
}

int UZudEleLayer::insertAboveCurrentRow(std::unique_ptr<JQ::FBitmap> layer) {
    ZudDocImageState* document = rows_->document();
    if (!document || !layer) return 2;
    // The layer is handed over here, and the answer is the index it landed on, or a negative
    // number when it did not go in. The selection moves only after a successful insertion.
    const int32_t n = insertAboveCurrent(*document, std::move(layer));
    if (n < 0) return 2;
    settleOn(n);
    return 1;
}

// --- new layers ---

int UZudEleLayer::newBackgroundLayer() {
    ZudDocImageState* document = rows_->document();
    JQ::FBitmap* folder = rows_->shownFolder();
    if (!document || !folder) return 2;
    std::unique_ptr<JQ::FBitmap> layer =
        makeDocumentLayer(*document, folder->width, folder->height, false);
    if (!layer) return 2;
    // The ground is painted before the layer enters the tree, so the insertion is the command's
    // one tree action.
    layer->fill(paperColourFor(*document, *layer), 0);
    layer->setName(JQ::String("背景"));
    return insertAboveCurrentRow(std::move(layer));
}

int UZudEleLayer::newTransparentLayer() {
    ZudDocImageState* document = rows_->document();
    JQ::FBitmap* folder = rows_->shownFolder();
    if (!document || !folder) return 2;
    std::unique_ptr<JQ::FBitmap> layer =
        makeDocumentLayer(*document, folder->width, folder->height, true);
    if (!layer) return 2;
    layer->setName(JQ::String(kNewLayerName));
    return insertAboveCurrentRow(std::move(layer));
}

int UZudEleLayer::newTextLayer() {
    ZudDocImageState* document = rows_->document();
    JQ::FBitmap* folder = rows_->shownFolder();
    if (!document || !folder) return 2;
    std::unique_ptr<JQ::FBitmap> layer =
        makeDocumentLayer(*document, folder->width, folder->height, true);
    if (!layer) return 2;
    layer->setName(JQ::String("新規文字ﾚｲﾔ"));
    // The vector path is what makes it a text layer; without a path maker it cannot be one.
    try {
        // A throw is turned into the ordinary refusal 2. The layer is not in the tree yet and is
        // freed by its unique_ptr, so the document stays as it was.
        JQ::ensureStroke(*layer);
    } catch (...) {
        return 2;
    }
    // Covers the case where the call returns normally but leaves no path behind.
    if (!layer->path) return 2;
    return insertAboveCurrentRow(std::move(layer));
}

int UZudEleLayer::newFolder() {
    JQ::FBitmap* folder = rows_->shownFolder();
    if (!rows_->document() || !folder) return 2;
    std::unique_ptr<JQ::FBitmap> group = createGroup(folder->width, folder->height);
    if (!group) return 2;
    group->setName(JQ::String("Group"));
    return insertAboveCurrentRow(std::move(group));
}

// --- cut, copy, paste, delete, duplicate ---

int UZudEleLayer::copyLayer() {
    JQ::FBitmap* layer = rows_->currentLayer();
    if (!layer) return 2;
    // The old clip goes before the new copy is made, so a failed copy leaves the clip empty and
    // pasteLayer refuses.
    clip_.reset();
    clip_ = copyTree(*layer);
    return clip_ ? 1 : 2;
}

// A folder keeps at least one layer: with fewer than two children the command is refused.
// Afterwards the row beneath is selected, so deleting row 3 settles on 2 and deleting row 0
// settles on 0.
int UZudEleLayer::deleteLayer() {
    ZudDocImageState* document = rows_->document();
    JQ::FBitmap* folder = rows_->shownFolder();
    const int32_t current = rows_->currentIndex();
    if (!document || CEleLayerView::childCount(folder) < 2 || !rows_->currentLayer()) return 2;
    runTreeAid(new JP::AidTreeDel(document, folder, current));
    settleOn(std::max(current - 1, 0));
    return 1;
}

int UZudEleLayer::cutLayer() {
    // Tested before copyLayer, although deleteLayer tests it again: a cut refused for this reason
    // must not replace the clip.
    if (CEleLayerView::childCount(rows_->shownFolder()) < 2) return 2;
    if (copyLayer() != 1) return 2;
    return deleteLayer();
}

int UZudEleLayer::pasteLayer() {
    if (!rows_->currentLayer() || !clip_) return 2;
    // What goes into the tree is a copy of the clip, so the clip stays here and can be pasted
    // again.
    std::unique_ptr<JQ::FBitmap> copy = copyTree(*clip_);
    if (!copy) return 2;
    return insertAboveCurrentRow(std::move(copy));
}

int UZudEleLayer::deleteHiddenLayers() {
    ZudDocImageState* document = rows_->document();
    JQ::FBitmap* folder = rows_->shownFolder();
    const layermenu::Facts facts = layermenu::factsOf(document ? document->image : nullptr, folder,
                                                      rows_->currentIndex(), false, false, false);
    if (!document || !layermenu::enabled(layermenu::kDeleteHidden, facts)) return 2;
    {
        LayerUndoGroup group(document);
        // The lowest visible layer is one that the loop below spares, so it can serve as the
        // target throughout.
        keepTargetAt(*document, layermenu::lowestVisible(*folder));
        // From the top down, because a deletion shifts just the layers above it. The indices still
        // to be visited stay right.
        for (int32_t i = folder->childCount() - 1; i >= 0; --i)
            if (!folder->child(i)->visible) runTreeAid(new JP::AidTreeDel(document, folder, i));
    }
    // The index may lie beyond the shortened folder by now; settleOn clamps it.
    settleOn(rows_->currentIndex());
    return 1;
}

int UZudEleLayer::duplicateLayer() {
    ZudDocImageState* document = rows_->document();
    JQ::FBitmap* folder = rows_->shownFolder();
    JQ::FBitmap* layer = rows_->currentLayer();
    if (!document || !layer) return 2;
    std::unique_ptr<JQ::FBitmap> copy = copyTree(*layer);
    if (!copy) return 2;
    const int32_t current = rows_->currentIndex();
    // Read before the insertion, as the one sign of success: runTreeAid answers nothing, so the
    // folder must have grown by exactly one.
    const int32_t count = folder->childCount();
    // The copy takes the index of the original and pushes it up to current + 1. The copy therefore
    // lies beneath the original, and settling on current selects the copy.
    runTreeAid(new JP::AidTreeIns(document, folder, copy.release(), current));
    if (folder->childCount() != count + 1) return 2;
    settleOn(current);
    return 1;
}

// --- jumps and moves ---

int UZudEleLayer::jump(uint32_t command) {
    ZudDocImageState* document = rows_->document();
    JQ::FBitmap* folder = rows_->shownFolder();
    const int32_t current = rows_->currentIndex();
    const layermenu::Facts facts = layermenu::factsOf(document ? document->image : nullptr, folder,
                                                      current, false, false, false);
    // Refused jumps end here, so the cases below use the neighbouring rows, the folder's parent
    // and the current layer without testing them again.
    if (!layermenu::enabled(command, facts)) return 2;
    switch (command) {
        case layermenu::kJumpTop:
            // Index 0 is the bottom layer and count - 1 the top one, so "up" means a higher index.
            rows_->selectRow(facts.count - 1);
            break;
        case layermenu::kJumpUp:
            rows_->selectRow(current + 1);
            break;
        case layermenu::kJumpDown:
            rows_->selectRow(current - 1);
            break;
        case layermenu::kJumpBottom:
            rows_->selectRow(0);
            break;
        case layermenu::kJumpOut:
            rows_->openFolder(folder->parent, nullptr);
            break;
        default:  // kJumpIn
            rows_->openFolder(rows_->currentLayer(), nullptr);
            break;
    }
    rows_->update();
    refreshPage();
    return 1;
}

int UZudEleLayer::moveWithinFolder(uint32_t command) {
    ZudDocImageState* document = rows_->document();
    JQ::FBitmap* folder = rows_->shownFolder();
    const int32_t current = rows_->currentIndex();
    const layermenu::Facts facts = layermenu::factsOf(document ? document->image : nullptr, folder,
                                                      current, false, false, false);
    if (!document || !layermenu::enabled(command, facts)) return 2;
    // Two numbers come back: the destination that the move action takes and the row on which the
    // layer is to be selected afterwards. They are kept apart, so don't use one for the other.
    const layermenu::MoveTarget to = layermenu::moveTargetFor(command, current, facts.count);
    // The null last argument keeps the layer in its folder; moveOutOfFolder passes the parent
    // there instead.
    runTreeAid(new JP::AidTreeMoveSingle(document, folder, current, to.destination, nullptr));
    settleOn(to.current);
    return 1;
}

int UZudEleLayer::moveOutOfFolder() {
    ZudDocImageState* document = rows_->document();
    JQ::FBitmap* folder = rows_->shownFolder();
    const int32_t current = rows_->currentIndex();
    const layermenu::Facts facts = layermenu::factsOf(document ? document->image : nullptr, folder,
                                                      current, false, false, false);
    if (!document || !layermenu::enabled(layermenu::kMoveOut, facts) || !folder->parent) return 2;
    JQ::FBitmap* parent = folder->parent;
    // Looks up the folder's own index in its parent. The layer goes in at that index and pushes
    // the folder up by one, so it ends directly beneath the folder it came from.
    int32_t at = -1;
    for (int32_t i = 0; i < parent->childCount(); ++i)
        if (parent->child(i) == folder) at = i;
    if (at < 0) return 2;
    runTreeAid(new JP::AidTreeMoveSingle(document, folder, current, at, parent));
    // The shown folder stays open and the layer above the moved one drops into its row. If the top
    // layer was moved, the new top is selected: with three layers and row 2 moved out, min(2, 1)
    // gives 1. An emptied folder gives -1, which settleOn turns into 0.
    settleOn(std::min(current, folder->childCount() - 1));
    return 1;
}

// --- folders ---

int UZudEleLayer::groupVisibleLayers() {
    CommandWait wait(false);
    ZudDocImageState* document = rows_->document();
    JQ::FBitmap* folder = rows_->shownFolder();
    if (!document || !folder) return 2;
    // The new folder takes the place of the lowest visible layer. A negative index means that
    // nothing is visible and there is nothing to group.
    const int32_t f = layermenu::lowestVisible(*folder);
    if (f < 0) return 2;
    std::unique_ptr<JQ::FBitmap> made = createGroup(folder->width, folder->height);
    if (!made) return 2;
    made->setName(JQ::String("Group"));
    // Kept as a plain pointer because the insertion takes over ownership, while the moves below
    // still need the folder as their destination.
    JQ::FBitmap* group = made.get();
    const int32_t count = folder->childCount();
    {
        LayerUndoGroup undo(document);
        runTreeAid(new JP::AidTreeIns(document, folder, made.release(), f));
        // Only a folder that went into the tree is used below.
        if (folder->childCount() != count + 1) return 2;
        bool first = true;
        // The insertion pushed the layers from f upwards by one, so the lowest visible one is now
        // at f + 1 and j > f leaves out the new folder itself. Take layers 0 and 2 hidden, 1 and 3
        // visible: f is 1, the visible ones now stand at 2 and 4, and 4 moves before 2. The hidden
        // layers stay outside, one beneath the folder and one above it.
        for (int32_t j = folder->childCount() - 1; j > f; --j) {
            if (!folder->child(j)->visible) continue;
            // The top layer goes in first; each lower one goes beneath it, keeping the order.
            runTreeAid(new JP::AidTreeMoveSingle(document, folder, j, first ? -1 : 0, group));
            first = false;
        }
    }
    settleOn(f);
    return 1;
}

int UZudEleLayer::ungroup() {
    ZudDocImageState* document = rows_->document();
    JQ::FBitmap* folder = rows_->shownFolder();
    JQ::FBitmap* group = rows_->currentLayer();
    if (!document || !group || group->kind() != JQ::kindGroup) return 2;
    // Ungrouping also empties the clip, so pasteLayer refuses until something is copied again.
    clip_.reset();
    int32_t i = rows_->currentIndex();
    {
        LayerUndoGroup undo(document);
        // Each pass takes the group's bottom child and puts it at the group's own index, which
        // pushes the group up by one. A group at 2 with three children leaves them at 2, 3 and 4
        // in their old order, and both the group and i end at 5.
        for (int32_t k = group->childCount(); k > 0; --k)
            runTreeAid(new JP::AidTreeMoveSingle(document, group, 0, i++, folder));
        // The target becomes the layer directly beneath the emptied group, in the example the one
        // at 4, before the group at 5 is deleted.
        if (i > 0) keepTargetAt(*document, i - 1);
        runTreeAid(new JP::AidTreeDel(document, folder, i));
    }
    // With the group gone, i is the layer that was above it. If the group was on top, settleOn
    // falls back to the highest layer left, the last child moved out when there was one.
    settleOn(i);
    return 1;
}

// --- merging ---

int UZudEleLayer::mergeVisibleLayers() {
    CommandWait wait(false);
    ZudDocImageState* document = rows_->document();
    JQ::FBitmap* folder = rows_->shownFolder();
    const layermenu::Facts facts = layermenu::factsOf(document ? document->image : nullptr, folder,
                                                      rows_->currentIndex(), false, false, false);
    if (!document || !layermenu::enabled(layermenu::kMergeVisible, facts)) return 2;
    const int32_t f = layermenu::lowestVisible(*folder);
    JQ::FBitmap& lowest = *folder->child(f);
    std::unique_ptr<JQ::FBitmap> merged =
        makeDocumentLayer(*document, folder->width, folder->height, false);
    if (!merged) return 2;
    takeNameOf(*merged, lowest);
    if (lowest.opacity != 0)
        merged->newOpeque(0, document->info.bitsPerChannel == 16 ? 16 : 8);
    else
        fillWhite(*merged);
    // Must come before the insertion: once in the folder, the merged layer would itself be part of
    // the composite it is made from.
    compositeInto(*merged, *folder);
    {
        LayerUndoGroup undo(document);
        runTreeAid(new JP::AidTreeIns(document, folder, merged.release(), f));
        keepTargetAt(*document, f);
        // The merged layer holds f, and the layers it replaces stand above it, the lowest at f +
        // 1. Deleting downwards keeps the remaining indices right, and hidden layers are passed
        // over, so they survive the merge.
        for (int32_t j = folder->childCount() - 1; j > f; --j)
            if (folder->child(j)->visible) runTreeAid(new JP::AidTreeDel(document, folder, j));
    }
    settleOn(f);
    return 1;
}

int UZudEleLayer::mergeDown() {
    ZudDocImageState* document = rows_->document();
    JQ::FBitmap* folder = rows_->shownFolder();
    const int32_t n = rows_->currentIndex();
    const layermenu::Facts facts =
        layermenu::factsOf(document ? document->image : nullptr, folder, n, false, false, false);
    if (!document || !layermenu::enabled(layermenu::kMergeDown, facts)) return 2;
    // The partner need not be the direct neighbour. Hidden layers between the two are skipped and
    // stay in the folder.
    const int32_t c = layermenu::nearestVisibleBelow(*folder, n);
    JQ::FBitmap& below = *folder->child(c);
    JQ::FBitmap& current = *folder->child(n);
    std::unique_ptr<JQ::FBitmap> merged =
        makeDocumentLayer(*document, below.width, below.height, true);
    std::unique_ptr<JQ::FBitmap> scratch = createGroup(below.width, below.height);
    // The pair is composited from copies, because the changes to opacity and compose mode below
    // must not touch the layers in the tree, which would escape the undo group.
    std::unique_ptr<JQ::FBitmap> belowCopy = copyTree(below);
    std::unique_ptr<JQ::FBitmap> currentCopy = copyTree(current);
    if (!merged || !scratch || !belowCopy || !currentCopy) return 2;
    takeNameOf(*merged, below);
    // The pair is composited on its own, then the result takes the lower layer's place and its
    // compose mode and opacity, as the lower layer had them.
    belowCopy->setOpacity(0xFFFF);
    belowCopy->setComposeMode(JQ::kBlendNormal);
    // Appended from the bottom up: the lower layer has to be child 0 for the current one to lie
    // over it. The scratch folder takes over both copies.
    scratch->appendChild(belowCopy.release(), false);
    scratch->appendChild(currentCopy.release(), false);
    compositeInto(*merged, *scratch);
    scratch.reset();
    // The lower copy was composited at full opacity in normal mode, so its own settings are
    // applied here for the first and sole time. Baking them in as well would make them count
    // twice.
    merged->setComposeMode(below.composeMode);
    merged->setOpacity(below.opacity);
    {
        LayerUndoGroup undo(document);
        runTreeAid(new JP::AidTreeIns(document, folder, merged.release(), c));
        keepTargetAt(*document, c);
        // Inserting at c moved both originals up by one. With c = 2 and n = 4 they now stand at 3
        // and 5. The upper one goes first, since deleting 3 before it would shift 5 down to 4.
        runTreeAid(new JP::AidTreeDel(document, folder, n + 1));
        runTreeAid(new JP::AidTreeDel(document, folder, c + 1));
    }
    settleOn(c);
    return 1;
}

int UZudEleLayer::mergeFolder() {
    CommandWait wait(false);
    ZudDocImageState* document = rows_->document();
    JQ::FBitmap* folder = rows_->shownFolder();
    JQ::FBitmap* group = rows_->currentLayer();
    const int32_t i = rows_->currentIndex();
    if (!document || !group || group->kind() != JQ::kindGroup) return 2;
    std::unique_ptr<JQ::FBitmap> merged =
        makeDocumentLayer(*document, group->width, group->height, true);
    if (!merged) return 2;
    // The folder's own opacity and visibility are carried by the merged layer, not baked into
    // its pixels; they are set back on every path out.
    const uint16_t opacity = group->opacity;
    const uint8_t visible = group->visible;
    {
        // A destructor does the setting back, so the group in the tree gets its values again even
        // if compositing throws.
        struct Restore {
            JQ::FBitmap& node;
            uint16_t opacity;
            uint8_t visible;
            ~Restore() {
                node.opacity = opacity;
                node.visible = visible;
            }
        } restore{*group, opacity, visible};
        // Full opacity and visible for the moment of compositing. A group at half opacity would
        // otherwise be halved in the pixels and once more by the merged layer's own opacity,
        // ending at a quarter. A hidden one is shown so that its contents can be merged too.
        group->opacity = 0xFFFF;
        group->visible = 1;
        compositeInto(*merged, *group);
    }
    takeNameOf(*merged, *group);
    merged->setVisible(visible != 0);
    merged->setOpacity(opacity);
    {
        LayerUndoGroup undo(document);
        runTreeAid(new JP::AidTreeIns(document, folder, merged.release(), i));
        keepTargetAt(*document, i);
        // The insertion at i pushed the old group to i + 1. Its children leave the tree with it.
        runTreeAid(new JP::AidTreeDel(document, folder, i + 1));
    }
    settleOn(i);
    return 1;
}

int UZudEleLayer::flatten() {
    CommandWait wait(false);
    ZudDocImageState* document = rows_->document();
    // Works on the whole image whatever folder is shown, unlike the other merges, which stay
    // within the shown folder.
    JQ::FBitmap* image = document ? document->image : nullptr;
    const layermenu::Facts facts =
        layermenu::factsOf(image, rows_->shownFolder(), rows_->currentIndex(), false, false, false);
    if (!image || !layermenu::enabled(layermenu::kFlatten, facts)) return 2;
    std::unique_ptr<JQ::FBitmap> flat =
        makeDocumentLayer(*document, image->width, image->height, false);
    if (!flat) return 2;
    // The white ground shows wherever the layers do not cover the image.
    fillWhite(*flat);
    if (image->childCount() > 0) takeNameOf(*flat, *image->child(0));
    compositeInto(*flat, *image);
    // The shown folder may be one of those about to be deleted, so the list goes to the root
    // before the tree changes.
    rows_->openFolder(image, nullptr);
    {
        LayerUndoGroup undo(document);
        runTreeAid(new JP::AidTreeIns(document, image, flat.release(), 0));
        keepTargetAt(*document, 0);
        // The flat layer is at 0 and everything above it goes, hidden layers included, from the
        // top down so that the indices hold.
        for (int32_t j = image->childCount() - 1; j >= 1; --j)
            runTreeAid(new JP::AidTreeDel(document, image, j));
    }
    settleOn(0);
    return 1;
}

// --- reference layer, load and save ---

int UZudEleLayer::toggleReferenceLayer() {
    // Without a document the answer is 1 rather than the usual 2, so a replayed step does not
    // bring up the message that stops the run.
    if (!rows_->document()) return 1;
    // A reference layer that is already set is cleared, whichever layer is current. Choosing
    // another one therefore takes two runs: one to clear, one to set.
    if (rows_->referenceLayer()) {
        rows_->setReferenceLayer(nullptr);
        return 1;
    }
    JQ::FBitmap* layer = rows_->currentLayer();
    // Pixel layers in RGB or CMYK can serve as reference; other kinds, such as folders, are
    // refused.
    if (!layer || (layer->kind() != JQ::kindRGB && layer->kind() != JQ::kindCMYK)) return 2;
    rows_->setReferenceLayer(layer);
    return 1;
}
