/*
 * Walks once round the focus chain, taking the first writable line edit and remembering the first
 * Tab stop as a fallback, then selects the text if the result is a line edit.
 */
#include "ui/dialogs/first_field_focus.h"

#include <QLineEdit>
#include <QWidget>

void openOnFirstField(QWidget& window) {
    QWidget* first = window.focusWidget();
    if (!first) {
        QWidget* reachable = nullptr;
        for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
            // isVisibleTo() asks whether the control will show with the window; isVisible() would
            // be false before the window is shown.
            if (!w->isEnabled() || !w->isVisibleTo(&window) || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            if (!reachable) reachable = w;
            if (auto* field = qobject_cast<QLineEdit*>(w); field && !field->isReadOnly()) {
                first = field;
                break;
            }
        }
        // Given before the window shows, the focus is where the window's activation puts it.
        if (first)
            first->setFocus(Qt::OtherFocusReason);
        else
            first = reachable;
    }
    if (auto* field = qobject_cast<QLineEdit*>(first)) field->selectAll();
}
