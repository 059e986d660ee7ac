#include "ui/dialogs/dialog_item.h"

#include <QWidget>

#include "platform/controls/control_id.h"

void setDialogItemId(QWidget& control, int id) {
    // The id is the control's name, as for every control with an id.
    platform::setControlId(control, id);
}

int dialogItemId(const QWidget& control) {
    return platform::controlIdOf(control);
}

QWidget* dialogItem(const QWidget& dialog, int id) {
    if (id <= 0) return nullptr;
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (dialogItemId(*child) == id) return child;
    return nullptr;
}
