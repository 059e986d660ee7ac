/*
 * Pastes an image file into the selection. The path comes from the call's block or from the open
 * dialog; the file is read into a tree, composed onto a new layer, and that layer goes to a paste
 * action the engine runs. A refusal, a cancelled dialog or a failed load returns before the action
 * is made, so nothing is pasted.
 */
#include "ui/view/commands/edit_load_selection.h"

#include <algorithm>
#include <memory>

#include "app/prefs/zud_regist.h"
#include "app/tree/tree_builders.h"
#include "books/pinsel/uzud_pinsel.h"
#include "document/bmp_file_load_io.h"
#include "document/commands/command_answer.h"
#include "document/zud_doc_image_state.h"
#include "engine/bitmap/node/compose_mode.h"
#include "engine/pinsel/actions/aid_edit.h"
#include "engine/pinsel/actions/availability.h"
#include "engine/tree/ops/transfer.h"
#include "ui/view/commands/edit_worker_support.h"
#include "ui/view/zud_view.h"

namespace JP = JQ::Pinsel;

namespace {

constexpr int32_t kLoadSelectionDialogFlags = 1;
constexpr int32_t kLoadSelectionBits = 16;
constexpr int32_t kFourInkKind = 3;

// Null when the view's state is not a ZudDocImageState.
CZudDoc* loadSelectionDocument(CZudView& view) {
    auto* state = dynamic_cast<ZudDocImageState*>(view.getDocState());
    return state ? state->document : nullptr;
}

}  // namespace

bool canLoadIntoSelection(CZudView& view) {
    return !pathToolCurrent() && JP::canSelectionOpOrPath(commandEngine(view));
}

std::string loadSelectionPath(std::span<const uint8_t> block) {
    // Without a NUL the whole block is the path; the bytes 'a', 'b', 0, 'c' give "ab".
    const auto end = std::find(block.begin(), block.end(), uint8_t{0});
    return std::string(block.begin(), end);
}

int loadIntoSelectionWorker(CZudView& view, const ViewWorkerCall& call) {
    if (!JP::canSelectionOpOrPath(commandEngine(view))) return kCommandNotApplicable;
    CZudDoc* document = loadSelectionDocument(view);
    std::string path = loadSelectionPath(call.block);
    if (call.showDialog) {
        CBmpFileLoadIo chooser(document);
        chooser.setFlags(kLoadSelectionDialogFlags);
        chooser.setTitle(kLoadIntoSelectionTitle);
        // A path from the block only preselects here; the file chosen in the dialog replaces it
        // below.
        chooser.setInitialPath(path.empty() ? getRegist().loadDirName : path);
        if (chooser.runOpenDialog() == 0) return kCommandCancelled;
        path = chooser.fileAt(0);
    }
    if (path.empty()) return kCommandNotApplicable;
    CBmpFileLoadIo loader(document);
    std::unique_ptr<JQ::FBitmap> loaded = loader.load(path, true);
    if (!loaded) return kCommandNotApplicable;
    // The layer takes the size of the file, not that of the document.
    const int32_t w = loaded->width, h = loaded->height;
    std::unique_ptr<JQ::FBitmap> image =
        treeColorKind(*loaded) == kFourInkKind
            ? createCmykLayer(w, h, false, false, kLoadSelectionBits)
            : createRgbLayer(w, h, false, false, kLoadSelectionBits);
    if (!image) return kCommandNotApplicable;
    // Merges the loaded tree into the one 16-bit layer, so the paste action gets a single image of
    // known depth.
    JQ::composeFrom(*image, JQ::kBlendNormal, *loaded, false);
    // The action pastes a copy of the image; the image and the loaded tree go with this scope.
    runCommandAid(view, new JP::AidEditPaste(view.getDocState(), TmpPoint{}, false, true,
                                             image.get(), commandMainWindow()));
    return kCommandDone;
}
