/*
 * Carries out the books' requests on the main frame, its views and its panels. Some calls act at
 * once, while activating a child window and messaging the active view are queued for the event
 * loop. Requests for the path and channel pages go through two static tables of callbacks, shared
 * by all shells, which may be unset at any time. Wait cursors are counted so that each one pushed
 * here is also popped here.
 */
#include "ui/frame/frame_book_shell.h"

#include <QApplication>
#include <QCursor>
#include <QMdiArea>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/message_event.h"
#include "platform/docview/view.h"
#include "platform/docview/window_under_point.h"
#include "ui/dialogs/text/edit_attr_string_dlg.h"
#include "ui/frame/frame_links.h"
#include "ui/frame/frame_status_bar.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/boxes/cp_book_box.h"
#include "ui/panel/window/command_panel_wnd.h"

FrameBookShell::~FrameBookShell() {
    // Qt keeps override cursors on a stack, so any still pushed would outlive the shell and leave
    // the application showing the wait cursor.
    while (waitCursors_ > 0) {
        QApplication::restoreOverrideCursor();
        --waitCursors_;
    }
}

void FrameBookShell::showWaitCursor(bool wait) {
    if (wait) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++waitCursors_;
    } else if (waitCursors_ > 0) {
        QApplication::restoreOverrideCursor();
        --waitCursors_;
    }
}

void FrameBookShell::repaintStatusBar() {
    frame_.statusBar().repaint();
}

void FrameBookShell::showProgress(int32_t total, int32_t done) {
    frame_.showProgress(total, done);
}

void FrameBookShell::stopIdleTimers() {
    frame_.setPackTimer(false);
}

void FrameBookShell::releaseMouse() {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

int32_t FrameBookShell::screenWidth() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : BookShell::screenWidth();
}

BookView* FrameBookShell::activeView() {
    // Null both when no view is active and when the active one is not a BookView.
    return dynamic_cast<BookView*>(frame_.GetActiveView());
}

BookWindowAt FrameBookShell::windowAt(BookPoint screen) {
    const WindowUnderPoint under = windowUnderPoint(QPoint(screen.x, screen.y), &frame_);
    switch (under.kind) {
        case WindowUnderPoint::Kind::view:
            // A view that is not a BookView gets the same default answer as a point over no
            // window.
            if (auto* view = dynamic_cast<BookView*>(under.view))
                return {BookWindowKind::view, view};
            return {};
        case WindowUnderPoint::Kind::mdiClient:
            return {BookWindowKind::mdiClient, nullptr};
        case WindowUnderPoint::Kind::mainFrame:
            return {BookWindowKind::mainFrame, nullptr};
        case WindowUnderPoint::Kind::none:
            break;
    }
    return {};
}

void FrameBookShell::postMdiActivate(BookView& view) {
    auto* widget = dynamic_cast<CView*>(&view);
    if (!widget) return;
    // Guarded pointers, because the child or the area may be destroyed before the timer fires;
    // they then read as null and the activation is dropped.
    QPointer<CMDIChildWnd> child = widget->GetParentFrame();
    QPointer<QMdiArea> area = frame_.mdiArea();
    // A zero timer runs once control is back in the event loop, so the active window does not
    // change in the middle of the caller's work.
    QTimer::singleShot(0, area, [child, area] {
        if (child && area) area->setActiveSubWindow(child);
    });
}

void FrameBookShell::postToActiveView(uint32_t message) {
    // Qt takes ownership of the posted event and deletes it after delivery. With no active view
    // the message is dropped.
    if (CView* view = frame_.GetActiveView())
        QCoreApplication::postEvent(view, new MessageEvent(message, 0, 0));
}

void FrameBookShell::setPendingDocument(std::unique_ptr<JQ::FBitmapRoot> tree, int32_t resolution) {
    // With no link installed, the tree is still owned by the parameter and is destroyed on return.
    if (frameLinks().setPendingDocument)
        frameLinks().setPendingDocument(std::move(tree), resolution);
}

bool FrameBookShell::editTextAttributes(void* record) {
    if (record == nullptr) return false;
    // The cast is unchecked: record must really point to an EditAttrStringDlg::TextList.
    return EditAttrStringDlg::run(*static_cast<EditAttrStringDlg::TextList*>(record));
}

void FrameBookShell::refreshLayerBook() {
    CCommandPanelWnd* panel = frame_.commandPanel();
    // Nothing happens if the panel is absent or its box 4 is not a CpBookBox, since dynamic_cast
    // passes a null through.
    if (auto* box = panel ? dynamic_cast<CpBookBox*>(panel->box(4)) : nullptr)
        box->refreshLayerBook(-1);
}

void FrameBookShell::dropMaskThumbnail(JQ::FBitmap& layer) {
    if (channelBook().maskLeaving) channelBook().maskLeaving(layer);
}

void FrameBookShell::refreshChannelRows(JQ::FBitmap& layer) {
    if (channelBook().maskBack) channelBook().maskBack(layer);
}

FrameBookShell::ChannelBook& FrameBookShell::channelBook() {
    static ChannelBook book;
    return book;
}

FrameBookShell::PathBook& FrameBookShell::pathBook() {
    static PathBook book;
    return book;
}

JQ::FStroke::Basis* FrameBookShell::takePath(int32_t index) {
    return pathBook().take ? pathBook().take(index) : nullptr;
}

void FrameBookShell::insertPath(int32_t index, JQ::FStroke::Basis* path) {
    // The fallback deletes the path, so the caller cannot count on the pointer after this call.
    if (pathBook().insert)
        pathBook().insert(index, path);
    else
        delete path;
}
