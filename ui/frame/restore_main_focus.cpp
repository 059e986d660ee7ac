#include "ui/frame/restore_main_focus.h"

#include <QMdiArea>

#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/win_app.h"

void restoreMainFocus() {
    CWinApp* app = AfxGetApp();
    CMDIFrameWnd* frame = app ? app->m_pMainWnd : nullptr;
    if (!frame) return;
    // The command panel is a window of its own: the keys go to the active window, so the frame
    // takes the activation back along with the focus.
    if (!frame->isActiveWindow()) frame->activateWindow();
    if (CMDIChildWnd* child = frame->MDIGetActive()) {
        child->setFocus(Qt::OtherFocusReason);
        return;
    }
    frame->setFocus(Qt::OtherFocusReason);
}

void keepFocusOnActiveChild(CMDIFrameWnd& frame) {
    CMDIChildWnd* active = frame.MDIGetActive();
    if (!active) return;
    const QWidget* focus = frame.focusWidget();
    if (focus && (focus == active || active->isAncestorOf(focus))) return;
    // The menu bar keeps the focus it took for keyboard navigation begun in a tool window, and
    // when it is disabled while holding it (a filter at work), Qt moves it on to the next view.
    const bool stray = !focus || !focus->isVisible() || !focus->isEnabled() ||
                       focus == frame.menuWidget() || focus == frame.mdiArea() ||
                       frame.mdiArea()->isAncestorOf(focus);
    if (stray) active->setFocus(Qt::ActiveWindowFocusReason);
}
