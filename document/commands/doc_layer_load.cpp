#include "document/commands/doc_layer_load.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/tree/tree_builders.h"
#include "document/bmp_file_load_io.h"
#include "document/commands/command_answer.h"
#include "document/commands/doc_command_support.h"
#include "document/commands/loaded_tree.h"
#include "document/doc_host.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"
#include "engine/pinsel/actions/aid_tree.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/multi/node_duplicate.h"
#include "engine/tree/transform/tree_transforms.h"

namespace {

// The path a block holds; false when the block has no terminating NUL.
bool layerPathFromBlock(std::span<const uint8_t> block, std::string& path) {
    const auto end = std::find(block.begin(), block.end(), uint8_t{0});
    if (end == block.end()) return false;
    path.assign(block.begin(), end);
    return true;
}

// The loaded tree as a document tree of the folder's size, in the document's model and depth;
// null when it cannot be made.
std::unique_ptr<JQ::FBitmap> fitLoadedTree(std::unique_ptr<JQ::FBitmap> tree,
                                           const JQ::FBitmap& folder, int32_t bits, bool cmyk) {
    if (!isPlainRootTree(*tree)) tree = convertLoadedTree(std::move(tree));
    if (!tree) return nullptr;
    const int32_t w = tree->width, h = tree->height;
    const int32_t W = folder.width, H = folder.height;
    if (w != W || h != H) {
        const int32_t left = (w - W) / 2, top = (h - H) / 2;
        // The loaded tree is no document yet: its new canvas needs no undo step.
        JQ::resizeTreeCanvas(*tree, W, H, {-left, -top}, true, true, nullptr);
    }
    return std::unique_ptr<JQ::FBitmap>(
        JQ::duplicateAs(*tree, nullptr, cmyk ? 3 : 2, bits, true, true, true, true));
}

// The layers of the tree's "Data" group (the tree's own children for another root), taken out
// of it in their order.
std::vector<std::unique_ptr<JQ::FBitmap>> takeLoadedLayers(JQ::FBitmap& tree) {
    JQ::FBitmap* data = classifyTree(tree) == kLayoutDocument ? dataGroupOf(tree) : &tree;
    std::vector<std::unique_ptr<JQ::FBitmap>> layers;
    while (data && data->childCount() > 0) {
        JQ::FBitmap* layer = data->child(0);
        data->removeChild(0, false);
        if (layer) layers.emplace_back(layer);
    }
    return layers;
}

}  // namespace

int runLayerLoad(CZudDoc& doc, const DocWorkerCall& call) {
    ZudDocImageState& state = doc.state;
    std::string path;
    if (!call.block.empty() && !layerPathFromBlock(call.block, path)) return kCommandNotApplicable;
    if (call.showDialog) {
        auto* choose = docHost().chooseLayerFile;
        if (!choose || !choose(path, kLayerLoadTitle)) return kCommandCancelled;
    }
    JQ::Pinsel::Engine* engine = docEngine();
    if (path.empty() || !engine || !state.folder) return kCommandNotApplicable;

    std::vector<std::unique_ptr<JQ::FBitmap>> layers;
    try {
        std::unique_ptr<JQ::FBitmap> loaded = CBmpFileLoadIo(&doc).load(path, true);
        if (!loaded) return kCommandNotApplicable;
        std::unique_ptr<JQ::FBitmap> fitted =
            fitLoadedTree(std::move(loaded), *state.folder,
                          state.info.bitsPerChannel == 16 ? 16 : 8, state.info.colorMode == 1);
        if (!fitted) return kCommandNotApplicable;
        layers = takeLoadedLayers(*fitted);
    } catch (const JQ::Err&) {
        return kCommandNotApplicable;
    }

    JQ::FBitmap* folder = state.folder;
    const int32_t current = state.currentLayer;
    const bool atTop = current == folder->childCount() - 1;
    int32_t at = current + 1;
    for (std::unique_ptr<JQ::FBitmap>& layer : layers) {
        // The actions own the layer from here on.
        if (atTop)
            engine->runAid(new JQ::Pinsel::AidTreeAdd(&state, folder, layer.release()), 0);
        else
            engine->runAid(new JQ::Pinsel::AidTreeIns(&state, folder, layer.release(), at++), 0);
    }
    state.selectLayer(current + 1, 0);
    if (auto* refresh = docHost().refreshLayerBook) refresh(state, current + 1);

    // The file chosen goes back into the step's block when it fits, whatever size the block was
    // recorded at.
    if (call.store && call.block.size() >= kRecordedTextBlockSize &&
        path.size() < call.block.size()) {
        std::fill(call.block.begin(), call.block.end(), uint8_t{0});
        std::memcpy(call.block.data(), path.data(), path.size());
    }
    doc.recordMenuCommandText(kCmdLayerLoad, path);
    return kCommandDone;
}
