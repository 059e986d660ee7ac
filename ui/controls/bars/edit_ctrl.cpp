#include "ui/controls/bars/edit_ctrl.h"

#include <QKeyEvent>

#include "ui/frame/restore_main_focus.h"

bool isReturnKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

void CcEditCtrl::keyPressEvent(QKeyEvent* event) {
    if (!isReturnKey(*event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Swallowed: the field's own Return handling (and any default button) never sees it.
    event->accept();
    if (!event->isAutoRepeat()) restoreMainFocus();
}
