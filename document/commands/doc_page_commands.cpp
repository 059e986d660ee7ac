/*
 * Runs the page setup dialog on the document's own values, and opens a copy of its tree as a new
 * document. Page setup is a round trip: the live size, resolution and paper go into the settings,
 * the dialog edits a copy, and only an accepted copy is written back. The duplicate travels
 * through the shared new-document request, which is filled before the open hook runs and cleared
 * after it.
 */
#include "document/commands/doc_page_commands.h"

#include <memory>

#include "app/native/page_setup_defaults.h"
#include "app/tree/tree_builders.h"
#include "document/commands/command_answer.h"
#include "document/doc_host.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"
#include "engine/tree/multi/node_duplicate.h"

namespace {

constexpr int32_t kWhitePaperPage = 11;  // the page value that says the paper is white

// A page value's 8-bit colour channel (0x00BBGGRR) as a 16-bit sample.
int32_t pageColourChannel(int32_t colour, int shift) {
    // The factor 257 spreads 0 to 255 over 0 to 65535: 0xFF gives 0xFFFF and 0x80 gives 0x8080, so
    // a white page colour meets the white test in refreshImageInfo.
    return ((colour >> shift) & 0xFF) * 257;
}

}  // namespace

void CZudDoc::refreshImageInfo(PageSetupData& setup) {
    state.info.width = state.getWidth();
    state.info.height = state.getHeight();
    state.info.resolution = state.resolution;
    const ColorSpec& paper = state.info.paperColor;
    const bool white = paper.red == 0xFFFF && paper.green == 0xFFFF && paper.blue == 0xFFFF;
    state.info.page[kWhitePaperPage] = white ? 1 : 0;
    setup = state.info.toPageSetup(setup);
}

void CZudDoc::applyPageSetup(const PageSetupData& setup) {
    state.info.setFromPageSetup(setup);
    // The live resolution follows the setup just read into info, the reverse of refreshImageInfo;
    // taken earlier it would be the old value.
    state.resolution = state.info.resolution;
    const int32_t c = setup.backgroundColor;
    state.info.paperColor =
        ColorSpec::rgb(pageColourChannel(c, 0), pageColourChannel(c, 8), pageColourChannel(c, 16));
    if (auto* refresh = docHost().refreshPanel)
        refresh(state.info.paperColor, state.info.bitsPerChannel, state.info.colorMode == 1);
}

int runPageSetup(CZudDoc& doc) {
    auto* run = docHost().runPageSetup;
    if (!run) return kCommandNotApplicable;
    PageSetupData setup;
    initNewDocumentSettings(setup);
    doc.refreshImageInfo(setup);
    PageSetupData edited = setup;
    if (!run(edited)) return kCommandCancelled;
    doc.applyPageSetup(edited);
    return kCommandDone;
}

int runDuplicateDocument(CZudDoc& doc) {
    ZudDocImageState& state = doc.state;
    auto* open = docHost().openPendingDocument;
    if (!state.root || !open) return kCommandNotApplicable;
    std::unique_ptr<JQ::FBitmap> copy;
    try {
        copy.reset(JQ::duplicateAs(*state.root, nullptr, state.info.colorMode == 1 ? 3 : 2,
                                   state.info.bitsPerChannel == 16 ? 16 : 8, true, true, true,
                                   true));
    } catch (const JQ::Err&) {
        copy.reset();
    }
    if (!copy || copy->kind() != JQ::kindRoot) {
        if (auto* show = docHost().showStop) show(kDuplicateFailedText, "");
        return kCommandNotApplicable;
    }
    PageSetupData setup;
    initNewDocumentSettings(setup);
    // A copy takes the live resolution, so the source document's own info stays unchanged.
    DocFileInfo info = state.info;
    info.resolution = state.resolution;
    setup = info.toPageSetup(setup);

    NewDocumentRequest& request = newDocumentRequest();
    request.pendingTree.reset(static_cast<JQ::FBitmapRoot*>(copy.release()));
    request.pendingResolution = setup.imageResolution;
    request.pendingPageSetup = setup;
    open();
    // A tree the hook did not take is freed, and the resolution is set to 72 so this document's
    // value does not linger in the request.
    request.pendingTree.reset();
    request.pendingResolution = 72;
    return kCommandDone;
}
