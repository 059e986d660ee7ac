#include "ui/controls/bars/zoom_combo_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "platform/docview/win_app.h"
#include "ui/controls/bars/edit_ctrl.h"
#include "ui/controls/combos/typed_text_combo.h"

CcZoomComboBox::CcZoomComboBox(QWidget* parent) : QComboBox(parent) {
    makeTypedTextCombo(*this);
}

void CcZoomComboBox::keyPressEvent(QKeyEvent* event) {
    if (!isReturnKey(*event)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    // Swallowed, so the box never inserts the text as an item; the view taking the focus makes
    // this box lose it, which applies the zoom.
    event->accept();
    if (event->isAutoRepeat()) return;
    CWinApp* app = AfxGetApp();
    CMDIFrameWnd* frame = app ? app->m_pMainWnd : nullptr;
    if (CView* view = frame ? frame->GetActiveView() : nullptr)
        view->setFocus(Qt::OtherFocusReason);
}

void CcZoomComboBox::focusOutEvent(QFocusEvent* event) {
    {
        // Qt's combo box picks the item matching the typed text when its edit field finishes
        // on focus loss, as if the item had been chosen from the list; the host's box does not.
        const QSignalBlocker quiet(lineEdit());
        QComboBox::focusOutEvent(event);
    }
    // The drop-down list opening keeps the box's focus in the host's sense.
    if (event->reason() == Qt::PopupFocusReason) return;
    if (onKillFocus) onKillFocus();
}
