// The template's window side: frames and views around its documents.
#include <QMdiArea>
#include <QPointer>

#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "platform/docview/win_app.h"

namespace {

// Brings the document's first frame to the front.
void docTemplateActivate(CDocument& document) {
    if (document.views().empty()) return;
    if (CMDIChildWnd* frame = document.views().front()->GetParentFrame()) {
        if (QMdiArea* area = frame->mdiArea()) area->setActiveSubWindow(frame);
        frame->show();
        frame->raise();
    }
}

}  // namespace

CDocument* CDocTemplate::OpenDocumentFile(const char* path, bool makeVisible) {
    if (path && *path)
        if (CDocument* open = findDocument(path)) {
            docTemplateActivate(*open);
            return open;
        }
    return OpenDocumentFileAnew(path, makeVisible);
}

CDocument* CDocTemplate::OpenDocumentFileAnew(const char* path, bool makeVisible) {
    const bool named = path && *path;
    if (!factories_.document) return nullptr;
    std::unique_ptr<CDocument> made = factories_.document();
    if (!made) return nullptr;
    CDocument* document = made.get();
    AddDocument(std::move(made));

    // The window in front before: a document that does not load gives the front back to it.
    CWinApp* app = AfxGetApp();
    CMDIFrameWnd* main = app ? app->m_pMainWnd : nullptr;
    QPointer<CMDIChildWnd> before = main ? main->MDIGetActive() : nullptr;
    CMDIChildWnd* frame = CreateNewFrame(*document);
    bool loaded = frame != nullptr;
    if (loaded) {
        if (named) {
            loaded = document->OnOpenDocument(path);
            if (loaded) document->SetPathName(path);
        } else {
            SetDefaultTitle(*document);
            loaded = document->OnNewDocument();
        }
    }
    if (!loaded) {
        // Closing the document takes its frame with it and deletes the document.
        if (!document->views().empty())
            document->OnCloseDocument();
        else
            RemoveDocument(document);
        // The area activates its hidden window when the main window gets the focus back from
        // the failure's message, and on closing it the next window in creation order: the
        // user's window comes back to the front instead.
        if (main && before && main->mdiArea()->subWindowList().contains(before.data()))
            main->mdiArea()->setActiveSubWindow(before.data());
        return nullptr;
    }
    InitialUpdateFrame(*frame, *document, makeVisible);
    return document;
}

CMDIChildWnd* CDocTemplate::CreateNewFrame(CDocument& document) {
    if (!factories_.frame || !factories_.view) return nullptr;
    CMDIChildWnd* frame = factories_.frame();
    if (!frame) return nullptr;
    frame->setMenuResource(resourceId_);
    if (frame->OnCreate() != 0) {
        delete frame;
        return nullptr;
    }
    CView* view = factories_.view();
    if (!view) {
        delete frame;
        return nullptr;
    }
    frame->setView(view);
    view->attachDocument(&document);
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd) app->m_pMainWnd->addChild(frame);
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CMDIChildWnd& frame, CDocument&, bool makeVisible) {
    if (CView* view = frame.GetActiveView()) view->OnInitialUpdate();
    frame.OnUpdateFrameTitle();
    if (makeVisible) {
        frame.show();
        if (QMdiArea* area = frame.mdiArea()) area->setActiveSubWindow(&frame);
        if (CView* view = frame.GetActiveView()) view->setFocus();
    }
}
