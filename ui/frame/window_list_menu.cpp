/*
 * Lists the frame's windows at the end of a menu and carries out the choice. Entry i has the id
 * kWindowListFirst + i, and the handlers turn an id back into a window by building the same list
 * again, as no table is stored. When a window opens or goes away the ids can therefore mean other
 * windows, and the menu has to be filled again for its texts to agree with them.
 */
#include "ui/frame/window_list_menu.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QString>
#include <vector>

#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"

namespace {

// A tenth mnemonic would be the digit 1 again and clash with the first entry.
constexpr size_t kWindowListMnemonics = 9;

// The windows the list shows, in creation order: a window on its way out is no longer one.
std::vector<CMDIChildWnd*> listedWindows(const CMDIFrameWnd& frame) {
    std::vector<CMDIChildWnd*> windows;
    for (CMDIChildWnd* child : frame.children())
        if (!child->isHidden()) windows.push_back(child);
    return windows;
}

CMDIChildWnd* listedWindow(const CMDIFrameWnd& frame, uint32_t id) {
    const std::vector<CMDIChildWnd*> windows = listedWindows(frame);
    // An id beyond the current list, such as kWindowListFirst + 3 with three windows, gives null.
    const size_t index = id - kWindowListFirst;
    return index < windows.size() ? windows[index] : nullptr;
}

}  // namespace

QString windowListText(size_t index, const QString& caption) {
    QString shown = caption;
    // Qt takes a single ampersand as a mnemonic mark, so it is doubled: "R&D" at index 0 becomes
    // "&1 R&&D".
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    const QString number = QString::number(index + 1);
    return (index < kWindowListMnemonics ? QStringLiteral("&") : QString()) + number +
           QLatin1Char(' ') + shown;
}

void fillWindowList(CMDIFrameWnd& frame, QMenu& menu) {
    // A copy of the menu's list, so removing actions does not shift the indexes of the loop.
    const QList<QAction*> actions = menu.actions();
    for (qsizetype i = kWindowMenuFixedItems; i < actions.size(); ++i) {
        menu.removeAction(actions[i]);
        // Only actions the menu owns are deleted, and not before control is back in the event
        // loop, in case one is still sending its signal.
        if (actions[i]->parent() == &menu) actions[i]->deleteLater();
    }
    const std::vector<CMDIChildWnd*> windows = listedWindows(frame);
    if (windows.empty()) return;
    menu.addSeparator();
    // Windows beyond the last id of the range get no entry.
    for (size_t i = 0; i < windows.size() && kWindowListFirst + i <= kWindowListLast; ++i)
        menu.addAction(frame.makeCommandAction(&menu, kWindowListFirst + static_cast<uint32_t>(i),
                                               windowListText(i, windows[i]->windowTitle())));
}

void registerWindowListCommands(CMDIFrameWnd& frame) {
    frame.onCommandRange(kWindowListFirst, kWindowListLast, [&frame](uint32_t id) {
        CMDIChildWnd* window = listedWindow(frame, id);
        if (!window) return;
        // Restored first, so that the window activated next is not left minimised.
        if (window->isMinimized()) window->showNormal();
        frame.mdiArea()->setActiveSubWindow(window);
    });
    frame.onUpdateRange(kWindowListFirst, kWindowListLast, [&frame](CCmdUI& ui) {
        CMDIChildWnd* window = listedWindow(frame, ui.m_nID);
        const bool active = window && window == frame.MDIGetActive();
        // The window in front already: choosing it would change nothing, so it is greyed, as
        // every command that would do nothing is; minimised, choosing it brings it back.
        ui.Enable(window && (!active || window->isMinimized()));
        ui.SetCheck(active ? 1 : 0);
    });
}
