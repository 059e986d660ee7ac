/*
 * Adds layers and masks at the document's current layer. A new layer is built in the document's
 * colour model and depth, named, given a path if it is for text, and inserted by an engine action;
 * only then is it selected and shown in the layer book. A mask is put on the layer directly, and
 * its undo record is added afterwards. Both paths rely on the state's folder and current layer
 * index.
 */
#include "document/layers/layer_adding.h"

#include <algorithm>

#include "app/tree/tree_builders.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books/undo/undo_records.h"
#include "document/commands/command_answer.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "document/zud_doc_image_state.h"
#include "engine/pinsel/actions/aid_tree.h"
#include "engine/tree/stroke/path_text.h"

namespace {

constexpr char kNewTextLayerName[] = "新規文字ﾚｲﾔ";

JQ::Pinsel::Engine* addingEngine() {
    return docHost().engine ? docHost().engine() : nullptr;
}

// Any depth other than 16 is taken as 8.
int32_t addingDepth(const ZudDocImageState& state) {
    return state.info.bitsPerChannel == 16 ? 16 : 8;
}

bool addingPixelLayer(const JQ::FBitmap* layer) {
    return layer && (layer->kind() == JQ::kindRGB || layer->kind() == JQ::kindCMYK);
}

}  // namespace

std::unique_ptr<JQ::FBitmap> makeDocumentLayer(const ZudDocImageState& state, int32_t width,
                                               int32_t height, bool withOpacity) {
    if (width <= 0 || height <= 0) return nullptr;
    const int32_t bits = addingDepth(state);
    // Mode 1 gives a CMYK layer, every other mode an RGB one.
    return state.info.colorMode == 1 ? createCmykLayer(width, height, withOpacity, false, bits)
                                     : createRgbLayer(width, height, withOpacity, false, bits);
}

int32_t insertAboveCurrent(ZudDocImageState& state, std::unique_ptr<JQ::FBitmap> layer) {
    JQ::FBitmap* folder = state.folder;
    JQ::Pinsel::Engine* engine = addingEngine();
    if (!folder || !layer || !engine) return -1;
    const int32_t count = folder->childCount();
    // With three layers, current 0 gives place 1 and an insertion, while current 2 gives 3, the
    // end, and an append. The clamp turns an index out of range into a valid place.
    const int32_t n = std::clamp(state.currentLayer + 1, 0, count);
    // The engine owns the action, and the action owns the layer until it is in the tree (an
    // action the engine does not take deletes it).
    if (n < count)
        engine->runAid(new JQ::Pinsel::AidTreeIns(&state, folder, layer.release(), n), 0);
    else
        engine->runAid(new JQ::Pinsel::AidTreeAdd(&state, folder, layer.release()), 0);
    // The child count shows whether the action took effect. The layer has been released by now, so
    // on -1 the caller has nothing left to try again with.
    return folder->childCount() == count + 1 ? n : -1;
}

namespace {

// A transparent layer of the document's size under the name, put above the current layer and
// made current; a text layer carries its (empty) vector path, which is what makes it one.
int addNamedLayer(ZudDocImageState& state, const char* name, bool text) {
    if (!state.folder) return kCommandNotApplicable;
    std::unique_ptr<JQ::FBitmap> layer =
        makeDocumentLayer(state, state.folder->width, state.folder->height, true);
    if (!layer) return kCommandNotApplicable;
    layer->setName(JQ::String(name));
    if (text) {
        // The layer is still owned here, so a failure deletes it and leaves the tree untouched.
        try {
            JQ::ensureStroke(*layer);
        } catch (...) {
            return kCommandNotApplicable;
        }
        if (!layer->path) return kCommandNotApplicable;
    }
    const int32_t n = insertAboveCurrent(state, std::move(layer));
    if (n < 0) return kCommandNotApplicable;
    // Selecting waits for the insertion, because n is the new layer's index only once it is in the
    // folder.
    state.selectLayer(n, 0);
    if (auto* refresh = docHost().refreshLayerBook) refresh(state, n);
    return kCommandDone;
}

}  // namespace

int addNewLayer(ZudDocImageState& state) {
    return addNamedLayer(state, kNewLayerName, false);
}

int addTextLayer(ZudDocImageState& state) {
    return addNamedLayer(state, kNewTextLayerName, true);
}

int addMask(ZudDocImageState& state) {
    JQ::FBitmap* folder = state.folder;
    const int32_t index = state.currentLayer;
    if (!folder || index < 0 || index >= folder->childCount()) return kCommandNotApplicable;
    JQ::FBitmap* layer = folder->child(index);
    // Groups and other kinds without pixels are refused, and so is a layer that has a mask, which
    // a second one would replace.
    if (!addingPixelLayer(layer) || layer->mask) return kCommandNotApplicable;
    layer->newMask(0xFFFF, addingDepth(state));
    // Checked before the record is made, so a mask that did not come about leaves no undo step.
    if (!layer->mask) return kCommandNotApplicable;
    auto record = std::make_unique<UZudUndoMaskAdd>(layer);
    // The cast also gives null when there is no engine; the record then goes straight to the
    // document's own undo list.
    if (auto* adapter = dynamic_cast<UZudPinsel*>(addingEngine()))
        adapter->addUndo(&state, std::move(record));
    else
        state.undo.push(std::move(record));
    if (auto* refresh = docHost().refreshLayerBook) refresh(state, index);
    return kCommandDone;
}
