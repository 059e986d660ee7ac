#pragma once
// A view: the widget that shows a document inside a child frame. Commands reach the view first,
// then its document.

#include <cstdint>

#include <QWidget>

#include "platform/docview/cmd_target.h"

class CDocument;
class CMDIChildWnd;

class CView : public QWidget, public CCmdTarget {
  public:
    explicit CView(QWidget* parent = nullptr);
    // Leaves its document, which closes when this was its last view.
    ~CView() override;

    CDocument* GetDocument() const { return document_; }
    // Joins the document's views (once; the template calls it when it makes the view).
    void attachDocument(CDocument* document);
    CMDIChildWnd* GetParentFrame() const;

    bool OnCmdMsg(uint32_t id, CCmdUI* ui) override;

    // Called once after the frame is made; the default is OnUpdate(nullptr, 0).
    virtual void OnInitialUpdate();
    // The document changed (sender: the view that changed it, or null); the default repaints.
    virtual void OnUpdate(CView* sender, intptr_t hint);
    // The view became (true) or stopped being (false) the active view of the main frame.
    virtual void OnActivateView(bool activate);
    // The document is closing and will be gone before the frame is: drop everything that points
    // into it now.
    virtual void OnDocumentClosing() {}

    // The document's title changed: the frame's caption follows.
    void documentTitleChanged();
    // Leaves the document without closing it and takes the frame down (the document is closing).
    void destroyFrame();

  private:
    friend class CDocument;
    CDocument* document_ = nullptr;
};
