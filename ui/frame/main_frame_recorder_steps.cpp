// The main frame's own recorder steps: recording its commands, playing them back (target kind 2),
// paste into a new document (33101, code 205) and the command panel's toggle (33216, code 307).

#include <optional>
#include <vector>

#include "app/env/dialog_memory.h"
#include "app/native/page_setup_defaults.h"
#include "books/pinsel/uzud_pinsel.h"
#include "document/doc_host.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"
#include "engine/pinsel/actions/aid_edit.h"
#include "recorder/macro_command_table.h"
#include "ui/frame/paste_new_document.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/program/program_panel.h"

namespace {

// Playback receives these codes, while recording starts from command ids and looks their codes up.
constexpr int32_t kFramePasteNewDocumentCode = 205;
constexpr int32_t kFrameCommandPanelCode = 307;

// Empty when the clipboard has no image or one that cannot be pasted. The menu state and the paste
// itself both go through here, so they judge the clipboard by the same test.
std::optional<ClipboardPicture> frameClipboardPicture(QWidget* owner) {
    ClipboardPicture picture;
    if (!getPinsel().clipboardImageInfo(owner, picture.width, picture.height, picture.resolution,
                                        picture.depth, picture.kind))
        return std::nullopt;
    if (!pastablePicture(picture)) return std::nullopt;
    return picture;
}

}  // namespace

void CZudMainFrame::recordFrameCommand(int32_t commandId, DialogMemory* dialog) {
    if (!recording) return;
    // Code 0 marks a command that has no recorder step.
    if (macroCodeOfCommand(commandId) == 0) return;
    const DocHost& host = docHost();
    if (!host.appendRecorderStep) return;
    std::vector<uint8_t> block;
    if (dialog) {
        const int32_t size = dialog->paramSize();
        if (size > 0) {
            block.resize(size_t(size));
            // A dialog that fails to save its parameters does not stop the recording: the step is
            // appended with a null block of size 0, just as for a command without a dialog.
            if (!dialog->saveParams(block.data(), size)) block.clear();
        }
    }
    host.appendRecorderStep(commandId, block.empty() ? nullptr : block.data(),
                            int32_t(block.size()));
}

// Calls the actions directly and not through the command handlers, so a step played back is not
// recorded a second time.
int CZudMainFrame::playFrameCommand(int32_t code) {
    if (code == kFramePasteNewDocumentCode)
        pasteNewDocument();
    else if (code == kFrameCommandPanelCode)
        toggleCommandPanel();
    return 1;
}

bool CZudMainFrame::canPasteNewDocument() {
    return frameClipboardPicture(this).has_value();
}

// Returns 1 when a document was made and 2 when nothing could be pasted or opened. The new
// document gets its size from a tree built for the picture; the picture itself is pasted
// afterwards.
int CZudMainFrame::pasteNewDocument() {
    const std::optional<ClipboardPicture> picture = frameClipboardPicture(this);
    if (!picture) return 2;
    std::unique_ptr<JQ::FBitmapRoot> tree = pasteDocumentTree(*picture);
    if (!tree) return 2;
    const int32_t resolution = pastedResolution(*picture);
    PageSetupData setup = defaultPageSetup();
    // The size has to be read before the tree is moved into the request, since the move leaves
    // this pointer null.
    setup.imageWidth = tree->width;
    setup.imageHeight = tree->height;
    setup.imageResolution = resolution;
    NewDocumentRequest& request = newDocumentRequest();
    request.pendingTree = std::move(tree);
    request.pendingResolution = resolution;
    request.pendingPageSetup = setup;
    const DocHost& host = docHost();
    // The request must be filled by now: the opening call takes no arguments.
    const bool made = host.openPendingDocument && host.openPendingDocument();
    // A document that did not take the tree leaves it to go here.
    request.pendingTree.reset();
    if (!made) return 2;
    // The paste goes into whichever document is active after the opening, so it cannot run
    // earlier.
    CZudDoc* document = host.activeDocument ? host.activeDocument() : nullptr;
    if (document)
        getPinsel().runAid(new JQ::Pinsel::AidEditPaste(&document->state, TmpPoint{}, false, false,
                                                        nullptr, nullptr),
                           0);
    return 1;
}

void CZudMainFrame::toggleCommandPanel() {
    if (!commandPanel_) return;
    // Visibility alone decides the direction. The enabled state changes while the panel is hidden,
    // both ways, so the toggle does not show it greyed.
    if (commandPanel_->isVisible()) {
        commandPanel_->hide();
        commandPanel_->setEnabled(false);
    } else {
        commandPanel_->setEnabled(true);
        commandPanel_->show();
    }
}

void CZudMainFrame::registerRecorderStepCommands() {
    onCommand(kPasteNewDocumentCommand, [this](uint32_t id) {
        // Only a paste that made a document is recorded; there is no dialog, hence no parameters.
        if (pasteNewDocument() == 1) recordFrameCommand(int32_t(id), nullptr);
    });
    onUpdate(kPasteNewDocumentCommand, [this](CCmdUI& ui) { ui.Enable(canPasteNewDocument()); });
}
