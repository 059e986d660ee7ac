/*
 * Connects the book's window hooks to the main MDI frame. installFileBookWindows fills the shared
 * FileBookWindows, and the default hooks look the frame up at each call, so they do nothing while
 * there is none.
 */
#include "ui/books/openfile/file_book_windows.h"

#include <QMdiArea>
#include <QWidget>

#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "document/zud_doc_image_state.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"

namespace {

CMDIFrameWnd* fileBookFrame() {
    // The void pointer must have been made from a QWidget pointer for this cast to hold; a window
    // that is not an MDI frame gives null.
    void* window = docHost().mainWindow ? docHost().mainWindow() : nullptr;
    return dynamic_cast<CMDIFrameWnd*>(static_cast<QWidget*>(window));
}

void bringDocumentToFront(ZudDocImageState& state) {
    CMDIFrameWnd* frame = fileBookFrame();
    // front() needs a view, so a document without one is left alone.
    if (!frame || !state.document || state.document->views().empty()) return;
    CMDIChildWnd* child = state.document->views().front()->GetParentFrame();
    if (child && frame->mdiArea()) frame->mdiArea()->setActiveSubWindow(child);
}

void showActiveChild(bool maximized) {
    CMDIFrameWnd* frame = fileBookFrame();
    CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
    if (!child) return;
    if (maximized)
        child->showMaximized();
    else
        child->showNormal();
}

}  // namespace

FileBookWindows& fileBookWindows() {
    static FileBookWindows windows;
    return windows;
}

void installFileBookWindows() {
    // A hook set earlier is kept, so a second call changes nothing.
    FileBookWindows& w = fileBookWindows();
    if (!w.bringToFront) w.bringToFront = bringDocumentToFront;
    if (!w.restoreActive) w.restoreActive = [] { showActiveChild(false); };
    if (!w.maximizeActive) w.maximizeActive = [] { showActiveChild(true); };
    if (!w.runFrameCommand)
        w.runFrameCommand = [](uint32_t id) {
            if (CMDIFrameWnd* frame = fileBookFrame()) frame->routeCommand(id);
        };
}

bool frameCommandEnabled(uint32_t id) {
    CMDIFrameWnd* frame = fileBookFrame();
    return !frame || frame->queryCommand(id).enabled();
}
