/*
 * Links a view widget to one document and to the child frame around it. Attaching and leaving go
 * through the document's view list, commands try the view before the document, and closing
 * detaches the view before the frame is taken down.
 */
#include "platform/docview/view.h"

#include "platform/docview/document.h"
#include "platform/docview/mdi_child_wnd.h"

CView::CView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

CView::~CView() {
    // The pointer is cleared first, so whatever RemoveView sets off finds this view already
    // without a document.
    if (CDocument* document = document_) {
        document_ = nullptr;
        document->RemoveView(this);
    }
}

void CView::attachDocument(CDocument* document) {
    if (document_ == document) return;
    if (document_) document_->RemoveView(this);
    document_ = document;
    if (document_) document_->AddView(this);
}

CMDIChildWnd* CView::GetParentFrame() const {
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(up)) return frame;
    return nullptr;
}

bool CView::OnCmdMsg(uint32_t id, CCmdUI* ui) {
    if (handleOwnCommand(id, ui)) return true;
    return document_ && document_->OnCmdMsg(id, ui);
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0);
}

void CView::OnUpdate(CView*, intptr_t) {
    update();
}

void CView::OnActivateView(bool) {}

void CView::documentTitleChanged() {
    if (CMDIChildWnd* frame = GetParentFrame()) frame->OnUpdateFrameTitle();
}

void CView::destroyFrame() {
    // Runs while document_ is still set, so an override can still reach the document it lets go
    // of.
    OnDocumentClosing();
    // The view is deleted later: the document's list must not keep it until then.
    if (CDocument* document = document_) document->DetachView(this);
    document_ = nullptr;
    if (CMDIChildWnd* frame = GetParentFrame()) frame->destroyNow();
}
