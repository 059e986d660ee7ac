/*
 * Runs the normal button release first, then returns the focus unless the click's handler has
 * already moved it elsewhere.
 */
#include "ui/controls/bars/cmd_button.h"

#include <QMouseEvent>

#include "ui/frame/restore_main_focus.h"

void CCmdButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool left = event->button() == Qt::LeftButton;
    QPushButton::mouseReleaseEvent(event);  // the owner receives the click
    if (left && hasFocus()) restoreMainFocus();
}
