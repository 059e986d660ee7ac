#include "ui/frame/restore_main_focus.h"

#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/win_app.h"

void restoreMainFocus() {
    CWinApp* app = AfxGetApp();
    CMDIFrameWnd* frame = app ? app->m_pMainWnd : nullptr;
    if (!frame) return;
    if (CMDIChildWnd* child = frame->MDIGetActive()) {
        child->setFocus(Qt::OtherFocusReason);
        return;
    }
    frame->setFocus(Qt::OtherFocusReason);
}
