/*
 * Undo records that exchange what they hold with the live document. The tree, resolution and
 * layer-property records swap values, so redo is the same swap again, and the quick-mask record
 * toggles a flag. The mask, opacity-plane and path records move an object between the document and
 * kept_: taking it out fills kept_, putting it back empties it, and the destructor deletes
 * whatever is still kept. The records for deletions reuse those for additions with undo and redo
 * exchanged.
 */
#include "books/undo/undo_records.h"

#include <utility>

#include "books/shell/book_shell.h"
#include "books/shell/doc_image_state.h"
#include "engine/bitmap/node/fbitmap_links.h"

namespace {

// Size of a record that keeps only a few values or one borrowed pointer.
constexpr int64_t kSmallRecord = 36;
constexpr int64_t kLayerStatRecord = 44;

bool recordsIsPixelLayer(const JQ::FBitmap& layer) {
    return layer.kind() == JQ::kindRGB || layer.kind() == JQ::kindCMYK;
}

}  // namespace

UZudUndoRoot::UZudUndoRoot(DocImageState* doc, JQ::FBitmap* tree, int32_t depthCode, bool cmyk)
    : doc_(doc), depthCode_(depthCode), cmyk_(cmyk), tree_(tree) {
    if (tree_) setSize(tree_->memoryFootprint(true));
}

UZudUndoRoot::~UZudUndoRoot() {
    delete tree_;
}

void UZudUndoRoot::undo() {
    if (!doc_) return;
    // switchRoot takes the depth code and CMYK flag by reference and leaves the document's
    // previous ones there, so the next call switches back. The size is measured again because a
    // different tree is now kept.
    tree_ = doc_->switchRoot(tree_, depthCode_, cmyk_);
    setSize(tree_ ? tree_->memoryFootprint(true) : 0);
}

UZudUndoDpi::UZudUndoDpi(DocImageState* doc, int32_t resolution)
    : doc_(doc), resolution_(resolution) {
    setSize(kSmallRecord);
}

void UZudUndoDpi::undo() {
    if (doc_) std::swap(doc_->resolution, resolution_);
}

UZudUndoQuickMask::UZudUndoQuickMask(DocImageState* doc, uint8_t flag) : doc_(doc), flag_(flag) {
    setSize(kSmallRecord);
}

void UZudUndoQuickMask::undo() {
    if (!doc_) return;
    // flag_ is the state after the action: made with 1, the first undo writes 0 and the redo
    // writes 1 again.
    flag_ = flag_ ? 0 : 1;
    doc_->quickMask = flag_;
    if (doc_->quickMaskBitmap) doc_->quickMaskBitmap->setVisible(flag_ != 0);
    doc_->reselectTarget();
}

UZudUndoMaskAdd::UZudUndoMaskAdd(JQ::FBitmap* layer) : layer_(layer) {
    setSize(kSmallRecord);
}

UZudUndoMaskAdd::~UZudUndoMaskAdd() {
    delete kept_;
}

void UZudUndoMaskAdd::detach() {
    if (!layer_) return;
    bookShell().dropMaskThumbnail(*layer_);
    // Read before setMask(nullptr) detaches the mask, or there would be nothing to keep for the
    // redo.
    JQ::FBitmap* mask = layer_->mask;
    layer_->setMask(nullptr, true);
    delete kept_;
    kept_ = mask;
}

void UZudUndoMaskAdd::attach() {
    if (!layer_ || !kept_) return;
    // Emptying kept_ gives the mask back to the layer, so the destructor does not delete one in
    // use.
    layer_->setMask(std::exchange(kept_, nullptr), true);
    bookShell().refreshChannelRows(*layer_);
}

UZudUndoMaskDel::UZudUndoMaskDel(JQ::FBitmap* layer, JQ::FBitmap* deletedMask)
    : UZudUndoMaskAdd(layer) {
    kept_ = deletedMask;
    setSize(kSmallRecord + (kept_ ? kept_->memoryFootprint(true) : 0));
}

UZudUndoOpequeAdd::UZudUndoOpequeAdd(JQ::FBitmap* layer) : layer_(layer) {
    setSize(kSmallRecord);
}

UZudUndoOpequeAdd::~UZudUndoOpequeAdd() {
    delete kept_;
}

void UZudUndoOpequeAdd::undo() {
    if (!layer_) return;
    JQ::FBitmap* plane = layer_->opequePlane;
    layer_->setOpeque(nullptr, true);
    delete kept_;
    kept_ = plane;
}

void UZudUndoOpequeAdd::redo() {
    if (layer_ && kept_) layer_->setOpeque(std::exchange(kept_, nullptr), true);
}

UZudUndoLayerStat::UZudUndoLayerStat(JQ::FBitmap* layer) : layer_(layer) {
    setSize(kLayerStatRecord);
    if (!layer_) return;
    composeMode_ = layer_->composeMode;
    opacity_ = layer_->opacity;
    editable_ = layer_->editable;
    opequeEditable_ = layer_->opequePlane ? layer_->opequePlane->editable : 0;
    visible_ = layer_->visible;
}

void UZudUndoLayerStat::undo() {
    if (!layer_) return;
    JQ::FBitmap& layer = *layer_;
    // The live values are read before the setters overwrite them and stored at the end: with
    // opacity 100 saved and 50 live, undo sets 100 and keeps 50 for the redo.
    const int32_t mode = layer.composeMode;
    const uint16_t opacity = layer.opacity;
    const uint8_t editable = layer.editable;
    const uint8_t opequeEditable = layer.opequePlane ? layer.opequePlane->editable : 0;
    const uint8_t visible = layer.visible;

    layer.setOpacity(opacity_);
    // Path and text layers keep their compose mode.
    if (!layer.path && recordsIsPixelLayer(layer)) {
        layer.setComposeMode(composeMode_);
        if (layer.opequePlane) layer.opequePlane->setEditable(opequeEditable_ != 0);
    }
    if (recordsIsPixelLayer(layer) || layer.kind() == JQ::kindFilter)
        layer.setEditable(editable_ != 0);
    layer.setVisible(visible_ != 0);

    composeMode_ = mode;
    opacity_ = opacity;
    editable_ = editable;
    opequeEditable_ = opequeEditable;
    visible_ = visible;
    bookShell().refreshLayerBook();
}

UZudUndoPathAdd::UZudUndoPathAdd(int32_t index, JQ::FStroke::Basis* removed)
    : index_(index), kept_(removed) {}

UZudUndoPathAdd::~UZudUndoPathAdd() {
    delete kept_;
}

void UZudUndoPathAdd::takeOut() {
    delete std::exchange(kept_, nullptr);
    // Null when no path is at the index; putBack then does nothing.
    kept_ = bookShell().takePath(index_);
}

void UZudUndoPathAdd::putBack() {
    if (kept_) bookShell().insertPath(index_, std::exchange(kept_, nullptr));
}

// Starts with the removed path in kept_, so the first undo can insert it at its old index.
UZudUndoPathDel::UZudUndoPathDel(int32_t index, JQ::FStroke::Basis* removed)
    : UZudUndoPathAdd(index, removed) {}
