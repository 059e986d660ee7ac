/*
 * Finds what lies under a screen point by walking from the innermost widget up through its
 * parents; the first match decides.
 */
#include "platform/docview/window_under_point.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"

namespace {

// An MDI client area, or its viewport: the grey area windows stand on.
bool isClientArea(QWidget* w) {
    if (qobject_cast<QMdiArea*>(w)) return true;
    const auto* area = w->parentWidget() ? qobject_cast<QMdiArea*>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w;
}

}  // namespace

WindowUnderPoint windowUnderPoint(QPoint global, const CMDIFrameWnd* frame) {
    for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget()) {
        if (auto* view = dynamic_cast<CView*>(w)) return {WindowUnderPoint::Kind::view, view};
        // Must come before the client area test: a child window stands on the viewport, so walking
        // on from its caption would report the grey area.
        if (qobject_cast<QMdiSubWindow*>(w)) return {};
        if (isClientArea(w)) return {WindowUnderPoint::Kind::mdiClient};
        if (frame && w == frame) return {WindowUnderPoint::Kind::mainFrame};
    }
    return {};
}
