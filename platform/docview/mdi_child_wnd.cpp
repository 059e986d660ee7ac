#include "platform/docview/mdi_child_wnd.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QMdiArea>
#include <QMenu>
#include <algorithm>

#include "platform/docview/document.h"
#include "platform/docview/view.h"

CMDIChildWnd::CMDIChildWnd() {
    setAttribute(Qt::WA_DeleteOnClose);
    client_ = new QWidget(this);
    layout_ = new QGridLayout(client_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->setRowStretch(1, 1);
    layout_->setColumnStretch(1, 1);
    setWidget(client_);
    // The sub-window's system menu carries the platform's window keys (Ctrl+W closes, Ctrl+F4
    // and others); the program's own accelerators hold those keys, and two actions on one key
    // make Qt run neither. The menu itself stays.
    if (QMenu* menu = systemMenu())
        for (QAction* action : menu->actions()) action->setShortcuts({});
}

CMDIChildWnd::~CMDIChildWnd() = default;

CDocument* CMDIChildWnd::GetActiveDocument() const {
    return view_ ? view_->GetDocument() : nullptr;
}

void CMDIChildWnd::setView(CView* view) {
    view_ = view;
    layout_->addWidget(view, 1, 1);
    setFocusProxy(view);
}

void CMDIChildWnd::addControlBar(QWidget* bar, BarEdge edge) {
    if (edge == BarEdge::left)
        layout_->addWidget(bar, 1, 0);
    else
        layout_->addWidget(bar, 0, 1);
    bar->hide();
}

void CMDIChildWnd::ShowControlBar(QWidget* bar, bool show) {
    bar->setVisible(show);
}

bool CMDIChildWnd::OnCmdMsg(uint32_t id, CCmdUI* ui) {
    // Every command of the view and document, wherever it comes from (a tool-bar button, a
    // book's frame command), waits while a worker writes the document; the close goes through.
    const CDocument* document = GetActiveDocument();
    if (document && document->commandsWait() && id != kFileCloseCommand)
        return handleOwnCommand(id, ui);
    if (view_ && view_->OnCmdMsg(id, ui)) return true;
    return handleOwnCommand(id, ui);
}

void CMDIChildWnd::OnUpdateFrameTitle() {
    CDocument* document = GetActiveDocument();
    if (!document) return;
    QString title = QString::fromStdString(document->GetTitle());
    if (document->views().size() > 1) {
        const auto& views = document->views();
        const auto index = std::find(views.begin(), views.end(), view_) - views.begin();
        title += QStringLiteral(":%1").arg(index + 1);
    }
    setWindowTitle(title);
}

void CMDIChildWnd::destroyNow() {
    if (QMdiArea* area = mdiArea()) area->removeSubWindow(this);
    hide();
    deleteLater();
}

void CMDIChildWnd::closeEvent(QCloseEvent* event) {
    CDocument* document = GetActiveDocument();
    // Work still running on the document ends first, whichever of its windows closes: the view
    // going away may be the one the work runs for.
    if (document && !document->endBusyWork()) {
        document->tellBusy();
        event->ignore();
        return;
    }
    // The document goes with its last window: the question comes whenever no other window of it
    // would stay, counting none that closed already and waits for the loop to delete it (two
    // windows closed together, or within a command that runs the loop).
    const auto staysOpen = [this](const CView* view) {
        const CMDIChildWnd* frame = view ? view->GetParentFrame() : nullptr;
        return view != view_ && frame && !frame->closed_;
    };
    if (document && std::none_of(document->views().begin(), document->views().end(), staysOpen) &&
        !document->SaveModified()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    closed_ = event->isAccepted();
}
