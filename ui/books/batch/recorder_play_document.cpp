/*
 * Ties a recorder's playback to one document while windows open, close and change places.
 * startStep settles the document through document(), takes a fresh list of what is open, then
 * answers end, stop or play. That list lets the next look tell a document opened by the step from
 * one that was there before. Playbacks nest through one file-wide pointer, each object keeping the
 * one it displaced, so they must be destroyed in reverse order of construction.
 */
#include "ui/books/batch/recorder_play_document.h"

#include <QMdiArea>
#include <algorithm>
#include <memory>

#include "document/doc_busy_hold.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "platform/docview/win_app.h"
#include "recorder/macro_command_table.h"
#include "ui/view/commands/view_command_table.h"

namespace {

RecorderPlayDocument* playingNow = nullptr;

CMDIFrameWnd* playFrame() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

std::vector<CDocument*> playOpenDocuments() {
    std::vector<CDocument*> open;
    if (CWinApp* app = AfxGetApp())
        for (const auto& docTemplate : app->templates())
            for (const auto& doc : docTemplate->documents()) open.push_back(doc.get());
    return open;
}

// Compares addresses only, so a pointer to a document already destroyed can be passed.
bool playDocumentOpen(const CDocument* doc) {
    const std::vector<CDocument*> open = playOpenDocuments();
    return std::find(open.begin(), open.end(), doc) != open.end();
}

}  // namespace

RecorderPlayDocument::RecorderPlayDocument(bool batch) : outer_(playingNow), batch_(batch) {
    if (CMDIFrameWnd* frame = playFrame()) {
        doc_ = frame->GetActiveDocument();
        view_ = frame->GetActiveView();
    }
    openBefore_ = playOpenDocuments();
    playingNow = this;
}

RecorderPlayDocument::~RecorderPlayDocument() {
    playingNow = outer_;
}

RecorderPlayDocument* RecorderPlayDocument::current() {
    return playingNow;
}

CZudDoc* RecorderPlayDocument::document() {
    // Following comes first: when a step closed one document and opened another, the playback
    // moves to the new one instead of ending up with null.
    followOpenedDocument();
    if (doc_ && !playDocumentOpen(doc_)) doc_ = nullptr;
    return dynamic_cast<CZudDoc*>(doc_);
}

void RecorderPlayDocument::followOpenedDocument() {
    CMDIFrameWnd* frame = playFrame();
    CDocument* front = frame ? frame->GetActiveDocument() : nullptr;
    if (!front || front == doc_) return;
    if (std::find(openBefore_.begin(), openBefore_.end(), front) != openBefore_.end()) return;
    doc_ = front;
    view_ = frame->GetActiveView();
}

void RecorderPlayDocument::bringForward() {
    CMDIFrameWnd* frame = playFrame();
    if (!frame || !doc_ || frame->GetActiveDocument() == doc_ || doc_->views().empty()) return;
    // The window the playback started on, or else the document's first.
    CView* view = view_ && view_->GetDocument() == doc_ ? view_.data() : doc_->views().front();
    CMDIChildWnd* child = view->GetParentFrame();
    if (child && frame->mdiArea()) frame->mdiArea()->setActiveSubWindow(child);
}

MacroStepStart RecorderPlayDocument::startStep(int32_t code) {
    CZudDoc* doc = document();
    // Must come after document(), which needs the list from before the previous step; refreshed
    // earlier, a document that step opened would count as old and not be followed.
    openBefore_ = playOpenDocuments();
    if (closeTaken_) return {MacroStepStart::Go::end, nullptr};
    if (doc) {
        bringForward();
    } else if (macroCodeActsOnDocument(code) && playFrame() && playFrame()->GetActiveDocument()) {
        // Its own document is gone: the step would act on another window's.
        if (auto* stop = docHost().showStop) stop(kCannotContinueMessage, "");
        return {MacroStepStart::Go::stop, nullptr};
    }
    // A step that closes takes no hold: the recorder's own 閉じる is not held back by the play.
    if (!doc || macroCodeClosesDocuments(code)) return {};
    // The document stays held until the last copy of this pointer is gone.
    return {MacroStepStart::Go::play, std::make_shared<DocBusyHold>(*doc)};
}

bool RecorderPlayDocument::takeClose(CZudDoc& doc) {
    // Outside a batch the test ends here, before document() can change what the playback follows.
    if (!batch_ || &doc != document()) return false;
    closeTaken_ = true;
    return true;
}
