#pragma once
// An MDI child frame: a sub-window of the main frame's MDI area holding one view, with room for
// control bars along its left and top edges. Commands reach its view (and document) first.

#include <cstdint>

#include <QMdiSubWindow>

#include "platform/docview/cmd_target.h"

class CDocument;
class CView;
class QGridLayout;

class CMDIChildWnd : public QMdiSubWindow, public CCmdTarget {
  public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // Window creation: 0 to go on, -1 to fail (the template then deletes the frame).
    virtual int OnCreate() { return 0; }

    CView* GetActiveView() const { return view_; }
    CDocument* GetActiveDocument() const;
    // Places the view in the frame's client area (the frame owns it).
    void setView(CView* view);
    // The menu resource shown in the main frame while this frame is active.
    uint32_t menuResource() const { return menuResource_; }
    void setMenuResource(uint32_t id) { menuResource_ = id; }

    enum class BarEdge { left, top };
    // Adds a control bar along the edge (the frame owns it); bars start hidden.
    void addControlBar(QWidget* bar, BarEdge edge);
    void ShowControlBar(QWidget* bar, bool show);

    // The view, then the document, then the frame; while the document's commands wait for a
    // worker's run, only its close reaches the view and document.
    bool OnCmdMsg(uint32_t id, CCmdUI* ui) override;
    // The caption from the document's title.
    virtual void OnUpdateFrameTitle();
    // Takes the frame out of the MDI area at once and deletes it when control returns to the
    // event loop.
    void destroyNow();

  protected:
    // Ends the work on its document first (or stays, telling why), then asks the document before
    // its last frame closes.
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget* client_ = nullptr;
    QGridLayout* layout_ = nullptr;
    CView* view_ = nullptr;
    uint32_t menuResource_ = 0;
    // Its close was accepted; the frame waits for the loop to delete it.
    bool closed_ = false;
};
