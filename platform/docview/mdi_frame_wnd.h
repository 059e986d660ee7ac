#pragma once
// The MDI main frame: a main window around an MDI area. It builds menu bars from menu resources
// and shows the active child's resource (its own while no child is active), turns menu and
// tool-bar actions into routed commands, greys what nobody handles, and keeps numbered timers.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <QMainWindow>

#include "platform/docview/cmd_target.h"
#include "platform/docview/menu_table.h"

class QMdiSubWindow;
class CDocument;
class CMDIChildWnd;
class CView;
class QAction;
class QMdiArea;
class QMenu;

class CMDIFrameWnd : public QMainWindow, public CCmdTarget {
  public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    QMdiArea* mdiArea() const { return mdiArea_; }
    CMDIChildWnd* MDIGetActive() const;
    // The children in the MDI area's creation order.
    std::vector<CMDIChildWnd*> children() const;
    // Adds a new child at the next cascade position of the client area.
    void addChild(CMDIChildWnd* child);
    CView* GetActiveView() const;
    CDocument* GetActiveDocument() const;

    // Routes: the active child (its view, then its document, then itself), this frame, the
    // application.
    bool OnCmdMsg(uint32_t id, CCmdUI* ui) override;
    // Runs the command through the routing; false when nobody handled it.
    bool routeCommand(uint32_t id);
    // Asks the routing for the command's state; a command nobody handles comes back disabled.
    // unseen: the item is not on screen (see CCmdUI::unseen).
    CCmdUI queryCommand(uint32_t id, bool unseen = false);
    // Applies the routed state to the action (enabled, check mark, text).
    void updateAction(QAction& action, bool unseen = false);
    // Updates every command action of the menu bar shown and of the tool bars. Items of closed
    // menus get their quick answers: the round costs the same whatever the pictures' size.
    void updateCommandUI();

    // Registers a menu resource; the frame's own one (shown with no active child) is `ownMenu`.
    void addMenuResource(uint32_t id, MenuResource entries);
    void setOwnMenu(uint32_t id);
    uint32_t shownMenu() const { return shownMenu_; }
    // The top-level menus of a registered resource, in order.
    const std::vector<QMenu*>& menusOf(uint32_t id) const;
    // An action that runs the command through the routing (owned by parent), named by its id
    // with its text as accessible name.
    QAction* makeCommandAction(QObject* parent, uint32_t id, const QString& text,
                               const char* accel = nullptr);
    // The command id an action carries (0 for none).
    static uint32_t commandOf(const QAction& action);
    // The action of the command in the shown menu bar (searching submenus), or null.
    QAction* findMenuAction(uint32_t id) const;

    // Numbered timers: a timer set again restarts with the new interval.
    void SetTimer(uint32_t id, int milliseconds);
    void KillTimer(uint32_t id);
    bool timerArmed(uint32_t id) const { return timers_.count(id) != 0; }
    int timerInterval(uint32_t id) const;
    virtual void OnTimer(uint32_t id);

  protected:
    // A popup is about to open (index: its place in the bar, -1 for a submenu): fill variable
    // items here. The default keeps the recent-file items up to date.
    virtual void OnInitMenuPopup(QMenu& popup, int index);
    // The active child changed (null when none is left).
    virtual void OnActivateChild(CMDIChildWnd* child);
    void showMenuResource(uint32_t id);
    void timerEvent(QTimerEvent* event) override;

  private:
    // The framework's Window menu: new window, arrange, cascade, tile (57648 to 57651).
    void registerWindowCommands();
    std::vector<QMdiSubWindow*> minimizedChildren() const;
    // The children that are neither minimised nor hidden, the one in front last; a maximised
    // one is shown at its own size again first.
    std::vector<QMdiSubWindow*> restoredChildren();
    // Arrange Icons: the minimised children in rows along the bottom of the client area.
    void arrangeMinimizedChildren();
    // Cascade: each child keeps its size and goes to the next cascade position, the one in
    // front last (so it stays in front, furthest down and right); then the icons are arranged.
    void cascadeChildren();
    // Tile: the children fill the client area (above the icons' row when there are icons) in
    // columns of windows one above another, as wide as the area for up to three windows, the one
    // in front at the top left.
    void tileChildren();
    // Where the n-th child (counted from 0) of the cascade goes: each one a title bar further
    // down and right, starting again at the top left before the cascade leaves the client area.
    QPoint cascadePosition(const QMdiSubWindow& child, size_t index) const;
    // Visits the items of the shown menu bar (submenus included) until visit answers true;
    // answers that item.
    QAction* findShownMenuAction(const std::function<bool(QAction&)>& visit) const;
    void buildMenuResource(uint32_t id, MenuResource entries);
    void wirePopup(QMenu* popup, int index);
    void fillRecentFiles(QMenu& popup);

    QMdiArea* mdiArea_ = nullptr;
    std::map<uint32_t, std::vector<QMenu*>> menus_;
    uint32_t ownMenu_ = 0;
    uint32_t shownMenu_ = 0;
    CMDIChildWnd* lastActive_ = nullptr;
    struct Timer {
        int qtId;
        int interval;
    };
    std::map<uint32_t, Timer> timers_;
};
